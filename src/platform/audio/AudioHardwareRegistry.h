#pragma once
// The audio hardware layer's own shared state: the device list over every
// backend and the registered listeners. Only the layer's files include this;
// backends see AudioBackend.h, the framework AudioHardware.h.
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/threads/Threads.h"

namespace tw::platform::audio_internal {

enum class ListenerKind
{
    Hardware,
    Device,
    Stream,
};

struct Listener
{
    ListenerKind kind;
    AudioObjectId object;
    AudioDirection direction;
    AudioPropertyCode code;
    void* function;
    void* clientData;
    bool removed = false;
};

struct BackendFactory
{
    int order;
    std::unique_ptr<AudioBackend> (*create)();
};

// The one device list and the listeners, shared by the layer's files.
// devicesLock guards the backends and their device lists; deliveryLock guards
// the listeners and is held while one runs, so that removing a listener waits
// for a call in flight on another thread.
class AudioRegistry
{
public:
    AudioRegistry();
    ~AudioRegistry();

    std::shared_ptr<AudioDevice> findDevice(AudioObjectId id);
    std::shared_ptr<AudioDevice> findStream(AudioObjectId stream, AudioDirection& direction, size_t& index);
    std::vector<std::shared_ptr<AudioDevice>> allDevices();
    void rescanAll();
    void rescan(AudioBackend& backend);
    AudioObjectId defaultDevice(AudioDirection direction);

    AudioStatus addListener(const Listener& listener);
    AudioStatus removeListener(const Listener& listener);
    void deliverDevice(AudioDevice& device, AudioDirection direction, AudioPropertyCode code);
    void deliverHardware(AudioPropertyCode code);
    void deliverListChange(AudioObjectId oldOutput, AudioObjectId oldInput);
    void wake() { wakeSemaphore.signal(); }
    void addBackend(const BackendFactory& factory);
    // The first backend's word on a server that refused it (refusal).
    std::string serverRefusal();

private:
    struct BackendEntry
    {
        int order;
        std::unique_ptr<AudioBackend> backend;
        std::vector<std::shared_ptr<AudioDevice>> devices;
    };
    bool rescanLocked(BackendEntry& entry, bool headless);
    static void notificationEntry(void* self);
    void notificationLoop();
    void retire(const std::shared_ptr<AudioDevice>& device);

    Mutex devicesLock{LockKind::Recursive};
    std::vector<BackendEntry> backends;
    std::vector<std::shared_ptr<AudioDevice>> retired;

    Mutex deliveryLock{LockKind::Recursive};
    std::vector<std::shared_ptr<Listener>> listeners;

    Semaphore wakeSemaphore{0};
    std::atomic<bool> quit{false};
    Thread notifier;
};

// The one registry, created on first use.
AudioRegistry& registry();

}  // namespace tw::platform::audio_internal
