#include "core/FLockedPointerQueue.h"

bool FLockedPointerQueue::append(void* value)
{
    FLock::Holder hold(guard);
    const bool added = list.append(value);
    count.store(list.getCount(), std::memory_order_release);
    return added;
}

bool FLockedPointerQueue::prepend(void* value)
{
    FLock::Holder hold(guard);
    const bool added = list.prepend(value);
    count.store(list.getCount(), std::memory_order_release);
    return added;
}

void* FLockedPointerQueue::popFront()
{
    FLock::Holder hold(guard);
    void* value = list.removeFirst();
    count.store(list.getCount(), std::memory_order_release);
    return value;
}

void* FLockedPointerQueue::popBack()
{
    FLock::Holder hold(guard);
    void* value = list.removeLast();
    count.store(list.getCount(), std::memory_order_release);
    return value;
}
