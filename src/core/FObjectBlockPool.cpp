/*
 * Creates the first block at construction and deletes the blocks without locking, so other threads
 * must have finished with the pool by then.
 */
#include "core/FObjectBlockPool.h"

#include <new>

FObjectBlockPool::FObjectBlockPool(uint16 size) : objectSize(size)
{
    // If either step fails, the pool starts with no blocks.
    auto* first = new (std::nothrow) FObjectBlock(size);
    if (first && !blocks.add(first))
        delete first;
}

FObjectBlockPool::~FObjectBlockPool()
{
    for (int32 i = 0; i < blocks.getCount(); ++i)
        delete blocks.at(i);
}

int32 FObjectBlockPool::getBlockCount() const
{
    FLock::Holder hold(lock);
    return blocks.getCount();
}

FObjectBlock* FObjectBlockPool::getBlock(int32 index) const
{
    FLock::Holder hold(lock);
    return blocks.at(index);
}
