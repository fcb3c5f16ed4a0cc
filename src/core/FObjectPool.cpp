/*
 * Links unused objects into one list through their own first words, so free objects need no
 * separate bookkeeping. take pops the head and adds a block only when the list is empty; giveBack
 * pushes, so the object returned last is handed out first.
 */
#include "core/FObjectPool.h"

#include <algorithm>
#include <new>

namespace {

int32 roundedObjectSize(int32 size)
{
    constexpr int32 pointer = sizeof(void*);
    // With 8-byte pointers, 20 becomes (20 + 7) / 8 * 8 = 24, and 3 is first raised to 8.
    return (std::max(size, pointer) + pointer - 1) / pointer * pointer;
}

}  // namespace

FObjectPool::FObjectPool(int32 perBlock, int32 size)
    : objectsPerBlock(std::max(perBlock, 1)), objectSize(roundedObjectSize(size))
{
}

FObjectPool::~FObjectPool()
{
    for (int32 i = 0; i < blocks.getCount(); ++i)
        delete[] static_cast<uint8*>(blocks.at(i));
}

void* FObjectPool::take()
{
    FLock::Holder hold(lock);
    if (!freeHead && !addBlock())
        return nullptr;
    void* object = freeHead;
    freeHead = *static_cast<void**>(object);
    return object;
}

void FObjectPool::giveBack(void* object)
{
    if (!object)
        return;
    FLock::Holder hold(lock);
    *static_cast<void**>(object) = freeHead;
    freeHead = object;
}

int32 FObjectPool::getBlockCount() const
{
    FLock::Holder hold(lock);
    return blocks.getCount();
}

// Needs the lock held by take and an empty free list, because it overwrites freeHead.
bool FObjectPool::addBlock()
{
    const std::size_t bytes = static_cast<std::size_t>(objectsPerBlock) * static_cast<std::size_t>(objectSize);
    auto* block = new (std::nothrow) uint8[bytes];
    if (!block)
        return false;
    // The destructor frees only recorded blocks, so an unrecorded one is freed here.
    if (!blocks.add(block)) {
        delete[] block;
        return false;
    }
    // Chained in address order, so objects are handed out from the block's start.
    for (int32 i = 0; i < objectsPerBlock; ++i) {
        uint8* object = block + static_cast<std::size_t>(i) * objectSize;
        *reinterpret_cast<void**>(object) = i + 1 < objectsPerBlock ? object + objectSize : nullptr;
    }
    freeHead = block;
    return true;
}
