#pragma once
#include <atomic>

#include "core/FTypes.h"
#include "core/FTypesString.h"
#include "platform/threads/Threads.h"

// A thread whose body is the virtual run(). Subclass it, override run, then
// start() once; the body begins only after its priority level (0..5, default
// 2) has been applied. Levels 3..5 ask for real-time round-robin scheduling;
// where the system refuses, the thread runs at normal priority and the level
// stays recorded (getRequestedScheduling tells what was asked).
// The object outlives the thread: its owner makes run return (a flag of the
// subclass, or cancel()), joins, and only then deletes the object; deleting it
// does not end the thread. cancel() is cooperative: it never kills a thread
// that may hold a lock. start/join/cancel belong to the owner's thread;
// setPriority may be called from any thread.
class FThread
{
public:
    static constexpr int32 kDefaultPriority = 2;

    FThread();
    virtual ~FThread();

    // Stores the level; false when there is no thread yet (start applies it).
    // Levels outside 0..5 are stored but leave the scheduling unchanged.
    virtual bool setPriority(int32 level);
    virtual void stop();    // a hook for subclasses; nothing here
    virtual int32 run();    // the body; FThread's returns 0 at once
    virtual const char* getName() const;  // "" when there is no name

    void start();  // once; a failed creation is not reported
    // True when the thread has ended (at once when never started); false when
    // it has not ended within timeoutMs (-1: no limit).
    bool join(int32 timeoutMs);
    // Asks the body to end: sets isCancelRequested and calls stop(). The
    // owner joins again afterwards before deleting the object.
    void cancel();
    bool isCancelRequested() const { return cancelRequested.load(std::memory_order_acquire); }

    uint64 getHandle() const { return thread.getHandle(); }  // 0 before start
    static void sleep(int32 ms);  // negative: blocks for good

    int32 getPriority() const { return level.load(std::memory_order_acquire); }
    bool isStarted() const { return started; }
    void setName(const char* name);

    // What the scheduler was asked for and what it granted.
    tw::platform::Scheduling getRequestedScheduling() const { return thread.requested(); }
    tw::platform::Scheduling getAppliedScheduling() const { return thread.applied(); }
    // The scheduling a level stands for; levels outside 0..5 give the default.
    static tw::platform::Scheduling schedulingForLevel(int32 level);

    FThread(const FThread&) = delete;
    FThread& operator=(const FThread&) = delete;

private:
    static void entry(void* self);

    std::atomic<int32> level{kDefaultPriority};
    bool started = false;
    FTypes::String name;
    tw::platform::Thread thread;
    std::atomic<bool> cancelRequested{false};
};
