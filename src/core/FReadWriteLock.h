#pragma once
#include <atomic>

#include "core/FTypes.h"
#include "core/FWaitCondition.h"
#include "platform/threads/Threads.h"

// Many readers or one writer. Readers share the lock while no other thread
// writes; a writer waits until every read lock is gone. The writer may take
// the write lock again and read locks inside it. A reader that asks for the
// write lock while it holds a read lock waits for ever: release first.
// Pair every lock with its unlock on the same thread. Any thread may use it;
// it is not for the audio thread.
class FReadWriteLock
{
public:
    FReadWriteLock() = default;

    void lockRead();
    void unlockRead();
    void lockWrite();
    void unlockWrite();

    FReadWriteLock(const FReadWriteLock&) = delete;
    FReadWriteLock& operator=(const FReadWriteLock&) = delete;

private:
    bool isWriter() const;

    FWaitCondition readerWakeUp;
    FWaitCondition writerWakeUp;
    tw::platform::Mutex stateLock{tw::platform::LockKind::Recursive};
    uint64 writer = 0;  // meaningful while writeCount > 0
    std::atomic<int32> readers{0};
    std::atomic<int32> writeCount{0};
    std::atomic<int32> waitingReaders{0};
    std::atomic<int32> waitingWriters{0};
};
