/*
 * Hands out memory for MIDI event objects from one preallocated slab and turns to the heap for
 * requests the slab cannot serve. take pops a block index off the list that starts in head, and
 * giveBack pushes it back, telling by address alone whether a block came from the slab. Heap
 * blocks go to a second list, returned, where they wait for releaseReturnedBlocks. The counts are
 * updated after the lists and with relaxed order, so under concurrent use they can briefly differ
 * from what the lists hold.
 */
#include "devices/PMidiEventPool.h"

#include <algorithm>
#include <new>

#include "devices/PMidiEvent.h"
#include "devices/PSysexEvent.h"

namespace {

constexpr std::size_t kBlockAlign = alignof(std::max_align_t);

// Room for the largest pooled class, rounded up to the block alignment.
constexpr std::size_t pooledBlockSize()
{
    std::size_t size = std::max({sizeof(PMidiEvent), sizeof(PMidiString), sizeof(PSysexEvent), sizeof(PCrescendo)});
    // Block starts are multiples of this size, so the rounding keeps them all aligned: with an
    // alignment of 16, a largest class of 72 bytes gives (72 + 15) / 16 * 16 = 80.
    return (size + kBlockAlign - 1) / kBlockAlign * kBlockAlign;
}

constexpr uint64 kIndexMask = 0xFFFFFFFFull;
constexpr uint64 kCounterStep = 1ull << 32;

}  // namespace

PMidiEventPool& PMidiEventPool::instance()
{
    // Never destroyed: events released by other static destructors at exit
    // still find their pool.
    static PMidiEventPool* pool = new PMidiEventPool();
    return *pool;
}

PMidiEventPool::PMidiEventPool()
    : blockSize(pooledBlockSize()), slab(nullptr), nextFree(nullptr), head(kNoBlock), keptCount(0), heapTakes(0),
      heapGiveBacks(0)
{
    slab = static_cast<unsigned char*>(
        ::operator new(blockSize * static_cast<std::size_t>(kMaxKept), std::align_val_t(kBlockAlign)));
    nextFree = new std::atomic<uint32>[kMaxKept];
    // Chain every block into the free list, lowest index first.
    for (int32 i = 0; i < kMaxKept; ++i)
        nextFree[i].store(i + 1 < kMaxKept ? static_cast<uint32>(i + 1) : kNoBlock, std::memory_order_relaxed);
    head.store(0, std::memory_order_release);
    keptCount.store(kMaxKept, std::memory_order_release);
}

PMidiEventPool::~PMidiEventPool()
{
    ::operator delete(slab, std::align_val_t(kBlockAlign));
    delete[] nextFree;
}

bool PMidiEventPool::isSlabBlock(const void* block) const
{
    auto* bytes = static_cast<const unsigned char*>(block);
    return bytes >= slab && bytes < slab + blockSize * static_cast<std::size_t>(kMaxKept);
}

void* PMidiEventPool::take(std::size_t size)
{
    if (size <= blockSize) {
        uint64 current = head.load(std::memory_order_acquire);
        for (;;) {
            const uint32 index = static_cast<uint32>(current & kIndexMask);
            if (index == kNoBlock)
                break;
            // May read a stale link when another thread took this block
            // meanwhile; the change counter in the head then fails the swap.
            const uint32 following = nextFree[index].load(std::memory_order_relaxed);
            // Counter up by one in the high half, next index in the low half: the first take turns
            // counter 0, index 0 into counter 1, index 1. Taking the last free block puts kNoBlock
            // in the low half, which marks the list as empty.
            const uint64 replacement = ((current & ~kIndexMask) + kCounterStep) | following;
            if (head.compare_exchange_weak(current, replacement, std::memory_order_acq_rel,
                                           std::memory_order_acquire)) {
                keptCount.fetch_sub(1, std::memory_order_relaxed);
                return slab + static_cast<std::size_t>(index) * blockSize;
            }
        }
    }
    heapTakes.fetch_add(1, std::memory_order_relaxed);
    // Never smaller than a slab block, so giveBack has room to store its link in the first word.
    // The alignment must be the one releaseReturnedBlocks passes to delete.
    return ::operator new(std::max(size, blockSize), std::align_val_t(kBlockAlign));
}

void PMidiEventPool::giveBack(void* block)
{
    if (!block)
        return;
    if (!isSlabBlock(block)) {
        heapGiveBacks.fetch_add(1, std::memory_order_relaxed);
        void* head = returned.load(std::memory_order_relaxed);
        do {
            *static_cast<void**>(block) = head;
        } while (!returned.compare_exchange_weak(head, block, std::memory_order_release, std::memory_order_relaxed));
        returnedCount.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    const auto index =
        static_cast<uint32>(static_cast<std::size_t>(static_cast<unsigned char*>(block) - slab) / blockSize);
    uint64 current = head.load(std::memory_order_relaxed);
    uint64 replacement = 0;
    do {
        // The link must be in place before the swap publishes the block, and is written again
        // after a failed swap because current then holds a newer head.
        nextFree[index].store(static_cast<uint32>(current & kIndexMask), std::memory_order_relaxed);
        replacement = ((current & ~kIndexMask) + kCounterStep) | index;
    } while (!head.compare_exchange_weak(current, replacement, std::memory_order_acq_rel, std::memory_order_relaxed));
    keptCount.fetch_add(1, std::memory_order_relaxed);
}

int32 PMidiEventPool::releaseReturnedBlocks()
{
    if (!returned.load(std::memory_order_relaxed))
        return 0;
    // Detaches the whole list in one step; blocks given back from here on start a new list.
    void* block = returned.exchange(nullptr, std::memory_order_acquire);
    int32 freed = 0;
    while (block) {
        // The link lives in the block itself, so it is read before the delete.
        void* following = *static_cast<void**>(block);
        ::operator delete(block, std::align_val_t(kBlockAlign));
        block = following;
        ++freed;
    }
    returnedCount.fetch_sub(freed, std::memory_order_relaxed);
    return freed;
}

void* allocateMidiEvent(std::size_t size)
{
    return PMidiEventPool::instance().take(size);
}

void freeMidiEvent(void* block)
{
    PMidiEventPool::instance().giveBack(block);
}
