#pragma once
#include <atomic>

#include "core/FLock.h"
#include "core/FTypes.h"

// Hands out heap blocks of one size and keeps up to maxKept given-back blocks
// for reuse, so a steady stream of same-sized objects (MIDI events) costs no
// heap calls once the pool has filled. take never answers null; an empty pool
// goes to the heap. Blocks beyond maxKept go back to the heap at once.
// Any thread: the lock is held only for a pointer swap, and an unlocked peek
// first may send a take to the heap, or let keptCount pass maxKept by a few,
// when other threads give back at that very moment.
class FFixedSizePool
{
public:
    FFixedSizePool(int32 maxKept, int32 blockSize);  // blockSize is raised to a pointer's size
    ~FFixedSizePool();
    FFixedSizePool(const FFixedSizePool&) = delete;
    FFixedSizePool& operator=(const FFixedSizePool&) = delete;

    void* take();
    void giveBack(void* block);  // null: nothing

    int32 getBlockSize() const { return blockSize; }
    int32 getKeptCount() const { return keptCount.load(std::memory_order_relaxed); }

private:
    void* newBlock() const;
    static void deleteBlock(void* block);

    int32 maxKept;
    int32 blockSize;
    // Atomic so that the unlocked peeks are well defined; every change is
    // made under the lock.
    std::atomic<int32> keptCount;
    std::atomic<void*> freeHead;  // each kept block's first word holds the next
    FLock lock;
};
