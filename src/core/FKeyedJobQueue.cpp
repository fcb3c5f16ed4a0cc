#include "core/FKeyedJobQueue.h"

bool FKeyedJobQueue::pushBack(void* record, void* key)
{
    FLock::Holder hold(guard);
    if (!records.append(record))
        return false;
    if (!keys.append(key)) {
        records.removeLast();
        return false;
    }
    return true;
}

bool FKeyedJobQueue::pushFront(void* record, void* key)
{
    FLock::Holder hold(guard);
    if (!records.prepend(record))
        return false;
    if (!keys.prepend(key)) {
        records.removeFirst();
        return false;
    }
    return true;
}

void FKeyedJobQueue::popFront(void*& record, void*& key)
{
    FLock::Holder hold(guard);
    record = records.removeFirst();
    key = keys.removeFirst();
}

void FKeyedJobQueue::popBack(void*& record, void*& key)
{
    FLock::Holder hold(guard);
    record = records.removeLast();
    key = keys.removeLast();
}

int32 FKeyedJobQueue::indexOfKey(void* key) const
{
    if (!key)
        return -1;
    for (int32 i = 0; i < keys.getCount(); ++i)
        if (keys.at(i) == key)
            return i;
    return -1;
}

bool FKeyedJobQueue::containsKey(void* key)
{
    FLock::Holder hold(guard);
    return indexOfKey(key) >= 0;
}

bool FKeyedJobQueue::moveToFront(void* key)
{
    FLock::Holder hold(guard);
    const int32 index = indexOfKey(key);
    if (index < 0)
        return false;
    if (index == 0)
        return true;
    void* record = records.at(index);
    // Node for the front first: when memory is short nothing has moved.
    if (!records.prepend(record))
        return false;
    if (!keys.prepend(key)) {
        records.removeFirst();
        return false;
    }
    records.removeAt(index + 1);
    keys.removeAt(index + 1);
    return true;
}

bool FKeyedJobQueue::isEmpty()
{
    FLock::Holder hold(guard);
    return records.isEmpty();
}
