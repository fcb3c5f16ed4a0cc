// The driver's buffers, start and stop, and rate changes: the entry points
// that touch the running I/O. Host's thread.
#include <cmath>

#include "audio/ASIOXThread.h"
#include "audio/AsioDriverState.h"
#include "audio/HALAudioDevice.h"
#include "core/FThread.h"

using namespace tw::platform;

namespace {

// ASIOCreateBuffers refuses a block size outside these two bounds, both of which are themselves
// allowed.
constexpr int32 kMinBlock = 32;
constexpr int32 kMaxBlock = 2048;
constexpr uint64 kUsbBandwidthLimit = 6912000;

int32 deviceCount()
{
    return driverState().deviceCount.load(std::memory_order_acquire);
}

// Ends the buffer-switch thread without ever hanging the caller: a thread
// that does not end in time (its host callback never returned) is kept to be
// joined later rather than deleted under its feet.
void endThread(AsioDriverState& s, int32 timeoutMs)
{
    // The exchange empties the shared pointer before the wait, so a later call finds null and
    // returns, and the thread has a single owner here. Deletion follows only a join that
    // succeeded.
    ASIOXThread* thread = s.thread.exchange(nullptr, std::memory_order_acq_rel);
    if (!thread)
        return;
    thread->requestQuit();
    if (thread->join(timeoutMs)) {
        delete thread;
        return;
    }
    reapRetiredThreads(s);
    s.retiredThreads.push_back(thread);
}

// Picks one sample width pair for all USB devices together: the first in kPairs whose summed
// bandwidth stays within the limit. If the sums were 7,000,000 for 24/24 and 6,500,000 for 24/16,
// the second pair would be taken. ASE_HWMalfunction means that no pair fits with the given
// oneChannel setting, and no device has been touched by then.
ASIOError chooseUsbFormat(AsioDriverState& s, double rate, bool oneChannel)
{
    static constexpr uint32 kPairs[4][2] = {{24, 24}, {24, 16}, {16, 24}, {16, 16}};
    const int32 count = deviceCount();
    bool anyUsb = false;
    // The active channel counts are part of the cache key, so a change in them sets the formats
    // again even at the same rate and widths.
    int32 activeIn = 0;
    int32 activeOut = 0;
    for (int32 i = 0; i < count; ++i) {
        if (s.devices[i]->isUsb()) {
            anyUsb = true;
            activeIn += s.devices[i]->getActiveInputs();
            activeOut += s.devices[i]->getActiveOutputs();
        }
    }
    // Without a USB device there is nothing to fit: index 0 skips the search and keeps the result
    // from being a malfunction.
    int32 chosen = anyUsb ? -1 : 0;
    for (int32 p = 0; anyUsb && p < 4 && chosen < 0; ++p) {
        uint64 sum = 0;
        for (int32 i = 0; i < count; ++i) {
            if (s.devices[i]->isUsb())
                sum += s.devices[i]->bandwidth(rate, kPairs[p][0], kPairs[p][1], oneChannel);
        }
        if (sum <= kUsbBandwidthLimit)
            chosen = p;
    }
    if (chosen < 0)
        return ASE_HWMalfunction;
    const uint32 inBits = kPairs[chosen][0];
    const uint32 outBits = kPairs[chosen][1];
    AsioDriverState::UsbFormatCache& cache = s.usbCache;
    // An unchanged choice leaves the devices alone and saves the waits below. The cache starts at
    // rate 0, so the first call with a positive rate never matches.
    if (cache.sampleRate == rate && cache.oneChannel == oneChannel && cache.inputBits == static_cast<int32>(inBits) &&
        cache.outputBits == static_cast<int32>(outBits) && cache.activeInputs == activeIn &&
        cache.activeOutputs == activeOut)
        return ASE_OK;
    if (anyUsb) {
        // These waits block the caller: at 96000 with bytePacked set they add up to 500 + 150 +
        // 150 = 800 ms, besides the time the devices take.
        if (s.bytePacked)
            FThread::sleep(500);
        if (rate >= 64000) {
            // Interfaces of this kind must pass through a low rate before a
            // change between their rate families.
            for (int32 i = 0; i < count; ++i) {
                if (s.devices[i]->isUsb())
                    s.devices[i]->setFormat(44100, 16, 16, true, false);
            }
            FThread::sleep(150);
        }
        for (int32 i = 0; i < count; ++i) {
            if (s.devices[i]->isUsb())
                s.devices[i]->setFormat(rate, inBits, outBits, oneChannel, true);
        }
    }
    cache = AsioDriverState::UsbFormatCache{rate, oneChannel, static_cast<int32>(inBits), static_cast<int32>(outBits),
                                            activeIn, activeOut};
    if (anyUsb)
        FThread::sleep(150);
    return ASE_OK;
}

// Sets the formats of all devices, then prepares their streams. USB devices get a second try with
// oneChannel set when no width pair fits without it. If that fails too, the remaining steps still
// run and the malfunction is returned at the end, where ASIOStart gives up on it.
ASIOError prepareDevices(AsioDriverState& s, double rate)
{
    ASIOError result = chooseUsbFormat(s, rate, false);
    if (result == ASE_HWMalfunction)
        result = chooseUsbFormat(s, rate, true);
    const int32 count = deviceCount();
    for (int32 i = 0; i < count; ++i) {
        if (!s.devices[i]->isUsb())
            s.devices[i]->setFormat(rate, 0, 0, false, true);
    }
    for (int32 i = 0; i < count; ++i)
        s.devices[i]->prepareStreams();
    return result;
}

uint64 blockPeriod(int32 blockSize, double rate)
{
    // Nanoseconds, with the fraction cut off: 256 frames at 44100 give 5,804,988. A rate of zero
    // or less gives 0 instead of a division by zero.
    return rate > 0 ? static_cast<uint64>(static_cast<double>(blockSize) * 1e9 / rate) : 0;
}

}  // namespace

ASIOError ASIOCreateBuffers(ASIOBufferInfo* bufferInfos, int32 numChannels, int32 bufferSize, ASIOCallbacks* callbacks)
{
    if (deviceCount() == 0)
        return ASE_NotPresent;
    AsioDriverState& s = driverState();
    if (bufferSize < kMinBlock || bufferSize > kMaxBlock || numChannels < 0 || (numChannels > 0 && !bufferInfos) ||
        !callbacks)
        return ASE_InvalidParameter;
    // A second set replaces the first instead of leaking it.
    if (s.callbacks.load(std::memory_order_acquire))
        ASIODisposeBuffers();
    s.blockSize = s.inputBlockSize = s.outputBlockSize = bufferSize;
    s.blockFrames.store(bufferSize, std::memory_order_relaxed);
    const int32 count = deviceCount();
    int32 totalIn = 0;
    int32 totalOut = 0;
    for (int32 i = 0; i < count; ++i) {
        totalIn += s.devices[i]->getInputInfo() ? s.devices[i]->getInputInfo()->getChannels() : 0;
        totalOut += s.devices[i]->getOutputInfo() ? s.devices[i]->getOutputInfo()->getChannels() : 0;
    }
    if (totalIn == 0 && totalOut == 0)
        return ASE_NotPresent;
    // The host numbers channels across all devices, inputs and outputs separately. Every number is
    // checked before any device is resized or any buffer allocated.
    for (int32 k = 0; k < numChannels; ++k) {
        const int32 c = bufferInfos[k].channelNum;
        if (c < 0 || c > 127 || c >= (bufferInfos[k].isInput ? totalIn : totalOut))
            return ASE_InvalidParameter;
    }
    for (int32 i = 0; i < count; ++i) {
        if (!s.devices[i]->setBufferFrameSize(bufferSize))
            return ASE_InvalidParameter;
    }
    for (int32 k = 0; k < numChannels; ++k) {
        ASIOBufferInfo& info = bufferInfos[k];
        int32 channel = info.channelNum;
        HALAudioDevice* holder = nullptr;
        // Turns the host's channel number into a device and a channel within it by subtracting the
        // channels of each device passed over. With 2 and 8 inputs, input 5 is not below 2,
        // becomes 3, and is channel 3 of the second device.
        for (int32 i = 0; i < count && !holder; ++i) {
            const HALAudioStreamInfo* side = info.isInput ? s.devices[i]->getInputInfo() : s.devices[i]->getOutputInfo();
            const int32 n = side ? side->getChannels() : 0;
            if (channel < n)
                holder = s.devices[i];
            else
                channel -= n;
        }
        // The device works on a copy with its own channel number, so the host's record keeps the
        // number the host gave; only the two buffer pointers are copied back.
        ASIOBufferInfo local = info;
        local.channelNum = channel;
        if (!holder || !holder->allocateChannelBuffers(local)) {
            info.buffers[0] = info.buffers[1] = nullptr;
            // Frees what earlier channels of this request were given, so a partial set does not
            // remain in the devices.
            ASIODisposeBuffers();
            return ASE_NoMemory;
        }
        info.buffers[0] = local.buffers[0];
        info.buffers[1] = local.buffers[1];
    }
    s.period = blockPeriod(bufferSize, s.sampleRate);
    // Stored only once every channel has its buffers, so that a failed request leaves no set for
    // ASIOStart to run.
    s.callbacks.store(callbacks, std::memory_order_release);
    const bool timeInfo = callbacks->asioMessage &&
                          callbacks->asioMessage(kAsioSupportsTimeInfo, 0, nullptr, nullptr) != 0;
    s.timeInfoSupported.store(timeInfo, std::memory_order_release);
    if (timeInfo) {
        s.time.timeInfo.speed = 1.0;
        s.time.timeInfo.systemTime = ASIOTimeStamp{0, 0};
        s.time.timeInfo.samplePosition = ASIOSamples{0, 0};
        s.time.timeInfo.sampleRate = s.sampleRate;
        s.time.timeInfo.flags = kSystemTimeValid | kSamplePositionValid | kSampleRateValid;
        s.time.timeCode.speed = 1.0;
        s.time.timeCode.timeCodeSamples = ASIOSamples{0, 0};
        s.time.timeCode.flags = kTcValid | kTcRunning;
    }
    return ASE_OK;
}

ASIOError ASIODisposeBuffers()
{
    if (deviceCount() == 0)
        return ASE_NotPresent;
    AsioDriverState& s = driverState();
    // The devices must stand still before their buffers are freed, as their I/O would otherwise go
    // on using them. Clearing the callbacks afterwards makes ASIOStart refuse until a new set is
    // created.
    if (s.running.load(std::memory_order_acquire) && ASIOStop() != ASE_OK)
        return ASE_NotPresent;
    for (int32 i = 0; i < deviceCount(); ++i)
        s.devices[i]->freeChannelBuffers();
    s.callbacks.store(nullptr, std::memory_order_release);
    return ASE_OK;
}

ASIOError ASIOStart()
{
    if (deviceCount() == 0)
        return ASE_NotPresent;
    AsioDriverState& s = driverState();
    if (!s.callbacks.load(std::memory_order_acquire))
        return ASE_NotPresent;
    // A second start would leave a second buffer-switch thread behind.
    if (s.running.load(std::memory_order_acquire))
        return ASE_OK;
    reapRetiredThreads(s);
    // While the guard is up, a reset request that tests it is swallowed. Lowering it again, also
    // when preparing failed, re-arms the request that ASIOSetSampleRate can send once.
    s.resetGuard.store(true, std::memory_order_release);
    const ASIOError prepared = prepareDevices(s, s.sampleRate);
    s.resetGuard.store(false, std::memory_order_release);
    if (prepared != ASE_OK)
        return prepared;
    // The queue is emptied before the new thread exists, so the thread starts with pending() at 0
    // and sees no block of an earlier run.
    s.skipCounter.store(0, std::memory_order_release);
    s.consumed.store(0, std::memory_order_release);
    s.queued.store(0, std::memory_order_release);
    s.queuedBlocks[0] = s.queuedBlocks[1] = nullptr;
    auto* thread = new ASIOXThread(&s);
    s.thread.store(thread, std::memory_order_release);
    thread->start();
    s.bufferIndex.store(0, std::memory_order_release);
    s.time.timeInfo.samplePosition = ASIOSamples{0, 0};
    // Running before the devices start: a block delivered while not running
    // is dropped, and the host would wait a whole period for the first one
    // a device asks for as it starts.
    s.running.store(true, std::memory_order_release);
    const int32 count = deviceCount();
    // Counts down because the master is the last device and goes first. With three devices the
    // order is 2, 1, 0.
    for (int32 i = count - 1; i >= 0; --i) {
        // The devices of an aggregate start a moment apart; the first one
        // at once.
        if (i != count - 1)
            FThread::sleep(5);
        if (!s.devices[i]->start()) {
            // Only the devices after i have started so far: if device 0 of three fails, 1 and 2
            // are stopped. The buffer-switch thread is ended after them, since they feed it.
            for (int32 j = i + 1; j < count; ++j)
                s.devices[j]->stop();
            s.running.store(false, std::memory_order_release);
            endThread(s, 1000);
            return ASE_NotPresent;
        }
    }
    return ASE_OK;
}

ASIOError ASIOStop()
{
    if (deviceCount() == 0)
        return ASE_NotPresent;
    AsioDriverState& s = driverState();
    if (!s.running.load(std::memory_order_acquire))
        return ASE_OK;
    if (s.devices[0]->isUsb())
        FThread::sleep(100);
    // The devices stop first, then the flag falls, then the thread ends, so no device is left
    // delivering blocks to a thread that is gone. The wait for the thread is limited to 750 ms.
    for (int32 i = 0; i < deviceCount(); ++i)
        s.devices[i]->stop();
    s.running.store(false, std::memory_order_release);
    endThread(s, 750);
    return ASE_OK;
}

ASIOError ASIOSetSampleRate(ASIOSampleRate rate)
{
    if (deviceCount() == 0)
        return ASE_NotPresent;
    AsioDriverState& s = driverState();
    if (rate == s.sampleRate)
        return ASE_OK;
    // The negated comparison also catches NaN, for which every ordering test is false; isfinite
    // then catches infinity.
    if (!(rate > 0) || !std::isfinite(rate))
        return ASE_NoClock;
    const int32 count = deviceCount();
    // A sound server moved every client to the rate (reportDeviceRatePromptly):
    // its device runs at it already and is followed as it runs, with no stop,
    // which would silence the blocks that come meanwhile, and no wait for it
    // to settle.
    bool serverMoved = true;
    // A single device that does not run at the rate yet sends the whole set down the ordinary path
    // below.
    for (int32 i = 0; i < count; ++i)
        serverMoved = serverMoved && s.devices[i]->serverRunsAt(rate);
    if (serverMoved) {
        for (int32 i = 0; i < count; ++i)
            s.devices[i]->takeServerRate();
        s.sampleRate = rate;
        s.period = blockPeriod(s.blockSize, rate);
        return ASE_OK;
    }
    bool needsReset = false;
    // Asked before the rate is changed, while the devices can still compare the old state with the
    // new rate.
    for (int32 i = 0; i < count; ++i)
        needsReset = needsReset || s.devices[i]->rateChangeNeedsReset(rate);
    const bool wasRunning = s.running.load(std::memory_order_acquire);
    if (wasRunning)
        ASIOStop();
    s.settingRate.store(true, std::memory_order_release);
    for (int32 i = 0; i < count; ++i) {
        if (!s.devices[i]->setSampleRate(rate)) {
            s.settingRate.store(false, std::memory_order_release);
            return ASE_NoClock;
        }
    }
    // Written only after every device has accepted the rate, and before the host's callback and
    // ASIOStart, which prepares the devices from this field.
    s.sampleRate = rate;
    s.settingRate.store(false, std::memory_order_release);
    s.time.timeInfo.sampleRate = rate;
    s.time.timeInfo.flags |= kSampleRateChanged;
    ASIOCallbacks* callbacks = s.callbacks.load(std::memory_order_acquire);
    if (callbacks && callbacks->sampleRateDidChange)
        callbacks->sampleRateDidChange(rate);
    // The period follows the rate: 512 frames last 10,666,666 ns at 48000 and half as long at
    // 96000.
    s.period = blockPeriod(s.blockSize, rate);
    if (wasRunning) {
        // Devices settle after a rate change before they run again.
        FThread::sleep(333);
        ASIOStart();
        s.message(kAsioResyncRequest);
    }
    // Comes after the restart because ASIOStart lowers the guard; raised here, it holds back
    // further requests until a later start lowers it again.
    if (needsReset && callbacks && !s.resetGuard.exchange(true, std::memory_order_acq_rel))
        s.message(kAsioResetRequest);
    return ASE_OK;
}
