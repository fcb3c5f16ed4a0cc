#pragma once
#include "containers/CmTArray.h"
#include "core/FLock.h"
#include "core/FObjectBlock.h"
#include "core/FTypes.h"

// A pool of FObjectBlocks for objects of one size; it starts with one block
// and owns its blocks (the destructor deletes them). Taking objects from it is
// not built: nothing needs it yet. Any thread may create and destroy one.
class FObjectBlockPool
{
public:
    explicit FObjectBlockPool(uint16 objectSize);
    ~FObjectBlockPool();
    FObjectBlockPool(const FObjectBlockPool&) = delete;
    FObjectBlockPool& operator=(const FObjectBlockPool&) = delete;

    uint16 getObjectSize() const { return objectSize; }
    int32 getBlockCount() const;
    FObjectBlock* getBlock(int32 index) const;  // null outside 0 to count - 1

private:
    mutable FLock lock;
    uint16 objectSize;
    CmTArray<FObjectBlock*> blocks{0, 10};  // owned
};
