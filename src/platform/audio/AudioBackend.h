#pragma once
// What an audio backend implements and what the shared device model gives
// it. Only the backend files include this; the framework sees AudioHardware.h.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioHardware.h"
#include "platform/threads/Threads.h"

namespace tw::platform {

enum class NotificationDelivery
{
    NotificationThread,  // posted from any thread, delivered by the layer's notification thread
    CallingThread,       // delivered at once (headless devices, so tests stay deterministic)
};

struct AudioStreamModel
{
    AudioObjectId id = 0;
    uint32 channels = 0;
    uint32 physicalBits = 32;
};

struct AudioDirectionModel
{
    std::vector<AudioStreamModel> streams;
    uint32 latency = 0;
    uint32 safetyOffset = 0;
    std::atomic<uint64> enabledStreams{~uint64(0)};  // 'suse': bit i = stream i on
    uint32 channelCount() const;
};

struct AudioClockSource
{
    uint32 id = 0;
    std::string name;
};

// One device of one backend. The layer keeps it by shared pointer, answers
// its properties from the description below and calls the hooks to make a
// change real. Description fields change on non-real-time threads under
// `lock`; the atomics may also be read or written by the backend's own
// threads. A backend's real-time thread calls only runIoProcs, stampBlock
// and post.
class AudioDevice
{
public:
    explicit AudioDevice(NotificationDelivery delivery);
    virtual ~AudioDevice();

    // Starts the backend's I/O (a thread, a callback); false when it cannot.
    virtual bool startIo() = 0;
    // Stops it; returns after the last call of runIoProcs has returned.
    virtual void stopIo() = 0;
    // Hooks for property writes, called under `lock` with values already
    // checked against the description; kAudioOk makes the layer store them.
    virtual AudioStatus changeBufferFrameSize(uint32 frames);
    virtual AudioStatus changeSampleRate(double rate);
    virtual AudioStatus changeClockSource(uint32 id);

    // Calls every started I/O procedure once. Disabled streams ('suse') get
    // a null data pointer. Real-time safe.
    void runIoProcs(const AudioStamp& now, AudioIoBufferList* input, const AudioStamp& inputTime,
                    AudioIoBufferList* output, const AudioStamp& outputTime);
    // Fills the three stamps of a block that starts now and advances the
    // sample counter (reset when I/O starts). Real-time safe.
    void stampBlock(uint64 hostNow, uint32 frames, AudioStamp& now, AudioStamp& inputTime, AudioStamp& outputTime);
    // Queues a notification; any thread, real-time safe.
    void post(AudioDirection direction, AudioPropertyCode code);

    AudioObjectId id = 0;
    const NotificationDelivery delivery;
    Mutex lock{LockKind::Recursive};

    std::string name;
    std::string manufacturer;
    uint32 transport = kAudioTransportVirtual;
    std::atomic<bool> alive{true};
    std::atomic<bool> running{false};
    std::vector<double> sampleRates;
    std::atomic<double> sampleRate{48000};
    std::atomic<uint32> bufferFrameSize{256};
    std::atomic<uint32> minBufferFrameSize{32};
    std::atomic<uint32> maxBufferFrameSize{4096};
    bool sharedBufferFrameSize = false;  // 'fssh': the size is a server's, for all its clients
    std::vector<uint32> physicalBits{16, 24, 32};
    AudioDirectionModel directions[2];  // indexed by AudioDirection
    std::vector<AudioClockSource> clockSources;
    uint32 clockSource = 0;
    float volume = 1.0f;
    float volumeDecibels = 0.0f;
    uint32 muted = 0;
    bool volumeWritable = false;

    AudioDirectionModel& direction(AudioDirection d) { return directions[int(d)]; }

    // I/O procedure slots; the layer's functions manage them.
    struct IoSlot
    {
        std::atomic<AudioIoProc> proc{nullptr};
        void* clientData = nullptr;
        std::atomic<bool> started{false};
    };
    static constexpr int ioSlotCount = 4;
    IoSlot ioSlots[ioSlotCount];
    std::atomic<uint64> callSequence{0};  // odd while runIoProcs is in a call
    std::atomic<uint64> ioThread{0};      // the thread of the last runIoProcs
    std::atomic<uint64> samplePosition{0};
    std::atomic<uint64> pendingNotifications{0};

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
};

// A backend: a source of devices. Backends register themselves from their
// own file, so one that is not built contributes nothing.
class AudioBackend
{
public:
    virtual ~AudioBackend() = default;
    // Brings `devices` up to date with what is present: keeps the objects of
    // devices still there, appends new ones, drops gone ones. Main side.
    virtual void scan(std::vector<std::shared_ptr<AudioDevice>>& devices) = 0;
    // Whether it contributes while TONEWRIGHT_PLATFORM=headless.
    virtual bool contributesWhenHeadless() const { return false; }
    // Why a sound server that answered the last scan gave no device (it
    // refused our client: which server, the name and its status, one line);
    // empty when none did. Read under the list's lock, as scan runs.
    virtual std::string refusal() const { return {}; }
    // Set from any thread (e.g. a server that went away); the notification
    // thread rescans the backend soon after.
    std::atomic<bool> rescanRequested{false};
    // Set by a backend whose devices went away and may come back (a server
    // that stopped): the notification thread rescans it about once a second
    // until the backend clears it.
    std::atomic<bool> pollForDevices{false};
};

struct AudioBackendRegistration
{
    AudioBackendRegistration(int order, std::unique_ptr<AudioBackend> (*create)());
};

AudioObjectId newAudioObjectId();
// Wakes the notification thread (after post, or a backend's rescan request).
void wakeAudioNotifications();
// Creates the device list (and every backend) unless it exists already.
void startAudioHardware();
// Delivers what was posted for a device whose notifications belong to the
// calling thread, now; for the others it wakes the notification thread.
void flushAudioNotifications(AudioDevice& device);
// Rescans one backend on the calling thread; 'dev#' fires when its list changed.
void rescanAudioBackend(AudioBackend& backend);

// Test-only: TONEWRIGHT_TEST_FAILING_AUDIO lists device names separated by
// ',' ("*" names every device). A listed device answers that it is not alive,
// so that opening it fails as with a device that went away; each listed name
// but the null device's own also becomes a device of the null backend (that
// fails so). Lets a test of the whole program choose a driver that will not
// open, or have none that opens.
bool failsToOpenForTests(const std::string& deviceName);
const std::vector<std::string>& failingDeviceNamesForTests();

// Physical format of `channels` channels at `rate` with `bits` (32 = float).
AudioStreamFormat makePhysicalFormat(double rate, uint32 channels, uint32 bits);
// The virtual format: interleaved 32-bit float.
AudioStreamFormat makeFloatFormat(double rate, uint32 channels);
}  // namespace tw::platform
