#include "core/FFixedSizePool.h"

#include <algorithm>

FFixedSizePool::FFixedSizePool(int32 maxKeptBlocks, int32 bytesPerBlock)
    : maxKept(maxKeptBlocks), blockSize(std::max<int32>(bytesPerBlock, sizeof(void*))), keptCount(0), freeHead(nullptr)
{
}

FFixedSizePool::~FFixedSizePool()
{
    void* block = freeHead.load(std::memory_order_relaxed);
    while (block && keptCount.load(std::memory_order_relaxed) > 0) {
        void* next = *static_cast<void**>(block);
        deleteBlock(block);
        block = next;
        keptCount.fetch_sub(1, std::memory_order_relaxed);
    }
}

void* FFixedSizePool::take()
{
    if (freeHead.load(std::memory_order_relaxed)) {
        FLock::Holder hold(lock);
        if (void* block = freeHead.load(std::memory_order_relaxed)) {
            freeHead.store(*static_cast<void**>(block), std::memory_order_relaxed);
            keptCount.fetch_sub(1, std::memory_order_relaxed);
            return block;
        }
    }
    return newBlock();
}

void FFixedSizePool::giveBack(void* block)
{
    if (!block)
        return;
    if (keptCount.load(std::memory_order_relaxed) < maxKept) {
        FLock::Holder hold(lock);
        *static_cast<void**>(block) = freeHead.load(std::memory_order_relaxed);
        freeHead.store(block, std::memory_order_relaxed);
        keptCount.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    deleteBlock(block);
}

void* FFixedSizePool::newBlock() const
{
    return new uint8[static_cast<std::size_t>(blockSize)];
}

void FFixedSizePool::deleteBlock(void* block)
{
    delete[] static_cast<uint8*>(block);
}
