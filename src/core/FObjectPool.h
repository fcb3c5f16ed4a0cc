#pragma once
#include "containers/CmTArray.h"
#include "core/FLock.h"
#include "core/FTypes.h"

// Carves objects of one size out of blocks of objectsPerBlock objects and
// hands them out and takes them back; blocks return to the heap only when the
// pool is destroyed, so give back every object before that. Sizes are
// rounded up to whole pointers, which keeps every object pointer-aligned.
// take answers null only when the heap refuses a new block.
// Any thread: every operation runs under the pool's lock.
class FObjectPool
{
public:
    FObjectPool(int32 objectsPerBlock, int32 objectSize);  // at least 1 object of a pointer's size
    ~FObjectPool();
    FObjectPool(const FObjectPool&) = delete;
    FObjectPool& operator=(const FObjectPool&) = delete;

    void* take();
    void giveBack(void* object);  // null: nothing

    int32 getObjectSize() const { return objectSize; }
    int32 getBlockCount() const;

private:
    bool addBlock();

    int32 objectsPerBlock;
    int32 objectSize;
    void* freeHead = nullptr;  // each free object's first word holds the next
    CmTArray<void*> blocks{0, 10};
    mutable FLock lock;
};
