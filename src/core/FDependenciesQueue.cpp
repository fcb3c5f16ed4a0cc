/*
 * Keeps deferred changes in a ring, where a position masked with the capacity less one gives the
 * slot. Taking or cancelling a change nulls its object, and trim() then moves head and tail past
 * such entries. Those nulled in the middle occupy their slots until an end reaches them or
 * append() compacts the ring.
 */
#include "core/FDependenciesQueue.h"

#include <new>

FDeferredQueue::FDeferredQueue(const FDeferredQueue& other)
    : capacity(other.capacity), head(other.head), tail(other.tail), live(other.live)
{
    if (capacity == 0)
        return;
    // Same capacity, same positions: the chains stay as they were.
    ring = std::make_unique<DeferedChange[]>(capacity);
    for (std::uint64_t position = head; position != tail; ++position)
        at(position) = other.at(position);
}

// The entry at position must already be stored with next set to kNone, since it becomes the end of
// the chain.
void FDeferredQueue::link(FQueuedChain& chain, std::uint64_t position)
{
    if (chain.isEmpty())
        chain.first = position;
    else
        at(chain.last).next = position;
    chain.last = position;
}

bool FDeferredQueue::first(DeferedChange& change)
{
    trim();
    if (head == tail)
        return false;
    change = at(head);
    return true;
}

bool FDeferredQueue::takeFirstOf(FQueuedChain& chain, DeferedChange& change)
{
    if (chain.isEmpty())
        return false;
    DeferedChange& taken = at(chain.first);
    change = taken;
    taken.object = nullptr;
    chain.first = change.next;
    if (chain.first == FQueuedChain::kNone)
        chain.last = FQueuedChain::kNone;
    --live;
    trim();
    return true;
}

void FDeferredQueue::cancel(FQueuedChain& chain)
{
    for (std::uint64_t position = chain.first; position != FQueuedChain::kNone; position = at(position).next) {
        at(position).object = nullptr;
        --live;
    }
    chain = FQueuedChain{};
    // Comes after the walk because it may free the ring the loop reads.
    trim();
}

void FDeferredQueue::trim()
{
    while (head != tail && !at(head).object)
        ++head;
    // No chain leads to a nulled entry any more, so the positions given back here can be handed
    // out again.
    while (head != tail && !at(tail - 1).object)
        --tail;
    if (head != tail)
        return;
    head = tail = 0;
    if (capacity > kKeptCapacity) {
        ring.reset();
        capacity = 0;
    }
}

bool FDeferredQueue::grow()
{
    // Doubling keeps the mask valid: position 20 sits in slot 4 of 16 and moves to slot 20 of 32.
    const std::uint64_t larger = capacity == 0 ? kMinCapacity : capacity * 2;
    // A failed allocation yields null and leaves the old ring and its changes untouched.
    std::unique_ptr<DeferedChange[]> grown(new (std::nothrow) DeferedChange[larger]);
    if (!grown)
        return false;
    // Positions stay; only where they sit in the ring changes.
    for (std::uint64_t position = head; position != tail; ++position)
        grown[position & (larger - 1)] = at(position);
    ring = std::move(grown);
    capacity = larger;
    return true;
}
