/*
 * Answers a host's ASIO calls on top of the HAL audio devices. A device is first selected by name;
 * ASIOInit then opens it, with a partner for output if it has none, and resets the one driver
 * state that the I/O call, the buffer-switch thread and the functions here share. A device count
 * above 0 marks the driver as open, and most queries refuse to answer without it. Requests to the
 * host, such as a reset, go through the callbacks kept in that state. AsioDriver is a thin object
 * over the same functions, so its instances share one set of devices.
 */
#include "audio/AsioDriver.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>

#include "archive/FAttributeList.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "audio/ASIOXThread.h"
#include "audio/AsioDriverState.h"
#include "audio/HALAudioDevice.h"
#include "audio/HALAudioDeviceList.h"
#include "core/FThread.h"
#include "platform/system/HostTime.h"

namespace {

// ASIOInit looks the device up by this name, not by an index, so a rebuilt list with another order
// does not change the selection.
char selectedName[33] = "**Undefined**";
// The one record behind the AsioDriver objects: init fills it, and the name, version and error
// getters read it.
ASIODriverInfo objectInfo{};

void setError(ASIODriverInfo* info, const char* text)
{
    // Text too long for the field is cut and still terminated.
    std::snprintf(info->errorMessage, sizeof info->errorMessage, "%s", text);
}

// The list, rebuilt first when the hardware said it may have changed.
HALAudioDeviceList* consultList()
{
    HALAudioDeviceList& list = HALAudioDeviceList::instance();
    if (list.isChanged() && !list.rebuild())
        return nullptr;
    return &list;
}

bool isOpen()
{
    // Pairs with the release store in ASIOInit: whoever sees a count above 0 also sees the device
    // pointers filled in before it.
    return driverState().deviceCount.load(std::memory_order_acquire) > 0;
}

// The device that holds a host channel number, and the channel's number on
// that device; null when no device holds it.
HALAudioDevice* deviceForChannel(int32 channel, bool isInput, int32* local)
{
    AsioDriverState& s = driverState();
    const int32 count = s.deviceCount.load(std::memory_order_acquire);
    // Host channel numbers run through the devices in order. With 2 inputs on the first device and
    // 8 on the second, input 5 is channel 3 of the second. A negative number skips the loop and
    // finds nothing.
    for (int32 i = 0; i < count && channel >= 0; ++i) {
        const HALAudioStreamInfo* info = isInput ? s.devices[i]->getInputInfo() : s.devices[i]->getOutputInfo();
        const int32 n = info ? info->getChannels() : 0;
        if (channel < n) {
            *local = channel;
            return s.devices[i];
        }
        channel -= n;
    }
    return nullptr;
}

}  // namespace

AsioDriverState& driverState()
{
    // Built on the first call, which the language makes safe for threads that arrive together.
    static AsioDriverState state;
    return state;
}

FDefaults& currentApplicationPreferences()
{
    // The group lives in the settings pool, so the block size is saved with
    // the settings. A locked pool (shutting down) hands out no group: the
    // driver then keeps a group of its own for the rest of the run.
    if (FDefaults* group = FDefaultPool::instance()->getGroup("Application Preferences", 0, true))
        return *group;
    // Created once and never deleted, so the reference handed out stays valid to the very end of
    // the run.
    static FDefaults* unsaved = new FDefaults("Application Preferences");
    return *unsaved;
}

const char* getSelectedHalDeviceName()
{
    return selectedName;
}

void fillAsioTime(AsioDriverState& state, ASIOTime& time, const HalBufferHalf& half)
{
    // Host time counts in the platform's own units, while ASIO expects nanoseconds.
    time.timeInfo.systemTime = asioFromUInt64(tw::platform::hostTimeToNanoseconds(half.nowStamp.hostTime));
    time.timeInfo.samplePosition = asioFromUInt64(half.samplePosition);
    time.timeInfo.sampleRate = state.sampleRate.load(std::memory_order_relaxed);
    time.timeInfo.flags = kSystemTimeValid | kSamplePositionValid | kSampleRateValid;
    time.timeInfo.speed = 1.0;
    time.timeCode.speed = 1.0;
    time.timeCode.timeCodeSamples = ASIOSamples{0, 0};
    time.timeCode.flags = kTcOnspeed;
}

int32 getCurrentBlockFrames()
{
    const AsioDriverState& s = driverState();
    const int32 frames = s.blockFrames.load(std::memory_order_relaxed);
    // The answer never exceeds the block size: with blocks of 256, a stored 128 gives 128, while 0
    // (no block yet) or 512 gives 256.
    return frames > 0 && frames <= s.blockSize ? frames : s.blockSize;
}

void requestDriverReset()
{
    AsioDriverState& s = driverState();
    // Checked before the guard, so a request made while no host listens does not use up the one
    // request the guard lets through.
    if (!s.callbacks.load(std::memory_order_acquire))
        return;
    // Only the first request reaches the host; later ones are dropped until ASIOInit clears the
    // guard. A run of overloads therefore sends one reset message.
    if (s.resetGuard.exchange(true, std::memory_order_acq_rel))
        return;
    s.message(kAsioResetRequest);
}

namespace {

// Guards the function and its data as a pair. It is also held while the waker runs, so once
// setDriverResetWaker returns, the former waker is no longer running and its data can go. A waker
// must not call setDriverResetWaker itself: the mutex is not recursive.
std::mutex resetWakerLock;
void (*resetWaker)(void*) = nullptr;
void* resetWakerData = nullptr;

}  // namespace

void requestDriverResetPromptly()
{
    // The waker below runs even when the guard swallowed this request, so a host that has not yet
    // acted on an earlier one is woken again.
    requestDriverReset();
    if (!driverState().callbacks.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> held(resetWakerLock);
    if (resetWaker)
        resetWaker(resetWakerData);
}

void reportDeviceRatePromptly(double rate)
{
    ASIOCallbacks* callbacks = driverState().callbacks.load(std::memory_order_acquire);
    if (!callbacks)
        return;
    // The host hears of the rate before the waker runs, so whatever the waker sets going finds the
    // news already delivered.
    if (callbacks->sampleRateDidChange)
        callbacks->sampleRateDidChange(rate);
    std::lock_guard<std::mutex> held(resetWakerLock);
    if (resetWaker)
        resetWaker(resetWakerData);
}

void setDriverResetWaker(void (*waker)(void*), void* data)
{
    std::lock_guard<std::mutex> held(resetWakerLock);
    resetWaker = waker;
    resetWakerData = data;
}

int32 selectHalDevice(int32 index)
{
    const HALAudioDeviceList* list = consultList();
    const HALAudioDeviceList::Entry* entry = list ? list->getEntry(index) : nullptr;
    if (!entry)
        return -1;
    // Takes effect at the next ASIOInit; devices that are open now are not touched. A bad index
    // leaves the former selection in place.
    std::snprintf(selectedName, sizeof selectedName, "%s", entry->displayName);
    return 0;
}

int32 getHalDeviceName(int32 index, char* buffer, int32 length)
{
    const HALAudioDeviceList* list = consultList();
    const HALAudioDeviceList::Entry* entry = list ? list->getEntry(index) : nullptr;
    // An unknown index thus yields an empty text as well as -1. With a length of 0 or less the
    // buffer is not touched.
    if (length > 0)
        buffer[0] = 0;
    if (!entry)
        return -1;
    if (length > 0) {
        std::strncpy(buffer, entry->displayName, static_cast<size_t>(length));
        // The name is cut to 31 characters or to the buffer, whichever is shorter: a length of 16
        // ends the text at index 15, a length of 64 at index 31.
        buffer[length - 1 < 31 ? length - 1 : 31] = 0;
        if (length > 31)
            buffer[31] = 0;
    }
    return 0;
}

int32 getHalDeviceCount()
{
    const HALAudioDeviceList* list = consultList();
    // -2 tells a list that could not be rebuilt from an empty one, which answers 0.
    return list ? list->getCount() : -2;
}

// ---- init and exit --------------------------------------------------------------------

ASIOError ASIOInit(ASIODriverInfo* info)
{
    // Lets a caller pass no record: the results then go to this one and are dropped.
    ASIODriverInfo scratch{};
    if (!info)
        info = &scratch;
    AsioDriverState& s = driverState();
    // A second init without exit would lose the open devices.
    if (isOpen())
        ASIOExit();
    HALAudioDeviceList& list = HALAudioDeviceList::instance();
    if (list.isChanged() && !list.rebuild()) {
        setError(info, "Unable to create CoreAudio Device List");
        return ASE_NotPresent;
    }
    const HALAudioDeviceList::Entry* entry = list.find(selectedName);
    if (!entry)
        return ASE_NotPresent;
    // A copy, so the steps below do not depend on the list's own entry.
    const HALAudioDeviceList::Entry chosen = *entry;
    s.cineWave = false;
    s.bytePacked = std::strncmp(chosen.displayName, "QV4 (", 5) == 0 || std::strncmp(chosen.displayName, "QV2 (", 5) == 0;

    auto* first = new HALAudioDevice(&s, chosen.device);
    if (!first->open()) {
        // The device count is still 0 here, so a failed open leaves the driver closed.
        delete first;
        setError(info, "ASIO cannot detect hardware properties.");
        return ASE_HWMalfunction;
    }
    s.devices[0] = first;
    int32 count = 1;
    // A device without outputs may be the input half of hardware that the system lists as two
    // devices. The other half is sought by the same manufacturer and the same name up to the last
    // parenthesis: "Box (In)" gives the prefix "Box ", which "Box (Out)" matches.
    if (!first->getOutputInfo() || first->getOutputInfo()->getChannels() <= 0) {
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "%s", chosen.displayName);
        if (char* paren = std::strrchr(prefix, '('))
            *paren = 0;
        if (std::strncmp(chosen.displayName, "CineWave", 8) == 0) {
            s.cineWave = true;
            // For these names the first 8 characters alone must match, whatever follows them.
            prefix[8] = 0;
        }
        const size_t prefixLength = std::strlen(prefix);
        for (int32 i = 0; i < list.getCount(); ++i) {
            const HALAudioDeviceList::Entry* candidate = list.getEntry(i);
            // The device itself is left out by its identifier, since its own name always matches
            // the prefix.
            if (candidate->device == chosen.device || std::strcmp(candidate->manufacturer, chosen.manufacturer) != 0 ||
                std::strncmp(candidate->displayName, prefix, prefixLength) != 0)
                continue;
            auto* partner = new HALAudioDevice(&s, candidate->device);
            // The first candidate that opens and has outputs is taken. When there is none, the
            // driver goes on with the input device alone.
            if (partner->open() && partner->getOutputInfo() && partner->getOutputInfo()->getChannels() > 0) {
                s.devices[1] = partner;
                count = 2;
                break;
            }
            delete partner;  // closes what it opened
        }
    }
    // Stored only after the device pointers are in place; from here on isOpen answers true.
    s.deviceCount.store(count, std::memory_order_release);

    // Gives ASIOGetLatencies block sizes to work with before any buffers exist.
    s.blockSize = s.inputBlockSize = s.outputBlockSize = 256;
    s.inputLatencyOverride.store(0);
    s.outputLatencyOverride.store(0);
    double rate = 0;
    // A rate that cannot be read, or is not positive, is replaced by 44100.
    s.sampleRate = first->getNominalSampleRate(&rate) && rate > 0 ? rate : 44100.0;
    s.time = ASIOTime{};
    s.time.timeInfo.sampleRate = s.sampleRate;
    s.running.store(false);
    s.timeInfoSupported.store(false);
    s.resetGuard.store(false);
    s.period = 0;
    s.usbCache = AsioDriverState::UsbFormatCache{};
    s.callbacks.store(nullptr);
    s.bufferIndex.store(0);
    // One device calls the host directly from its I/O call; two devices use the queue, and
    // ASIOFuture does not let a host change that.
    s.directMode.store(count < 2);
    s.skipCounter.store(0);
    s.thread.store(nullptr);
    // Equal counts mean an empty queue.
    s.consumed.store(0);
    s.queued.store(0);
    s.queuedBlocks[0] = s.queuedBlocks[1] = nullptr;

    info->asioVersion = 2;
    info->driverVersion = 1;
    std::memset(info->name, 0, sizeof info->name);
    // The device name may be longer than the record's field: cut it there.
    const char* name = first->getName();
    // At most one byte less than the field is copied, so the zeros written above leave a
    // terminator.
    const size_t nameLength = strnlen(name, sizeof info->name - 1);
    std::memcpy(info->name, name, nameLength);
    setError(info, "No ASIO Driver Error");
    if (s.bytePacked)
        FThread::sleep(500);
    return ASE_OK;
}

ASIOError ASIOExit()
{
    AsioDriverState& s = driverState();
    // Devices must not be deleted under a running I/O procedure.
    ASIOStop();
    // From here on no message reaches the host. The count goes to 0 before the first delete, so
    // code that loops over the devices no longer picks up one being deleted. Without open devices
    // the loop has nothing to do, so a second exit does no harm.
    s.callbacks.store(nullptr, std::memory_order_release);
    const int32 count = s.deviceCount.load(std::memory_order_acquire);
    s.deviceCount.store(0, std::memory_order_release);
    for (int32 i = count - 1; i >= 0; --i) {
        delete s.devices[i];
        s.devices[i] = nullptr;
    }
    // Threads that earlier stops had to leave behind are deleted if they have ended by now; the
    // others stay in the list.
    reapRetiredThreads(s);
    return ASE_OK;
}

// ---- queries ------------------------------------------------------------------------------

ASIOError ASIOGetChannels(int32* numInputChannels, int32* numOutputChannels)
{
    if (!isOpen())
        return ASE_NotPresent;
    AsioDriverState& s = driverState();
    int32 in = 0;
    int32 out = 0;
    // The totals cover the devices in the same order in which deviceForChannel numbers their
    // channels.
    for (int32 i = 0; i < s.deviceCount.load(); ++i) {
        in += s.devices[i]->getInputInfo() ? s.devices[i]->getInputInfo()->getChannels() : 0;
        out += s.devices[i]->getOutputInfo() ? s.devices[i]->getOutputInfo()->getChannels() : 0;
    }
    if (numInputChannels)
        *numInputChannels = in;
    if (numOutputChannels)
        *numOutputChannels = out;
    return ASE_OK;
}

ASIOError ASIOGetLatencies(int32* inputLatency, int32* outputLatency)
{
    if (!isOpen())
        return ASE_NotPresent;
    AsioDriverState& s = driverState();
    const bool queued = !s.directMode.load();
    const HALAudioStreamInfo* firstIn = s.devices[0]->getInputInfo();
    const HALAudioStreamInfo* masterOut = s.master()->getOutputInfo();
    int32 in = s.inputBlockSize + static_cast<int32>(firstIn->getSafetyOffset() + firstIn->getLatency());
    int32 out = s.outputBlockSize + static_cast<int32>(masterOut->getSafetyOffset() + masterOut->getLatency());
    // A queued block is handed on by another thread and may wait one block longer, so each
    // direction grows by one block: 352 frames with blocks of 256 become 608.
    if (queued) {
        in += s.inputBlockSize;
        out += s.outputBlockSize;
    }
    // With two devices, an override other than 0 replaces the whole sum, the queue's extra block
    // included. measureInputLatency supplies the one for the input.
    if (s.deviceCount.load() > 1) {
        if (const int32 o = s.inputLatencyOverride.load())
            in = o;
        if (const int32 o = s.outputLatencyOverride.load())
            out = o;
    }
    if (inputLatency)
        *inputLatency = in;
    if (outputLatency)
        *outputLatency = out;
    return ASE_OK;
}

ASIOError ASIOGetBufferSize(int32* minSize, int32* maxSize, int32* preferredSize, int32* granularity)
{
    if (!isOpen())
        return ASE_NotPresent;
    AsioDriverState& s = driverState();
    // The driver's own limits, narrowed by each device in turn: ranges of 64 to 4096 and 128 to
    // 1024 leave 128 to 1024.
    int32 minimum = 32;
    int32 maximum = 2048;
    for (int32 i = 0; i < s.deviceCount.load(); ++i) {
        int32 lo = 0;
        int32 hi = 0;
        s.devices[i]->getBufferSizeRange(&lo, &hi);
        minimum = lo > minimum ? lo : minimum;
        maximum = hi < maximum ? hi : maximum;
    }
    // No size both the devices and the driver can run: saying so beats
    // offering a preferred size every later call refuses.
    if (minimum > maximum)
        return ASE_HWMalfunction;
    // Used when neither the preferences nor a shared device names a size.
    int32 wanted = 256;
    FDefaults& preferences = currentApplicationPreferences();
    if (const FStringIDAttribute* value =
            FAttributeList::find(preferences.getValues().cell(), kAsioBufferSizePreference))
        wanted = static_cast<int32>(value->getInt());
    // A sound server's size is the one every client of it runs: the driver
    // takes it as it is, and a size asked for in the control panel reaches
    // the server itself (ASIOControlPanel).
    for (int32 i = 0; i < s.deviceCount.load(); ++i) {
        if (s.devices[i]->isBufferFrameSizeShared()) {
            // The first shared device settles the matter: if its size is not known, the preference
            // stands and no further device is asked.
            if (const int32 running = s.devices[i]->getHardwareFrameSize(); running > 0)
                wanted = running;
            break;
        }
    }
    // The size wanted is brought into the range just found: with 128 to 1024, a stored 2048 is
    // answered as 1024 and 64 as 128.
    const int32 clipped = wanted < maximum ? wanted : maximum;
    if (minSize)
        *minSize = minimum;
    if (maxSize)
        *maxSize = maximum;
    if (preferredSize)
        *preferredSize = clipped > minimum ? clipped : minimum;
    if (granularity)
        *granularity = 0;
    return ASE_OK;
}

ASIOError ASIOCanSampleRate(ASIOSampleRate rate)
{
    if (!isOpen())
        return ASE_NotPresent;
    // The first device alone decides, also when a partner is open.
    return driverState().devices[0]->canSampleRate(rate) ? ASE_OK : ASE_NoClock;
}

ASIOError ASIOGetSampleRate(ASIOSampleRate* rate)
{
    if (!isOpen())
        return ASE_NotPresent;
    if (rate)
        *rate = driverState().sampleRate;
    return ASE_OK;
}

ASIOError ASIOGetClockSources(ASIOClockSource* clocks, int32* numSources)
{
    if (!isOpen())
        return ASE_NotPresent;
    if (!clocks || !numSources)
        return ASE_InvalidParameter;
    if (driverState().devices[0]->getClockSources(clocks, numSources) == ASE_OK)
        return ASE_OK;
    // A device that lists no clocks of its own still shows one, marked as current and tied to no
    // channel or group. The caller's array must have room for at least one entry.
    clocks[0] = ASIOClockSource{0, -1, -1, ASIOTrue, {}};
    std::snprintf(clocks[0].name, sizeof clocks[0].name, "%s", "Internal");
    *numSources = 1;
    return ASE_OK;
}

ASIOError ASIOSetClockSource(int32 reference)
{
    if (!isOpen())
        return ASE_NotPresent;
    AsioDriverState& s = driverState();
    if (s.devices[0]->setClockSource(reference) != ASE_OK)
        return ASE_NotPresent;
    s.time.timeInfo.flags |= kClockSourceChanged;
    return ASE_OK;
}

ASIOError ASIOGetSamplePosition(ASIOSamples* samplePosition, ASIOTimeStamp* timeStamp)
{
    if (!isOpen())
        return ASE_NotPresent;
    const AsioDriverState& s = driverState();
    // These are the values fillAsioTime stored for the latest block handed on; they stand still
    // between blocks and are 0 before the first.
    if (samplePosition)
        *samplePosition = s.time.timeInfo.samplePosition;
    if (timeStamp)
        *timeStamp = s.time.timeInfo.systemTime;
    return ASE_OK;
}

ASIOError ASIOGetChannelInfo(ASIOChannelInfo* info)
{
    if (!isOpen())
        return ASE_NotPresent;
    if (!info)
        return ASE_InvalidParameter;
    const int32 channel = info->channel;
    int32 local = 0;
    HALAudioDevice* device = deviceForChannel(channel, info->isInput != 0, &local);
    if (!device)
        return ASE_InvalidParameter;
    // The device knows only its own channel numbers, so the record carries the local one during
    // the call. The host's number is put back before the result is checked, so a failure leaves it
    // unchanged too.
    info->channel = local;
    const ASIOError result = device->getChannelInfo(*info);
    info->channel = channel;
    if (result != ASE_OK)
        return ASE_InvalidParameter;
    // The host is told 32-bit float whatever type the device filled in.
    info->type = ASIOSTFloat32LSB;
    return ASE_OK;
}

namespace {

AsioControlPanelRunner controlPanelRunner = nullptr;

}  // namespace

void setAsioControlPanelRunner(AsioControlPanelRunner runner)
{
    controlPanelRunner = runner;
}

ASIOError ASIOControlPanel()
{
    // Without a registered runner there is no panel to show.
    if (!controlPanelRunner)
        return ASE_NotPresent;
    // The sizes the devices and the driver can run now; every size offered
    // when no device is open.
    int32 minimum = kAsioPanelSizes[0];
    int32 maximum = kAsioPanelSizes[std::size(kAsioPanelSizes) - 1];
    int32 preferred = 0;
    int32 granularity = 0;
    // ASIOGetBufferSize writes its results only when it succeeds, so after a failure the full
    // range set above still stands and every size is offered.
    if (ASIOGetBufferSize(&minimum, &maximum, &preferred, &granularity) != ASE_OK)
        preferred = 0;
    constexpr int32 count = int32(std::size(kAsioPanelSizes));
    bool enabled[count] = {};
    int32 chosen = -1;
    for (int32 i = 0; i < count; ++i) {
        enabled[i] = kAsioPanelSizes[i] >= minimum && kAsioPanelSizes[i] <= maximum;
        // A preferred size that is not in the table leaves chosen at -1, so the panel opens with
        // nothing selected.
        if (kAsioPanelSizes[i] == preferred)
            chosen = i;
    }
    // A dismissed panel, an index outside the table or a size that is not enabled changes nothing
    // and still counts as success.
    if (!controlPanelRunner(kAsioPanelSizes, enabled, count, chosen) || chosen < 0 || chosen >= count ||
        !enabled[chosen])
        return ASE_OK;
    FDefaults& preferences = currentApplicationPreferences();
    // Stored before any reset is requested, because the host may then ask ASIOGetBufferSize again,
    // which reads this preference.
    FAttributeList::setInt(preferences.getValues().cell(), kAsioBufferSizePreference, kAsioPanelSizes[chosen]);
    FDefaultPool::instance()->save(true);
    // A server is asked for the size itself, as its own tool would, and the
    // driver follows it as it follows a size another program asks for: its
    // blocks come at the new size and are handed on as they come, with no
    // reset. When it refuses, it goes on at its size, which the next panel
    // shows. A size that is the driver's own takes a reset.
    AsioDriverState& s = driverState();
    bool ownSize = false;
    for (int32 i = 0; i < s.deviceCount.load(); ++i) {
        if (s.devices[i]->isBufferFrameSizeShared())
            s.devices[i]->askHardwareFrameSize(kAsioPanelSizes[chosen]);
        else
            ownSize = true;
    }
    // Needed as soon as one open device is not shared. With no device open the loop finds none,
    // and the size is only saved for later.
    if (ownSize)
        requestDriverReset();
    return ASE_OK;
}

ASIOError ASIOFuture(int32 selector, void* params)
{
    if (!isOpen())
        return ASE_NotPresent;
    AsioDriverState& s = driverState();
    // These two answers are ASE_SUCCESS and not ASE_OK: ASIO keeps a separate code for a selector
    // that is supported.
    if (selector == kAsioCanTimeInfo)
        return ASE_SUCCESS;
    if (selector == kAsioSelectQueuedMode && s.deviceCount.load() == 1 && params) {
        // The first byte is the host's wish for queued mode, and the exclusive or turns it round:
        // 1 gives 0 and the queue, 0 gives 1 and direct calls. deliverHalBuffer reads the mode for
        // each block, so a change applies from the next one.
        s.directMode.store((*static_cast<const uint8*>(params) ^ 1) != 0, std::memory_order_release);
        return ASE_SUCCESS;
    }
    return ASE_NotPresent;
}

ASIOError ASIOOutputReady()
{
    return isOpen() ? ASE_OK : ASE_NotPresent;
}

// ---- the driver object ----------------------------------------------------------------------

AsioDriver::~AsioDriver()
{
    // Closes the devices of the shared state, even if another AsioDriver object opened them.
    ASIOExit();
}

bool AsioDriver::init(void* sysRef)
{
    // Cleared first, so that a failed init does not show the name or error of an earlier one.
    objectInfo = ASIODriverInfo{};
    objectInfo.asioVersion = 2;
    objectInfo.sysRef = sysRef;
    return ASIOInit(&objectInfo) == ASE_OK;
}

void AsioDriver::getDriverName(char* name)
{
    // Copies the whole field, whatever the length of the name, so the caller's buffer must be at
    // least as large as the field.
    std::memcpy(name, objectInfo.name, sizeof objectInfo.name);
    name[sizeof objectInfo.name - 1] = 0;
}

int32 AsioDriver::getDriverVersion()
{
    return objectInfo.driverVersion;
}

void AsioDriver::getErrorMessage(char* text)
{
    // As with the name, the full field is copied and the buffer must hold all of it.
    std::memcpy(text, objectInfo.errorMessage, sizeof objectInfo.errorMessage);
    text[sizeof objectInfo.errorMessage - 1] = 0;
}

// From here on the methods only pass their arguments on; the checks and the state are those of the
// functions they call.
ASIOError AsioDriver::start() { return ASIOStart(); }
ASIOError AsioDriver::stop() { return ASIOStop(); }
ASIOError AsioDriver::getChannels(int32* in, int32* out) { return ASIOGetChannels(in, out); }
ASIOError AsioDriver::getLatencies(int32* in, int32* out) { return ASIOGetLatencies(in, out); }
ASIOError AsioDriver::getBufferSize(int32* minSize, int32* maxSize, int32* preferred, int32* granularity)
{
    return ASIOGetBufferSize(minSize, maxSize, preferred, granularity);
}
ASIOError AsioDriver::canSampleRate(ASIOSampleRate rate) { return ASIOCanSampleRate(rate); }
ASIOError AsioDriver::getSampleRate(ASIOSampleRate* rate) { return ASIOGetSampleRate(rate); }
ASIOError AsioDriver::setSampleRate(ASIOSampleRate rate) { return ASIOSetSampleRate(rate); }
ASIOError AsioDriver::getClockSources(ASIOClockSource* clocks, int32* n) { return ASIOGetClockSources(clocks, n); }
ASIOError AsioDriver::setClockSource(int32 reference) { return ASIOSetClockSource(reference); }
ASIOError AsioDriver::getSamplePosition(ASIOSamples* position, ASIOTimeStamp* stamp)
{
    return ASIOGetSamplePosition(position, stamp);
}
ASIOError AsioDriver::getChannelInfo(ASIOChannelInfo* info) { return ASIOGetChannelInfo(info); }
ASIOError AsioDriver::createBuffers(ASIOBufferInfo* infos, int32 n, int32 size, ASIOCallbacks* callbacks)
{
    return ASIOCreateBuffers(infos, n, size, callbacks);
}
ASIOError AsioDriver::disposeBuffers() { return ASIODisposeBuffers(); }
ASIOError AsioDriver::controlPanel() { return ASIOControlPanel(); }
ASIOError AsioDriver::future(int32 selector, void* opt) { return ASIOFuture(selector, opt); }
ASIOError AsioDriver::outputReady() { return ASIOOutputReady(); }
