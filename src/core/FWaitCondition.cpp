#include "core/FWaitCondition.h"

void FWaitCondition::signal()
{
    mutex.lock();
    signalled = 1;
    condition.signal();
    mutex.unlock();
}

void FWaitCondition::broadcast()
{
    mutex.lock();
    // One more than the waiters: each of them leaves, and the extra count
    // stays for a thread that is about to wait; the last to leave clears it.
    signalled = waiters + 1;
    condition.broadcast();
    mutex.unlock();
}

void FWaitCondition::leave()
{
    --waiters;
    if (waiters == 0)
        signalled = 0;
    else
        --signalled;
}

void FWaitCondition::wait()
{
    mutex.lock();
    ++waiters;
    while (signalled == 0)
        condition.wait(mutex);
    leave();
    mutex.unlock();
}

bool FWaitCondition::waitTimeout(int32 ms)
{
    if (ms < 0) {
        wait();
        return true;
    }
    // One deadline for the whole wait: a spurious wake-up must not start the
    // full time again.
    const auto deadline = tw::platform::Deadline::afterMilliseconds(ms);
    mutex.lock();
    ++waiters;
    while (signalled == 0) {
        if (!condition.waitUntilDeadline(mutex, deadline) && signalled == 0) {
            --waiters;
            mutex.unlock();
            return false;
        }
    }
    leave();
    mutex.unlock();
    return true;
}

void FWaitCondition::reset()
{
    mutex.lock();
    signalled = 0;
    mutex.unlock();
}
