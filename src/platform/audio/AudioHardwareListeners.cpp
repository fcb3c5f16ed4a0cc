// Listeners of the audio hardware layer: who hears which property, the
// pending-notification bits a device posts into, and the notification thread
// that delivers them (headless devices deliver on the calling thread).
#include "platform/audio/AudioHardware.h"

#include <algorithm>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioHardwareRegistry.h"

namespace tw::platform {

namespace {

// Every code a notification can carry; a device keeps one pending bit per
// code and direction, so notifications coalesce and posting never allocates.
constexpr AudioPropertyCode notificationCodes[] = {
    kAudioPropertyOverload,       kAudioPropertyBufferFrameSize,      kAudioPropertyBufferFrameSizeRange,
    kAudioPropertyNominalSampleRate, kAudioPropertyRunning,           kAudioPropertyAlive,
    kAudioPropertyStreamConfiguration, kAudioPropertyStreams,         kAudioPropertyClockSource,
    kAudioPropertyLatency,        kAudioPropertySafetyOffset,         kAudioPropertyStreamFormat,
    kAudioPropertyVolumeScalar,   kAudioPropertyVolumeDecibels,       kAudioPropertyMute,
    kAudioPropertyPhysicalFormat, kAudioPropertyStreamUsage,
};
constexpr int notificationCodeCount = int(sizeof(notificationCodes) / sizeof(notificationCodes[0]));
// How often a backend waiting for its devices to come back is rescanned.
constexpr int32 kPollMilliseconds = 1000;
// Each code takes two bits, one per direction: the 17 codes use 34 of the 64 bits, and 32 codes
// would be the limit.
static_assert(notificationCodeCount * 2 <= 64);

// The position in the table determines the bit, so posting and delivering must use the same table.
// A code that is not listed gives -1.
int notificationIndex(AudioPropertyCode code)
{
    for (int i = 0; i < notificationCodeCount; ++i)
        if (notificationCodes[i] == code)
            return i;
    return -1;
}

}  // namespace

namespace audio_internal {

namespace {

// Direction counts only for device listeners; the other kinds are registered with a fixed filler
// value.
bool sameListener(const Listener& a, const Listener& b)
{
    return a.kind == b.kind && a.object == b.object && a.code == b.code && a.function == b.function &&
           a.clientData == b.clientData && (a.kind != ListenerKind::Device || a.direction == b.direction);
}

// The wildcard works on the listener's side only.
bool codeMatches(AudioPropertyCode wanted, AudioPropertyCode code)
{
    return wanted == code || wanted == kAudioPropertyWildcard;
}

}  // namespace

void AudioRegistry::notificationEntry(void* self)
{
    static_cast<AudioRegistry*>(self)->notificationLoop();
}

// Each round waits, rescans the backends that asked for it, then delivers the pending bits.
// Rescans and deliveries run without devicesLock, on lists copied while it was held.
void AudioRegistry::notificationLoop()
{
    while (true) {
        // A backend asks for its looks from its first scan on, which may
        // have run before this thread did.
        bool polling = false;
        devicesLock.lock();
        for (BackendEntry& entry : backends)
            polling = polling || entry.backend->pollForDevices.load();
        devicesLock.unlock();
        wakeSemaphore.wait(polling ? kPollMilliseconds : -1);
        // Checked straight after the wait, so a wake-up meant to end the thread starts no further
        // rescan or delivery.
        if (quit.load())
            return;
        std::vector<AudioBackend*> wanted;
        devicesLock.lock();
        // The exchange stands first so that the request is cleared even for a polling backend.
        // Since it is cleared before the rescan, a request arriving during the rescan survives for
        // the next round.
        for (BackendEntry& entry : backends)
            if (entry.backend->rescanRequested.exchange(false) || entry.backend->pollForDevices.load())
                wanted.push_back(entry.backend.get());
        devicesLock.unlock();
        for (AudioBackend* backend : wanted)
            rescan(*backend);
        // The shared pointers keep the devices alive during delivery, even if a device leaves its
        // backend's list meanwhile.
        std::vector<std::shared_ptr<AudioDevice>> devices;
        {
            devicesLock.lock();
            for (BackendEntry& entry : backends)
                devices.insert(devices.end(), entry.devices.begin(), entry.devices.end());
            // Retired devices get this one last round for what they still have pending; after it
            // the registry's retired list no longer holds them.
            devices.insert(devices.end(), retired.begin(), retired.end());
            retired.clear();
            devicesLock.unlock();
        }
        for (auto& device : devices) {
            if (device->delivery != NotificationDelivery::NotificationThread)
                continue;
            // Takes all the bits in one step. Whatever is posted during the delivery sets a bit
            // again and is found in a later round.
            uint64 bits = device->pendingNotifications.exchange(0);
            // The low bit of the position is the direction and the rest is the table index: bit 9
            // is index 4, kAudioPropertyRunning, in direction 1.
            for (int bit = 0; bits != 0; ++bit, bits >>= 1)
                if (bits & 1)
                    deliverDevice(*device, AudioDirection(bit & 1), notificationCodes[bit >> 1]);
        }
    }
}

// The caller passes the default devices from before the change; comparing them with the current
// ones decides which default notifications go out. The device list itself is always announced, and
// before the defaults.
void AudioRegistry::deliverListChange(AudioObjectId oldOutput, AudioObjectId oldInput)
{
    // Devices that left the list tell their own listeners first.
    devicesLock.lock();
    std::vector<std::shared_ptr<AudioDevice>> gone;
    for (auto& device : retired)
        if (device->delivery == NotificationDelivery::CallingThread)
            gone.push_back(device);
    devicesLock.unlock();
    for (auto& device : gone) {
        uint64 bits = device->pendingNotifications.exchange(0);
        for (int bit = 0; bits != 0; ++bit, bits >>= 1)
            if (bits & 1)
                deliverDevice(*device, AudioDirection(bit & 1), notificationCodes[bit >> 1]);
    }
    // Retired devices that deliver on the notification thread are left to it; its next round also
    // empties the retired list.
    wake();
    deliverHardware(kAudioPropertyDevices);
    if (defaultDevice(AudioDirection::Output) != oldOutput) {
        deliverHardware(kAudioPropertyDefaultOutput);
        deliverHardware(kAudioPropertyDefaultSystemOutput);
    }
    if (defaultDevice(AudioDirection::Input) != oldInput)
        deliverHardware(kAudioPropertyDefaultInput);
}

AudioStatus AudioRegistry::addListener(const Listener& listener)
{
    // Adding an identical listener again changes nothing and still reports success, so one removal
    // is enough to undo several adds.
    deliveryLock.lock();
    bool present = false;
    for (auto& entry : listeners)
        present = present || (!entry->removed && sameListener(*entry, listener));
    if (!present)
        listeners.push_back(std::make_shared<Listener>(listener));
    deliveryLock.unlock();
    return kAudioOk;
}

AudioStatus AudioRegistry::removeListener(const Listener& listener)
{
    // Taking the delivery lock waits for a delivery in flight on another thread.
    deliveryLock.lock();
    // Stays when nothing matched, so removing an unknown listener is reported as an error.
    AudioStatus status = kAudioIllegalOperation;
    for (auto it = listeners.begin(); it != listeners.end();)
        if (sameListener(**it, listener)) {
            (*it)->removed = true;
            // Erasing alone would not be enough: a delivery further up this thread's stack may
            // hold the entry in its snapshot, and the removed flag set just before makes it skip
            // the entry.
            it = listeners.erase(it);
            status = kAudioOk;
        } else {
            ++it;
        }
    deliveryLock.unlock();
    return status;
}

// kAudioPropertyPhysicalFormat goes to the listeners of the device's streams in that direction,
// every other code to the device's own listeners. For those other codes the stream list stays
// empty, so no stream listener matches.
void AudioRegistry::deliverDevice(AudioDevice& device, AudioDirection direction, AudioPropertyCode code)
{
    std::vector<AudioObjectId> streams;
    if (code == kAudioPropertyPhysicalFormat) {
        // The ids are copied and the device lock released before deliveryLock is taken, so this
        // function never holds both and no listener runs under a device lock taken here.
        device.lock.lock();
        for (auto& stream : device.direction(direction).streams)
            streams.push_back(stream.id);
        device.lock.unlock();
    }
    // Held across the callbacks, so deliveries on different threads take turns. A listener that
    // adds or removes listeners enters the same lock again on this thread.
    deliveryLock.lock();
    // A snapshot: a listener may add or remove listeners while we call.
    std::vector<std::shared_ptr<Listener>> snapshot = listeners;
    for (auto& entry : snapshot) {
        // Tested for each entry rather than once, because a listener called earlier in this loop
        // may have removed a later one.
        if (entry->removed || !codeMatches(entry->code, code))
            continue;
        if (entry->kind == ListenerKind::Device && code != kAudioPropertyPhysicalFormat &&
            entry->object == device.id && entry->direction == direction)
            reinterpret_cast<AudioDeviceListener>(entry->function)(device.id, 0, direction, code, entry->clientData);
        if (entry->kind == ListenerKind::Stream &&
            std::find(streams.begin(), streams.end(), entry->object) != streams.end())
            reinterpret_cast<AudioStreamListener>(entry->function)(entry->object, 0, code, entry->clientData);
    }
    deliveryLock.unlock();
}

void AudioRegistry::deliverHardware(AudioPropertyCode code)
{
    // Same scheme as deliverDevice: locked throughout, working on a snapshot, with removed entries
    // skipped.
    deliveryLock.lock();
    std::vector<std::shared_ptr<Listener>> snapshot = listeners;
    for (auto& entry : snapshot)
        if (!entry->removed && entry->kind == ListenerKind::Hardware && codeMatches(entry->code, code))
            reinterpret_cast<AudioHardwareListener>(entry->function)(code, entry->clientData);
    deliveryLock.unlock();
}

}  // namespace audio_internal

using audio_internal::Listener;
using audio_internal::ListenerKind;
using audio_internal::registry;

// Delivers what a change on the calling thread posted for a device whose
// notifications belong to the calling thread; the others wake the notifier.
void flushAudioNotifications(AudioDevice& device)
{
    // On the notification thread's devices the pending bits are left untouched here; that thread
    // collects them itself.
    if (device.delivery != NotificationDelivery::CallingThread) {
        wakeAudioNotifications();
        return;
    }
    // Runs listeners before returning to the code that made the change. startAudioIoProc and
    // stopAudioIoProc release the device lock first, since delivering a physical format change
    // takes it.
    uint64 bits = device.pendingNotifications.exchange(0);
    for (int bit = 0; bits != 0; ++bit, bits >>= 1)
        if (bits & 1)
            registry().deliverDevice(device, AudioDirection(bit & 1), notificationCodes[bit >> 1]);
}

// Only records the change and never calls a listener. For index 4 and direction 1 it sets bit 9,
// and posting the same change twice before delivery results in one notification.
void AudioDevice::post(AudioDirection direction, AudioPropertyCode code)
{
    const int index = notificationIndex(code);
    // A code outside the table is dropped silently.
    if (index < 0)
        return;
    pendingNotifications.fetch_or(uint64(1) << (index * 2 + int(direction)));
    // With calling-thread delivery the bit waits until flushAudioNotifications or
    // deliverListChange picks it up.
    if (delivery == NotificationDelivery::NotificationThread)
        wakeAudioNotifications();
}

AudioStatus addAudioHardwareListener(AudioPropertyCode code, AudioHardwareListener listener, void* clientData)
{
    if (!listener)
        return kAudioIllegalOperation;
    // Object 0 and Output are fillers. The removal must build the same values, because
    // sameListener compares the object.
    return registry().addListener(
        {ListenerKind::Hardware, 0, AudioDirection::Output, code, reinterpret_cast<void*>(listener), clientData});
}

AudioStatus removeAudioHardwareListener(AudioPropertyCode code, AudioHardwareListener listener, void* clientData)
{
    return registry().removeListener(
        {ListenerKind::Hardware, 0, AudioDirection::Output, code, reinterpret_cast<void*>(listener), clientData});
}

AudioStatus addAudioDeviceListener(AudioObjectId id, uint32, AudioDirection direction, AudioPropertyCode code,
                                   AudioDeviceListener listener, void* clientData)
{
    if (!listener)
        return kAudioIllegalOperation;
    // The device has to exist when the listener is added. The unnamed number is ignored, and
    // listeners receive 0 in its place.
    if (!registry().findDevice(id))
        return kAudioBadDevice;
    return registry().addListener(
        {ListenerKind::Device, id, direction, code, reinterpret_cast<void*>(listener), clientData});
}

AudioStatus removeAudioDeviceListener(AudioObjectId id, uint32, AudioDirection direction, AudioPropertyCode code,
                                      AudioDeviceListener listener, void* clientData)
{
    // No device lookup here, so a listener can still be removed after its device has gone.
    return registry().removeListener(
        {ListenerKind::Device, id, direction, code, reinterpret_cast<void*>(listener), clientData});
}

AudioStatus addAudioStreamListener(AudioObjectId stream, uint32, AudioPropertyCode code,
                                   AudioStreamListener listener, void* clientData)
{
    AudioDirection d;
    size_t index;
    if (!listener)
        return kAudioIllegalOperation;
    // Only the existence of the stream matters; the direction and index found are not used.
    if (!registry().findStream(stream, d, index))
        return kAudioBadStream;
    // Whatever code is given, a stream listener is called only for kAudioPropertyPhysicalFormat,
    // so the code has to be that one or the wildcard to have an effect.
    return registry().addListener(
        {ListenerKind::Stream, stream, AudioDirection::Output, code, reinterpret_cast<void*>(listener), clientData});
}

AudioStatus removeAudioStreamListener(AudioObjectId stream, uint32, AudioPropertyCode code,
                                      AudioStreamListener listener, void* clientData)
{
    // As with devices, the stream need not exist any more.
    return registry().removeListener(
        {ListenerKind::Stream, stream, AudioDirection::Output, code, reinterpret_cast<void*>(listener), clientData});
}

}  // namespace tw::platform
