#pragma once
#include "core/FTypes.h"
#include "platform/threads/Threads.h"

// A meeting point for a fixed number of threads: each calls wait, and all of
// them continue once the last has arrived. It can be used again at once for
// the next round. Any thread may wait; a barrier of count 1 or less never
// blocks.
class FThreadBarrier
{
public:
    explicit FThreadBarrier(int32 count);

    void wait();

    FThreadBarrier(const FThreadBarrier&) = delete;
    FThreadBarrier& operator=(const FThreadBarrier&) = delete;

private:
    int32 count;
    int32 arrived = 0;
    // Tells a round's release from a spurious wake-up, and keeps a thread
    // that hurries into the next round from holding back the previous one.
    uint32 round = 0;
    tw::platform::Mutex mutex{tw::platform::LockKind::Plain};
    tw::platform::Condition condition;
};
