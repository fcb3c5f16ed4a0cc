#pragma once
#include <atomic>
#include <vector>

#include "audio/AsioInterface.h"
#include "core/FTypes.h"

class ASIOXThread;
class HALAudioDevice;
struct HalBufferHalf;

// Everything the driver holds between ASIOInit and ASIOExit: the open devices
// (the last is the master whose I/O call drives the block), the host's
// callbacks, block size, rate, the time record and the block queue shared
// with the buffer-switch thread. One process-wide instance (driverState()).
// The host's thread writes the set-up while the devices are stopped; every
// field the I/O threads or the buffer-switch thread read while running is an
// atomic. The time record belongs to whichever audio thread hands the block
// to the host (only one does at a time).
struct AsioDriverState
{
    static constexpr int32 kMaxDevices = 32;

    // Read by the I/O thread too: a sound server's new rate is taken while
    // the devices run (ASIOSetSampleRate).
    std::atomic<double> sampleRate{44100.0};
    std::atomic<ASIOCallbacks*> callbacks{nullptr};
    ASIOTime time{};
    uint64 period = 0;  // nanoseconds per block
    int32 blockSize = 256;
    std::atomic<int32> bufferIndex{0};
    int32 inputBlockSize = 256;
    int32 outputBlockSize = 256;
    // The frames of the block the host's callback is handed now (at most
    // blockSize); written by whichever audio thread calls the host.
    std::atomic<int32> blockFrames{256};
    std::atomic<int32> inputLatencyOverride{0};
    std::atomic<int32> outputLatencyOverride{0};

    std::atomic<bool> running{false};
    std::atomic<bool> timeInfoSupported{false};
    std::atomic<bool> resetGuard{false};
    // Set while ASIOSetSampleRate changes the devices' rate: the devices'
    // notices of it are the driver's own doing.
    std::atomic<bool> settingRate{false};

    HALAudioDevice* devices[kMaxDevices] = {};
    std::atomic<int32> deviceCount{0};
    bool cineWave = false;
    bool bytePacked = false;

    struct UsbFormatCache
    {
        double sampleRate = 0;
        bool oneChannel = false;
        int32 inputBits = 0;
        int32 outputBits = 0;
        int32 activeInputs = 0;
        int32 activeOutputs = 0;
    } usbCache;

    std::atomic<bool> directMode{true};

    // The block queue: a block's place is its number modulo 2; pending =
    // queued - consumed (0, 1 or 2). queued is written only by the master's
    // I/O thread, consumed only by the buffer-switch thread.
    std::atomic<int32> skipCounter{0};
    std::atomic<ASIOXThread*> thread{nullptr};
    std::atomic<uint32> consumed{0};
    std::atomic<uint32> queued{0};
    HalBufferHalf* queuedBlocks[2] = {nullptr, nullptr};

    // Threads whose join timed out (their host callback never returned):
    // each is joined and deleted by the host's thread once it has ended
    // (reapRetiredThreads) instead of being freed under its feet.
    std::vector<ASIOXThread*> retiredThreads;

    int32 pending() const
    {
        return static_cast<int32>(queued.load(std::memory_order_acquire) - consumed.load(std::memory_order_acquire));
    }
    HALAudioDevice* master() const
    {
        const int32 n = deviceCount.load(std::memory_order_acquire);
        return n > 0 ? devices[n - 1] : nullptr;
    }
    // Sends a message to the host when callbacks exist; 0 otherwise.
    int32 message(int32 selector, int32 value = 0) const
    {
        ASIOCallbacks* cb = callbacks.load(std::memory_order_acquire);
        return cb && cb->asioMessage ? cb->asioMessage(selector, value, nullptr, nullptr) : 0;
    }
};

AsioDriverState& driverState();
// Fills the time record for one block from the half's time stamps.
void fillAsioTime(AsioDriverState& state, ASIOTime& time, const HalBufferHalf& half);
