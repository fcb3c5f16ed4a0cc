#pragma once
#include <atomic>

#include "core/FSemaphore.h"
#include "core/FThread.h"

struct AsioDriverState;
class HALAudioDevice;
struct HalBufferHalf;

// The driver's own real-time thread ("ASIOX") that calls the host's
// buffer-switch callback in queued mode: the master device's I/O call puts the
// block in a two-place queue and signals it once per block. After a start, and
// for about 256 blocks after each overload, the host is skipped; the first
// block it gets again comes with a resync message. When a block finds the
// previous one still pending, the thread raises itself one priority level so
// that it catches up, and steps back only after kCalmBlocks blocks without
// lag: a host that lags now and then changes the priority rarely, never per
// block. ASIOStart creates and starts it; ASIOStop asks it to quit
// (requestQuit) and joins it. The I/O thread may call wake and the overload
// handler; they signal, count and set flags only: nothing here allocates,
// blocks or changes a priority on the I/O thread.
class ASIOXThread : public FThread
{
public:
    static constexpr int32 kLevel = 4;         // round robin, priority 39
    static constexpr int32 kBoostedLevel = 5;  // after the host lagged two blocks
    static constexpr int32 kCalmBlocks = 256;  // blocks without lag before stepping back

    explicit ASIOXThread(AsioDriverState* state);
    ~ASIOXThread() override;

    int32 run() override;  // 'ASIO' when told to quit
    void requestQuit();

    void wake();            // I/O thread: one signal; notes a lag
    void handleOverload();  // I/O thread: after a dropped block

    bool isQuitRequested() const { return quit.load(std::memory_order_acquire); }
    bool isBoosted() const { return boosted.load(std::memory_order_acquire); }
    // How often the thread changed its own priority since it started.
    int32 getPriorityChanges() const { return priorityChanges.load(std::memory_order_acquire); }

private:
    // The buffer-switch thread's own priority step, after each wake-up.
    void followLag();

    AsioDriverState* state;
    FSemaphore semaphore{0};
    std::atomic<bool> quit{false};
    std::atomic<bool> lagging{false};  // set by the I/O thread, taken by this one
    bool skipped = false;              // the buffer-switch thread's own
    int32 calmBlocks = 0;              // the buffer-switch thread's own
    std::atomic<bool> boosted{false};
    std::atomic<int32> priorityChanges{0};
};

// Joins and deletes the retired buffer-switch threads that have ended. The
// host's thread.
void reapRetiredThreads(AsioDriverState& state);

// The I/O procedure's hand-over of a block: only the master device's call
// moves it on, to the host at once in direct mode or into the queue.
void deliverHalBuffer(AsioDriverState& state, HALAudioDevice* device, HalBufferHalf& half);
// Sets the input latency override of two paired devices from their time
// stamps about one second after start.
void measureInputLatency(AsioDriverState& state, HALAudioDevice* device);
// Calls the host's buffer-switch callback for one block.
void callHost(AsioDriverState& state, int32 index, bool directProcess);
