// I/O procedures of the audio hardware layer: the slots a device keeps, how
// starting and stopping them starts and stops the backend's I/O, and the one
// call per block that the backend's real-time thread makes.
#include "platform/audio/AudioHardware.h"

#include <thread>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioHardwareRegistry.h"

namespace tw::platform {

using audio_internal::registry;

// The backend makes one call per block. callSequence is odd while a call runs and even between
// calls, and stopAudioIoProc relies on that to know when a stopped proc can no longer be running.
void AudioDevice::runIoProcs(const AudioStamp& now, AudioIoBufferList* input, const AudioStamp& inputTime,
                             AudioIoBufferList* output, const AudioStamp& outputTime)
{
    // Stored before the sequence turns odd, so a thread that sees an odd value also sees which
    // thread is making the call.
    ioThread.store(Thread::currentHandle(), std::memory_order_relaxed);
    callSequence.fetch_add(1);  // odd: a stop from now on waits for this call
    AudioIoBufferList* lists[2] = {output, input};
    for (int d = 0; d < 2; ++d) {
        if (!lists[d])
            continue;
        // Bit i belongs to buffer i: with a mask of 5, buffers 0 and 2 keep their data and buffer
        // 1 is handed over as null. The bound of 64 keeps the shift within the width of the mask.
        const uint64 enabled = directions[d].enabledStreams.load(std::memory_order_relaxed);
        for (uint32 i = 0; i < lists[d]->count && i < 64; ++i)
            if (!((enabled >> i) & 1))
                lists[d]->buffers[i].data = nullptr;
    }
    for (IoSlot& slot : ioSlots) {
        // Read after the sequence turned odd, while a stop clears it before reading the sequence.
        // With both sides sequentially consistent, either this call sees the flag cleared or the
        // stop sees the call and waits.
        if (!slot.started.load())
            continue;
        // Pairs with the release store in addAudioIoProc, so the clientData written before it is
        // visible here.
        AudioIoProc proc = slot.proc.load(std::memory_order_acquire);
        if (proc)
            proc(id, &now, input, input ? &inputTime : nullptr, output, output ? &outputTime : nullptr,
                 slot.clientData);
    }
    callSequence.fetch_add(1, std::memory_order_release);
}

// Host times are in nanoseconds. With 512 frames at 48000 Hz and position 1024, the period is
// 10666666, and the sample times are 512 for input, 1024 for now and 1536 for output.
void AudioDevice::stampBlock(uint64 hostNow, uint32 frames, AudioStamp& now, AudioStamp& inputTime,
                             AudioStamp& outputTime)
{
    const uint64 position = samplePosition.fetch_add(frames, std::memory_order_relaxed);
    const double rate = sampleRate.load(std::memory_order_relaxed);
    // Without a positive rate the period is 0 and all three host times coincide.
    const uint64 period = rate > 0 ? uint64(double(frames) * 1e9 / rate) : 0;
    const uint32 flags = kAudioStampSampleTimeValid | kAudioStampHostTimeValid | kAudioStampRateScalarValid;
    now = AudioStamp{};
    now.sampleTime = double(position);
    now.hostTime = hostNow;
    now.rateScalar = 1.0;
    now.flags = flags;
    // The input block was captured during the last period; the output block
    // reaches the hardware during the next one.
    inputTime = now;
    // Subtracted as doubles because the first block starts at position 0 and its input time is
    // negative, which unsigned arithmetic would wrap.
    inputTime.sampleTime = double(position) - double(frames);
    inputTime.hostTime = hostNow > period ? hostNow - period : 0;
    outputTime = now;
    outputTime.sampleTime = double(position + frames);
    outputTime.hostTime = hostNow + period;
}

namespace {

// Passing nullptr finds the first free slot, since a free slot is one whose proc is null. Callers
// hold the device lock.
AudioDevice::IoSlot* findSlot(AudioDevice& device, AudioIoProc proc)
{
    for (auto& slot : device.ioSlots)
        if (slot.proc.load() == proc)
            return &slot;
    return nullptr;
}

bool anyStarted(const AudioDevice& device)
{
    for (auto& slot : device.ioSlots)
        if (slot.started.load())
            return true;
    return false;
}

// The odd sequence is part of the test because ioThread keeps its last value after a call has
// returned.
bool onIoThread(const AudioDevice& device)
{
    return (device.callSequence.load() & 1) && device.ioThread.load() == Thread::currentHandle();
}

// Waits until a call of runIoProcs in flight has returned.
void waitForCallInFlight(const AudioDevice& device)
{
    // Waits only for this one value to change: from 7, both 8 and 9 end the wait, so later blocks
    // cannot prolong it. A proc that stops itself returns at once, as it would otherwise wait for
    // its own return.
    const uint64 sequence = device.callSequence.load();
    if (!(sequence & 1) || device.ioThread.load() == Thread::currentHandle())
        return;
    while (device.callSequence.load() == sequence)
        std::this_thread::yield();
}

void setRunning(AudioDevice& device, bool running)
{
    // Only a real change posts. The callers hold the device lock, so listeners are told later, by
    // flushAudioNotifications.
    if (device.running.exchange(running) == running)
        return;
    device.post(AudioDirection::Output, kAudioPropertyRunning);
    device.post(AudioDirection::Input, kAudioPropertyRunning);
}

}  // namespace

AudioStatus addAudioIoProc(AudioObjectId id, AudioIoProc proc, void* clientData)
{
    auto device = registry().findDevice(id);
    if (!device)
        return kAudioBadDevice;
    if (!proc)
        return kAudioIllegalOperation;
    // This status remains when every slot is taken.
    AudioStatus status = kAudioUnspecifiedError;
    device->lock.lock();
    if (findSlot(*device, proc)) {
        status = kAudioIllegalOperation;
    } else if (AudioDevice::IoSlot* slot = findSlot(*device, nullptr)) {
        // clientData goes in first, because publishing proc is what makes the slot visible to the
        // I/O thread.
        slot->clientData = clientData;
        slot->proc.store(proc, std::memory_order_release);
        status = kAudioOk;
    }
    device->lock.unlock();
    return status;
}

AudioStatus removeAudioIoProc(AudioObjectId id, AudioIoProc proc)
{
    // Stopping first lets a call in flight on another thread finish before the slot is cleared.
    const AudioStatus status = stopAudioIoProc(id, proc);
    if (status != kAudioOk)
        return status;
    auto device = registry().findDevice(id);
    device->lock.lock();
    // Searched again because the lock was free since the stop, and another thread may have emptied
    // the slot.
    if (AudioDevice::IoSlot* slot = findSlot(*device, proc)) {
        slot->proc.store(nullptr);
        slot->clientData = nullptr;
    }
    device->lock.unlock();
    return kAudioOk;
}

AudioStatus startAudioIoProc(AudioObjectId id, AudioIoProc proc)
{
    auto device = registry().findDevice(id);
    if (!device)
        return kAudioBadDevice;
    AudioStatus status = kAudioOk;
    device->lock.lock();
    AudioDevice::IoSlot* slot = findSlot(*device, proc);
    // The null check matters even when a slot was found, as a null proc matches a free slot.
    if (!slot || !proc) {
        status = kAudioIllegalOperation;
    } else if (!device->alive.load()) {
        status = kAudioBadDevice;
    } else {
        // Set before the backend starts, so the first block already reaches this proc; a failed
        // start takes it back. If the device is already running, the proc simply joins at the next
        // block and the sample position runs on.
        slot->started.store(true);
        if (!device->running.load()) {
            device->samplePosition.store(0);
            if (device->startIo()) {
                setRunning(*device, true);
            } else {
                slot->started.store(false);
                status = kAudioUnspecifiedError;
            }
        }
    }
    device->lock.unlock();
    // Called after unlocking, because it may run listeners on this thread.
    flushAudioNotifications(*device);
    return status;
}

AudioStatus stopAudioIoProc(AudioObjectId id, AudioIoProc proc)
{
    auto device = registry().findDevice(id);
    if (!device)
        return kAudioBadDevice;
    device->lock.lock();
    AudioDevice::IoSlot* slot = findSlot(*device, proc);
    if (!slot || !proc) {
        device->lock.unlock();
        return kAudioIllegalOperation;
    }
    slot->started.store(false);
    device->lock.unlock();
    // Not under the lock: the call in flight may itself read properties.
    waitForCallInFlight(*device);
    // The lock was released during the wait, so whether any proc is started is decided afresh;
    // another thread may have started one meanwhile.
    device->lock.lock();
    // From inside an I/O call the device's I/O cannot be stopped (it would
    // wait for itself); it idles until the next stop or start from outside.
    if (device->running.load() && !anyStarted(*device) && !onIoThread(*device)) {
        device->stopIo();
        setRunning(*device, false);
    }
    device->lock.unlock();
    flushAudioNotifications(*device);
    return kAudioOk;
}

}  // namespace tw::platform
