#pragma once
#include <atomic>
#include <memory>

#include "core/FTypes.h"

namespace tw::platform {

// Threads, locks, wake-ups and counting semaphores of the operating system,
// in the few shapes the framework's threading classes are built from. Every
// timed wait measures on the monotonic clock, so changing the wall clock never
// lengthens or shortens one. Times are in milliseconds; a negative time-out
// waits without limit. Nothing here throws or allocates after construction.

enum class LockKind
{
    Plain,      // taking it twice on one thread deadlocks
    Recursive,  // the holder may take it again and releases it as often
};

// A mutex. Any thread may lock it; only the holder unlocks it.
class Mutex
{
public:
    explicit Mutex(LockKind kind);
    ~Mutex();
    void lock();
    void unlock();
    bool tryLock();  // true when taken without blocking

    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

private:
    friend class Condition;
    alignas(16) unsigned char storage[64];
};

// A condition variable; every call is made with its mutex held.
class Condition
{
public:
    Condition();
    ~Condition();
    void wait(Mutex& mutex);
    // False when the deadline, ms from the call, passed first. A spurious
    // wake-up answers true: callers re-test their predicate.
    bool waitUntilDeadline(Mutex& mutex, const struct Deadline& deadline);
    void signal();
    void broadcast();

    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

private:
    alignas(16) unsigned char storage[64];
};

// A point on the monotonic clock, fixed once so that repeated waits towards it
// (after spurious wake-ups) do not each start the full time again.
struct Deadline
{
    static Deadline afterMilliseconds(int32 ms);
    bool hasPassed() const;
    int64 seconds = 0;
    int64 nanoseconds = 0;
};

// A counting semaphore. wait and signal may be called from any thread.
class Semaphore
{
public:
    explicit Semaphore(int32 initialCount);
    ~Semaphore();
    bool isValid() const { return valid; }
    bool wait(int32 ms);  // true when a count was taken; false on time-out or error
    void signal();

    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

private:
    alignas(16) unsigned char storage[64];
    bool valid = false;
};

// Blocks the calling thread for ms milliseconds; 0 or less returns at once.
void sleepMilliseconds(int32 ms);

enum class SchedulingPolicy
{
    TimeSharing,  // the system's default policy; priority stands for a niceness step
    RoundRobin,   // real-time; needs a real-time priority allowance (RLIMIT_RTPRIO)
};

// What a thread asks of the scheduler. priority is the framework's level
// table value (15..48); the backend maps it onto the system's own ranges.
struct Scheduling
{
    SchedulingPolicy policy = SchedulingPolicy::TimeSharing;
    int32 priority = 31;
    bool operator==(const Scheduling&) const = default;
};

// One native thread. create() makes it wait at a start gate before its entry
// function runs, so its owner can apply a scheduling first and then open();
// a scheduling asked for before create() is applied by create().
// requested() is what was last asked; applied() what the system granted: a
// refused real-time request leaves the thread at normal time-sharing priority
// and applied() says so. Destroying an unjoined Thread detaches the native
// thread (one never opened ends without running its entry); whatever a
// running entry's context points to stays the owner's concern.
// All calls belong to the owner's thread, except requested()/applied().
class Thread
{
public:
    using Entry = void (*)(void* context);

    Thread();
    ~Thread();

    bool create(Entry entry, void* context);  // false when the system refused
    void open();                              // lets the entry run; once
    bool isCreated() const { return state != nullptr; }

    void setScheduling(const Scheduling& scheduling);
    Scheduling requested() const;
    Scheduling applied() const;  // read back from the system

    // True when the thread ended within ms (negative: no limit) and was joined.
    bool join(int32 ms);

    // An opaque handle of the thread, stable for its life; 0 before create.
    uint64 getHandle() const;
    static uint64 currentHandle();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Shared with the native thread, so a thread left running after its
    // owner gave up on it never touches freed memory of this object.
    struct State;

private:
    std::shared_ptr<State> state;
    Scheduling pending;  // a request made before create
    bool joined = false;
    bool opened = false;
};

}  // namespace tw::platform
