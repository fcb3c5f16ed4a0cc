#pragma once
#include "platform/threads/Threads.h"

// A recursive lock guarding shared state: the thread that holds it may take it
// again and must unlock it as often as it locked it. Any thread may use it.
// Keep the audio thread off a lock other threads hold for long: it may take
// one only with tryLock, or where the holders keep it for a few instructions.
// FLock::Holder takes it for a scope: `FLock::Holder hold(lock);`.
class FLock
{
public:
    FLock() = default;

    void lock();
    void unlock();
    bool tryLock();  // true when taken without blocking

    class Holder
    {
    public:
        explicit Holder(FLock& lock) : held(lock) { held.lock(); }
        ~Holder() { held.unlock(); }
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;

    private:
        FLock& held;
    };

    FLock(const FLock&) = delete;
    FLock& operator=(const FLock&) = delete;

private:
    tw::platform::Mutex mutex{tw::platform::LockKind::Recursive};
};
