#include "core/FLockFreeQueue.h"

#include <new>

FLockFreeQueue::FLockFreeQueue(int32 slotCount, Disposer valueDisposer) : disposer(valueDisposer)
{
    if (slotCount > 0) {
        buffer = new (std::nothrow) void*[std::size_t(slotCount)]();
        if (buffer)
            capacity = slotCount;
    }
}

FLockFreeQueue::~FLockFreeQueue()
{
    flush();
    if (ownsBuffer)
        delete[] buffer;
    buffer = nullptr;
    capacity = 0;
    writeIndex.store(0, std::memory_order_relaxed);
    readIndex.store(0, std::memory_order_relaxed);
}

bool FLockFreeQueue::push(void* value)
{
    if (capacity == 0)
        return false;
    const int32 index = writeIndex.load(std::memory_order_relaxed);
    const int32 next = following(index);
    if (next == readIndex.load(std::memory_order_acquire))
        return false;
    buffer[index] = value;
    writeIndex.store(next, std::memory_order_release);
    return true;
}

void* FLockFreeQueue::pop()
{
    const int32 index = readIndex.load(std::memory_order_relaxed);
    if (index == writeIndex.load(std::memory_order_acquire))
        return nullptr;
    void* value = buffer[index];
    readIndex.store(following(index), std::memory_order_release);
    return value;
}

void* FLockFreeQueue::peek() const
{
    // Not the slot regardless: on an empty ring the writer may be filling it
    // right now.
    const int32 index = readIndex.load(std::memory_order_relaxed);
    if (index == writeIndex.load(std::memory_order_acquire))
        return nullptr;
    return buffer[index];
}

void FLockFreeQueue::flush()
{
    while (void* value = pop()) {
        if (disposer)
            disposer(value);
    }
}
