#pragma once
#include "core/FTypes.h"
#include "platform/threads/Threads.h"

// A counting semaphore: wait takes one count, blocking up to a time-out in
// milliseconds (negative: no limit; 0: only when one is free at once), and
// signal(n) adds n counts. A semaphore that could not be created (a negative
// initial count) is not valid: wait answers false at once and signal does
// nothing. Any thread may wait and signal; signal never blocks.
class FSemaphore
{
public:
    explicit FSemaphore(int32 initialCount = 0);

    bool isValid() const { return semaphore.isValid(); }
    bool wait(int32 ms);  // true when a count was taken; false on time-out or error
    void signal(int32 n = 1);

    FSemaphore(const FSemaphore&) = delete;
    FSemaphore& operator=(const FSemaphore&) = delete;

private:
    tw::platform::Semaphore semaphore;
};
