#include "core/FReadWriteLock.h"

bool FReadWriteLock::isWriter() const
{
    return writeCount > 0 && writer == tw::platform::Thread::currentHandle();
}

void FReadWriteLock::lockRead()
{
    for (;;) {
        stateLock.lock();
        if (writeCount == 0 || isWriter())
            break;
        ++waitingReaders;
        stateLock.unlock();
        // A wake-up sent between the unlock and this wait is kept by the
        // condition, so it cannot be lost.
        readerWakeUp.wait();
        --waitingReaders;
    }
    ++readers;
    stateLock.unlock();
}

void FReadWriteLock::lockWrite()
{
    for (;;) {
        stateLock.lock();
        // While the write lock is held every read lock belongs to the writer,
        // so the writer may take it again even inside a read lock of its own.
        if (isWriter() || (readers == 0 && writeCount == 0))
            break;
        ++waitingWriters;
        stateLock.unlock();
        writerWakeUp.wait();
        --waitingWriters;
    }
    writer = tw::platform::Thread::currentHandle();
    ++writeCount;
    stateLock.unlock();
}

void FReadWriteLock::unlockRead()
{
    stateLock.lock();
    --readers;
    if (waitingWriters > 0)
        writerWakeUp.broadcast();
    stateLock.unlock();
}

void FReadWriteLock::unlockWrite()
{
    stateLock.lock();
    --writeCount;
    if (waitingWriters > 0)
        writerWakeUp.broadcast();
    if (waitingReaders > 0)
        readerWakeUp.broadcast();
    stateLock.unlock();
}
