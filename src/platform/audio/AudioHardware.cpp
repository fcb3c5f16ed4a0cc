// The audio hardware layer's device list: every registered backend's devices
// in one list, rescans and the devices they retire, and the small shared
// pieces the backends build on. Properties, listeners and I/O procedures live
// in AudioHardwareProperties.cpp, AudioHardwareListeners.cpp and
// AudioHardwareIo.cpp.
#include "platform/audio/AudioHardware.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioHardwareRegistry.h"

namespace tw::platform {

namespace {

using audio_internal::AudioRegistry;
using audio_internal::BackendFactory;

// A function-local static, so it exists as soon as the first registration asks for it, even when
// that comes from another file's static initialisation.
std::vector<BackendFactory>& backendFactories()
{
    static std::vector<BackendFactory> factories;
    return factories;
}

// Looks at the environment on each call, and the value must match exactly; an unset variable means
// normal mode.
bool headlessMode()
{
    const char* platform = std::getenv("TONEWRIGHT_PLATFORM");
    return platform && std::strcmp(platform, "headless") == 0;
}

constexpr const char* kDefaultAudioClientName = "ToneWright";
std::mutex audioClientNameLock;
// Never freed, so code that runs during exit can still read it. Callers hold audioClientNameLock
// while they use the reference.
std::string& storedAudioClientName()
{
    static std::string* name = new std::string(kDefaultAudioClientName);  // for the whole run
    return *name;
}

// Cleared when the registry is being destroyed at exit, so that a post from
// a device being stopped then does not reach back into it.
std::atomic<AudioRegistry*> liveRegistry{nullptr};

}  // namespace

namespace audio_internal {

// The first call builds the registry, which creates and scans the backends registered so far;
// later calls return the same object.
AudioRegistry& registry()
{
    static AudioRegistry instance;
    return instance;
}

AudioRegistry::AudioRegistry()
{
    for (const BackendFactory& factory : backendFactories())
        addBackend(factory);
    if (notifier.create(&AudioRegistry::notificationEntry, this))
        notifier.open();
    // Published last, so wakes and late registrations find either no registry or a fully built
    // one.
    liveRegistry.store(this);
}

// The order matters. The notification thread is joined before the lists are taken apart, and the
// devices go before the backends because a device may refer to its backend, as AlsaDevice does.
AudioRegistry::~AudioRegistry()
{
    liveRegistry.store(nullptr);
    quit.store(true);
    wakeSemaphore.signal();
    notifier.join(-1);
    for (BackendEntry& entry : backends) {
        for (auto& device : entry.devices)
            retire(device);
        entry.devices.clear();
    }
    retired.clear();
    backends.clear();
}

// Backends are kept in their order; one that registers after the list was
// first used (static initialisation order across files) still joins it.
void AudioRegistry::addBackend(const BackendFactory& factory)
{
    devicesLock.lock();
    // Finds the first entry with a higher order, so backends of equal order stay in the order they
    // registered: a second 20 added to 10, 20, 30 lands just before 30.
    auto place = std::find_if(backends.begin(), backends.end(),
                              [&](const BackendEntry& entry) { return entry.order > factory.order; });
    place = backends.insert(place, {factory.order, factory.create(), {}});
    rescanLocked(*place, headlessMode());
    devicesLock.unlock();
}

// The first backend in order that has something to say wins. The list lock is held because scan,
// which runs under the same lock, may change the answer.
std::string AudioRegistry::serverRefusal()
{
    devicesLock.lock();
    std::string said;
    for (const BackendEntry& entry : backends)
        if (said.empty())
            said = entry.backend->refusal();
    devicesLock.unlock();
    return said;
}

// Returns shared ownership, so the device stays valid for the caller even if a rescan drops it
// right after the unlock. Null when no device has the id.
std::shared_ptr<AudioDevice> AudioRegistry::findDevice(AudioObjectId id)
{
    devicesLock.lock();
    std::shared_ptr<AudioDevice> found;
    for (BackendEntry& entry : backends)
        for (auto& device : entry.devices)
            if (device->id == id)
                found = device;
    devicesLock.unlock();
    return found;
}

// Answers the device that owns the stream; direction and index are written only when it is found.
// The list lock is taken before a device's lock, as in rescanLocked and retire. Code holding a
// device lock must not ask for the list, or the two could wait for each other.
std::shared_ptr<AudioDevice> AudioRegistry::findStream(AudioObjectId stream, AudioDirection& direction,
                                                       size_t& index)
{
    devicesLock.lock();
    std::shared_ptr<AudioDevice> found;
    for (BackendEntry& entry : backends)
        for (auto& device : entry.devices) {
            device->lock.lock();
            for (int d = 0; d < 2 && !found; ++d)
                for (size_t i = 0; i < device->directions[d].streams.size(); ++i)
                    if (device->directions[d].streams[i].id == stream) {
                        found = device;
                        direction = AudioDirection(d);
                        index = i;
                    }
            device->lock.unlock();
        }
    devicesLock.unlock();
    return found;
}

// A copy, so callers can go through the devices and lock them without holding the list lock.
std::vector<std::shared_ptr<AudioDevice>> AudioRegistry::allDevices()
{
    devicesLock.lock();
    std::vector<std::shared_ptr<AudioDevice>> devices;
    for (BackendEntry& entry : backends)
        devices.insert(devices.end(), entry.devices.begin(), entry.devices.end());
    devicesLock.unlock();
    return devices;
}

// The default is the first device in list order with channels in that direction, so the order of
// the backends decides it; 0 when there is none.
AudioObjectId AudioRegistry::defaultDevice(AudioDirection direction)
{
    for (auto& device : allDevices()) {
        device->lock.lock();
        const bool has = device->direction(direction).channelCount() > 0;
        device->lock.unlock();
        if (has)
            return device->id;
    }
    return 0;
}

// Stops a device that left the list and tells its listeners it is gone.
void AudioRegistry::retire(const std::shared_ptr<AudioDevice>& device)
{
    // Switched off first, so that no further call of a procedure begins while the rest is taken
    // down.
    for (auto& slot : device->ioSlots)
        slot.started.store(false);
    // An odd value means a call is in progress. At 7 the loop waits until the counter moves on,
    // which ends the wait even if another call has begun by then. Run from inside an I/O procedure
    // this would never end.
    const uint64 sequence = device->callSequence.load();
    if (sequence & 1)
        while (device->callSequence.load() == sequence)
            std::this_thread::yield();
    device->lock.lock();
    // The exchange lets one caller alone see true, so stopIo runs once for a running device.
    if (device->running.exchange(false))
        device->stopIo();
    device->lock.unlock();
    // A device that already reported its own loss has alive cleared, and its listeners are not
    // told a second time.
    if (device->alive.exchange(false)) {
        device->post(AudioDirection::Output, kAudioPropertyAlive);
        device->post(AudioDirection::Input, kAudioPropertyAlive);
    }
}

// The caller holds devicesLock. The backend scans a copy of the list, so the old one remains for
// comparison; in headless mode a backend that does not take part ends up with no devices.
bool AudioRegistry::rescanLocked(BackendEntry& entry, bool headless)
{
    std::vector<std::shared_ptr<AudioDevice>> devices = entry.devices;
    if (headless && !entry.backend->contributesWhenHeadless())
        devices.clear();
    else
        entry.backend->scan(devices);
    // The size alone would miss one device replaced by another; the loop catches that by looking
    // for each old device in the new list.
    bool changed = devices.size() != entry.devices.size();
    for (auto& old : entry.devices)
        if (std::find(devices.begin(), devices.end(), old) == devices.end()) {
            retire(old);
            // Keeps the object alive after it has left the list.
            retired.push_back(old);
            changed = true;
        }
    entry.devices = std::move(devices);
    return changed;
}

void AudioRegistry::rescan(AudioBackend& backend)
{
    // Noted before the scan, since afterwards the old defaults can no longer be worked out from
    // the list.
    const AudioObjectId oldOutput = defaultDevice(AudioDirection::Output);
    const AudioObjectId oldInput = defaultDevice(AudioDirection::Input);
    devicesLock.lock();
    bool changed = false;
    const bool headless = headlessMode();
    for (BackendEntry& entry : backends)
        if (entry.backend.get() == &backend)
            changed = rescanLocked(entry, headless);
    devicesLock.unlock();
    // Called after the unlock, so listeners that ask for the device list do not run with its lock
    // held.
    if (changed)
        deliverListChange(oldOutput, oldInput);
}

void AudioRegistry::rescanAll()
{
    const AudioObjectId oldOutput = defaultDevice(AudioDirection::Output);
    const AudioObjectId oldInput = defaultDevice(AudioDirection::Input);
    devicesLock.lock();
    bool changed = false;
    const bool headless = headlessMode();
    for (BackendEntry& entry : backends)
        changed = rescanLocked(entry, headless) || changed;
    devicesLock.unlock();
    if (changed)
        deliverListChange(oldOutput, oldInput);
}

}  // namespace audio_internal

using audio_internal::registry;

// --- Shared pieces for the backends ---

uint32 AudioDirectionModel::channelCount() const
{
    uint32 total = 0;
    for (auto& stream : streams)
        total += stream.channels;
    return total;
}

AudioDevice::AudioDevice(NotificationDelivery how) : id(newAudioObjectId()), delivery(how) {}

AudioDevice::~AudioDevice() = default;

AudioStatus AudioDevice::changeBufferFrameSize(uint32)
{
    return kAudioOk;
}

AudioStatus AudioDevice::changeSampleRate(double)
{
    return kAudioOk;
}

AudioStatus AudioDevice::changeClockSource(uint32)
{
    return kAudioOk;
}

AudioBackendRegistration::AudioBackendRegistration(int order, std::unique_ptr<AudioBackend> (*create)())
{
    backendFactories().push_back({order, create});
    // Before the registry is live, the entry just stored is enough, as its constructor goes
    // through the stored factories. Afterwards the backend has to be added directly.
    if (AudioRegistry* live = liveRegistry.load())
        live->addBackend({order, create});
}

const std::vector<std::string>& failingDeviceNamesForTests()
{
    // Read once: the environment of a process does not change under it.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        const char* text = std::getenv("TONEWRIGHT_TEST_FAILING_AUDIO");
        // Cuts one name off the front per round and skips empty ones: "A,,B" gives A and B. Spaces
        // are kept as part of a name.
        for (std::string rest = text ? text : ""; !rest.empty();) {
            const size_t comma = rest.find(',');
            std::string name = rest.substr(0, comma);
            if (!name.empty())
                list.push_back(name);
            rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
        }
        return list;
    }();
    return names;
}

bool failsToOpenForTests(const std::string& deviceName)
{
    for (const std::string& name : failingDeviceNamesForTests())
        if (name == "*" || name == deviceName)
            return true;
    return false;
}

AudioObjectId newAudioObjectId()
{
    // Devices and streams draw from the same counter, so an id names one or the other. Starting at
    // 0x100 keeps clear of 0, which means none.
    static std::atomic<AudioObjectId> next{0x100};
    return next.fetch_add(1);
}

// Does nothing before the registry is built or once its destruction has begun.
void wakeAudioNotifications()
{
    if (AudioRegistry* live = liveRegistry.load())
        live->wake();
}

void startAudioHardware()
{
    registry();
}

void rescanAudioBackend(AudioBackend& backend)
{
    registry().rescan(backend);
}

void rescanAudioDevices()
{
    registry().rescanAll();
}

std::string audioServerRefusal()
{
    return registry().serverRefusal();
}

void setAudioClientName(const std::string& name)
{
    std::lock_guard<std::mutex> held(audioClientNameLock);
    // An empty name brings the default back.
    storedAudioClientName() = name.empty() ? std::string(kDefaultAudioClientName) : name;
}

std::string audioClientName()
{
    std::lock_guard<std::mutex> held(audioClientNameLock);
    // The copy is made while the lock is still held, so a concurrent setAudioClientName cannot
    // change it halfway.
    return storedAudioClientName();
}

}  // namespace tw::platform
