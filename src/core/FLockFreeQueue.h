#pragma once
#include <atomic>

#include "core/FTypes.h"

// A fixed ring of pointers for exactly one writer thread (push) and one
// reader thread (pop, peek, flush), without a lock: the audio thread may be
// either side, since nothing allocates after construction. It holds at most
// capacity - 1 values (capacity 0 or 1 holds none); push answers false when
// full, pop null when empty, so null values are not queued. Values still
// queued when it is flushed or destroyed go to the disposer, in queue order.
// It never owns what the pointers point to otherwise.
class FLockFreeQueue
{
public:
    using Disposer = void (*)(void* value);

    FLockFreeQueue(int32 capacity, Disposer disposer = nullptr);
    virtual ~FLockFreeQueue();

    bool push(void* value);  // writer
    void* pop();             // reader; null when empty
    void* peek() const;      // reader; the next value without taking it, null when empty
    void flush();            // reader; pops until empty (or a null), disposing of each value

    int32 getCapacity() const { return capacity; }

    FLockFreeQueue(const FLockFreeQueue&) = delete;
    FLockFreeQueue& operator=(const FLockFreeQueue&) = delete;

private:
    int32 following(int32 index) const { return index + 1 == capacity ? 0 : index + 1; }

    void** buffer = nullptr;
    int32 capacity = 0;
    // Each index is written by one side only; the release store after the
    // slot access and the acquire load before it hand the slot over.
    std::atomic<int32> writeIndex{0};
    std::atomic<int32> readIndex{0};
    bool ownsBuffer = true;
    Disposer disposer;
};
