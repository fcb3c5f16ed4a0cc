#pragma once
#include "core/FTypes.h"
#include "platform/threads/Threads.h"

// A wake-up event with a memory: a signal given while nobody waits is kept,
// and the next wait returns at once and consumes it. signal wakes one waiter,
// broadcast every thread waiting at that moment; reset forgets a kept signal.
// That memory is what lets a caller drop its own lock before waiting without
// losing a wake-up sent in between. Any thread may call every operation.
class FWaitCondition
{
public:
    FWaitCondition() = default;

    void signal();
    void broadcast();
    void wait();
    // True when signalled, false after ms milliseconds without a signal
    // (-1: no limit, as wait). A time-out leaves the kept signal untouched.
    bool waitTimeout(int32 ms);
    void reset();

    FWaitCondition(const FWaitCondition&) = delete;
    FWaitCondition& operator=(const FWaitCondition&) = delete;

private:
    void leave();  // with the mutex held, after a signalled wait

    tw::platform::Mutex mutex{tw::platform::LockKind::Plain};
    tw::platform::Condition condition;
    int32 signalled = 0;
    int32 waiters = 0;
};
