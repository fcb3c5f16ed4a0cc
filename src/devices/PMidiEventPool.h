#pragma once
#include <atomic>
#include <cstddef>

#include "core/FTypes.h"

// The block pool of the MIDI event objects. It is built on first use with
// kMaxKept blocks of one size (the largest pooled event class, from sizeof)
// in one slab, all of them free, so taking and giving back a block never
// calls the heap and never blocks: the free list is a lock-free stack of
// slab indices whose head carries a change counter against reuse races.
// When the slab is exhausted, take goes to the heap. A heap block given back
// is not freed there and then, since the giver may be a real-time thread: it
// joins a lock-free list of returned blocks that releaseReturnedBlocks frees
// (the MIDI thread calls it after each packet list, the main thread may).
// So at most kMaxKept blocks are kept for reuse. Any thread.
class PMidiEventPool
{
public:
    static constexpr int32 kMaxKept = 2000;

    // The pool, built on first use.
    static PMidiEventPool& instance();

    // A block of at least size bytes; a size above the block size comes
    // from the heap. Never null (the heap throws when it is exhausted).
    void* take(std::size_t size);
    void giveBack(void* block);  // null: nothing
    // Frees the heap blocks given back so far; the number freed. Not on a
    // real-time thread.
    int32 releaseReturnedBlocks();

    std::size_t getBlockSize() const { return blockSize; }
    int32 getKeptCount() const { return keptCount.load(std::memory_order_relaxed); }
    // Blocks taken from and given back to the heap since start.
    int64 getHeapTakes() const { return heapTakes.load(std::memory_order_relaxed); }
    int64 getHeapGiveBacks() const { return heapGiveBacks.load(std::memory_order_relaxed); }
    // Heap blocks given back and not yet freed.
    int32 getReturnedCount() const { return returnedCount.load(std::memory_order_relaxed); }
    bool isSlabBlock(const void* block) const;

    PMidiEventPool(const PMidiEventPool&) = delete;
    PMidiEventPool& operator=(const PMidiEventPool&) = delete;

private:
    PMidiEventPool();
    ~PMidiEventPool();

    static constexpr uint32 kNoBlock = 0xFFFFFFFFu;

    std::size_t blockSize;
    unsigned char* slab;
    // next index of each free slab block
    std::atomic<uint32>* nextFree;
    // low 32 bits: index of the first free block; high 32 bits: change counter
    std::atomic<uint64> head;
    std::atomic<int32> keptCount;
    std::atomic<int64> heapTakes;
    std::atomic<int64> heapGiveBacks;
    // Heap blocks given back, linked through their first word; pushed one by
    // one, taken all at once, so the list cannot suffer a reuse race.
    std::atomic<void*> returned{nullptr};
    std::atomic<int32> returnedCount{0};
};

// Memory for one pooled MIDI event object and its give-back.
void* allocateMidiEvent(std::size_t size);
void freeMidiEvent(void* block);
