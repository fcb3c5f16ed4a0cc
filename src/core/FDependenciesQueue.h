#pragma once
#include <cstdint>
#include <memory>

#include "core/FTypes.h"

class CmObject;

// A queued change and the position of the same object's next one in the
// queue. A cancelled change stays where it was with a null object until the
// queue passes it.
struct DeferedChange
{
    CmObject* object = nullptr;
    int32 message = 0;
    std::uint64_t next = 0;
};

// Where one object's queued changes are: the first and last positions of the
// chain that links them in queue order. Kept in the object's record.
struct FQueuedChain
{
    static constexpr std::uint64_t kNone = ~std::uint64_t{0};
    std::uint64_t first = kNone;
    std::uint64_t last = kNone;

    bool isEmpty() const { return first == kNone; }
};

// The deferred changes, first in first out, in one ring that grows by
// doubling (its storage is kept between passes up to a bound, so changes cost
// no allocation). Each object's changes are chained, so that finding a
// duplicate, cancelling an object's changes or delivering them alone costs
// only as many steps as the object has changes queued. The object's chain is
// handed in by the caller, which keeps it in the object's record; operations
// that move every change take chainOf, which answers the chain of any queued
// object. Positions grow without end (64 bits); a position is a change's
// identity. Not locked: the registry's lock guards it.
class FDeferredQueue
{
public:
    FDeferredQueue() = default;
    FDeferredQueue(const FDeferredQueue& other);
    FDeferredQueue(FDeferredQueue&&) noexcept = default;
    FDeferredQueue& operator=(FDeferredQueue&&) noexcept = default;

    // Changes queued and not cancelled.
    std::uint64_t getCount() const { return live; }
    bool isEmpty() const { return live == 0; }
    // Changes the storage holds room for.
    std::uint64_t getCapacity() const { return capacity; }

    // Appends the change unless the object's chain holds the same message;
    // false when it was there already or there was no memory for it.
    template <typename ChainOf>
    bool append(FQueuedChain& chain, CmObject* object, int32 message, ChainOf chainOf);
    // The oldest change of all, left in the queue; false when there is none.
    // It is also the oldest of its object.
    bool first(DeferedChange& change);
    // Takes the object's oldest change off the queue; false when it has none.
    bool takeFirstOf(FQueuedChain& chain, DeferedChange& change);
    // Cancels every change of the object.
    void cancel(FQueuedChain& chain);

private:
    static constexpr std::uint64_t kMinCapacity = 16;
    // Storage beyond this is given back when the queue runs empty.
    static constexpr std::uint64_t kKeptCapacity = 4096;

    DeferedChange& at(std::uint64_t position) const { return ring[position & (capacity - 1)]; }
    void link(FQueuedChain& chain, std::uint64_t position);
    // Passes cancelled changes at either end, and resets an empty queue.
    void trim();
    template <typename ChainOf>
    bool makeRoom(ChainOf chainOf);
    bool grow();

    std::unique_ptr<DeferedChange[]> ring;
    std::uint64_t capacity = 0;  // a power of two, or 0
    std::uint64_t head = 0;      // position of the oldest change (maybe cancelled)
    std::uint64_t tail = 0;      // position of the next change appended
    std::uint64_t live = 0;
};

template <typename ChainOf>
bool FDeferredQueue::append(FQueuedChain& chain, CmObject* object, int32 message, ChainOf chainOf)
{
    for (std::uint64_t position = chain.first; position != FQueuedChain::kNone; position = at(position).next)
        if (at(position).message == message)
            return false;
    if (tail - head == capacity && !makeRoom(chainOf))
        return false;
    at(tail) = DeferedChange{object, message, FQueuedChain::kNone};
    link(chain, tail);
    ++tail;
    ++live;
    return true;
}

template <typename ChainOf>
bool FDeferredQueue::makeRoom(ChainOf chainOf)
{
    // Mostly cancelled changes: close the gaps instead of growing, so that
    // changes queued and cancelled between passes cannot grow it without end.
    if (capacity == 0 || live * 2 > capacity)
        return grow();
    for (std::uint64_t from = head; from != tail; ++from)
        if (CmObject* object = at(from).object)
            chainOf(object) = FQueuedChain{};
    std::uint64_t to = head;
    for (std::uint64_t from = head; from != tail; ++from) {
        DeferedChange change = at(from);
        if (!change.object)
            continue;
        change.next = FQueuedChain::kNone;
        at(to) = change;
        link(chainOf(change.object), to);
        ++to;
    }
    tail = to;
    return true;
}
