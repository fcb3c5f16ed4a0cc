#pragma once
#include <atomic>

#include "containers/CmTDLinkedList.h"
#include "core/FLock.h"

// A queue of raw pointers usable at both ends from any number of threads,
// behind a recursive lock (a thread that holds lock() may call the operations
// again). It neither owns nor counts what the pointers point to, and null is
// what a pop answers when empty, so null values are not queued. isEmpty is a
// lock-free hint for a poller, to be followed by a locked pop. Each append
// allocates a node: not for the audio thread. The owner drains the queue
// before it destroys it.
class FLockedPointerQueue
{
public:
    FLockedPointerQueue() = default;

    bool append(void* value);   // false only when memory is short
    bool prepend(void* value);  // false only when memory is short
    void* popFront();           // null when empty
    void* popBack();            // null when empty
    bool isEmpty() const { return count.load(std::memory_order_acquire) == 0; }

    // Holds the queue's lock across several operations.
    void lock() { guard.lock(); }
    void unlock() { guard.unlock(); }

    FLockedPointerQueue(const FLockedPointerQueue&) = delete;
    FLockedPointerQueue& operator=(const FLockedPointerQueue&) = delete;

private:
    CmTDLinkedList<void*> list;
    FLock guard;
    // The list's own count mirrored for isEmpty, which reads it without the lock.
    std::atomic<int32> count{0};
};
