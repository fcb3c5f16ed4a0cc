#pragma once
#include "containers/CmTDLinkedList.h"
#include "core/FLock.h"

// The queue of a preferring worker: job records with a key each (a key may be
// null), kept in step in two lists, so that a key's job can be found and
// moved to the front. Keys are compared by address; the queue takes no
// references (its worker does). Every operation runs under the queue's
// recursive lock, which lock()/unlock() also hold across several calls. Any
// thread may call it.
class FKeyedJobQueue
{
public:
    FKeyedJobQueue() = default;

    bool pushBack(void* record, void* key);   // false only when memory is short
    bool pushFront(void* record, void* key);  // false only when memory is short
    // Take the record and its key from one end; both null when empty.
    void popFront(void*& record, void*& key);
    void popBack(void*& record, void*& key);
    bool containsKey(void* key);  // a null key is never found
    // Moves the key's record to the front: false when the key is not queued.
    bool moveToFront(void* key);
    bool isEmpty();

    void lock() { guard.lock(); }
    void unlock() { guard.unlock(); }

    FKeyedJobQueue(const FKeyedJobQueue&) = delete;
    FKeyedJobQueue& operator=(const FKeyedJobQueue&) = delete;

private:
    int32 indexOfKey(void* key) const;

    CmTDLinkedList<void*> records;
    CmTDLinkedList<void*> keys;
    FLock guard;
};
