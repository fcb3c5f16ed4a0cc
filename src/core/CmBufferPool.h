#pragma once
#include "containers/CmArray.h"
#include "core/CmBuffer.h"
#include "core/FLock.h"

// Keeps the memory of finished buffers for reuse. takeStorage gives a buffer
// at least n bytes, reusing the first pooled memory that is large enough;
// giveBackStorage moves a buffer's memory into the pool. takeBuffer and
// giveBackBuffer do the same with whole CmBuffers and their references.
// Pooled memory is held until trim() or the pool's end, so trim when a burst
// of work is over. Any thread: every operation runs under the pool's lock.
class CmBufferPool
{
public:
    CmBufferPool();
    ~CmBufferPool();
    CmBufferPool(const CmBufferPool&) = delete;
    CmBufferPool& operator=(const CmBufferPool&) = delete;

    void takeStorage(CmBuffer& buffer, uint32 n);  // nothing for n = 0
    void giveBackStorage(CmBuffer& buffer);        // the buffer is left empty
    CmBuffer* takeBuffer(uint32 n);                // one reference for the caller
    void giveBackBuffer(CmBuffer* buffer);         // takes over the caller's reference
    void trim(int32 n);                            // keep at most n; nothing for n < 0

    int32 getCount() const;

private:
    // Takes the first pooled buffer of at least n bytes out of the array;
    // null when none. The caller holds the lock.
    CmBuffer* removeFitting(uint32 n);
    void keep(CmBuffer* buffer);

    CmArray buffers{0, 10};  // not owning: references are taken and released by hand
    mutable FLock lock;
};
