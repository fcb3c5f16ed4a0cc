/*
 * Senders claim positions by compare-and-swap on one counter, the consumer advances another, and a
 * position's low bits pick its cell. Release stores and acquire loads of the cell's sequence
 * publish the message, so the counters can be relaxed. In a ring of 8, cell 3 goes from 3 (free)
 * to 4 (filled) to 11 (free for the next lap).
 */
#include "app/ToneWrightMidiQueue.h"

ToneWrightMidiQueue::ToneWrightMidiQueue(uint32 capacity)
{
    uint64 size = 2;
    while (size < capacity)
        size <<= 1;
    cells = std::make_unique<Cell[]>(size);
    mask = size - 1;
    for (uint64 i = 0; i < size; ++i)
        cells[i].sequence.store(i, std::memory_order_relaxed);
}

bool ToneWrightMidiQueue::push(const Message& message)
{
    uint64 position = enqueuePosition.load(std::memory_order_relaxed);
    for (;;) {
        Cell& cell = cells[position & mask];
        const uint64 sequence = cell.sequence.load(std::memory_order_acquire);
        // Negative when the cell still belongs to the previous lap: in a full ring of 8, position
        // 8 finds sequence 1, lead -7.
        const auto lead = static_cast<int64>(sequence - position);
        if (lead == 0) {
            // The cell is free for this position: claim the position, then fill it.
            if (enqueuePosition.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                cell.message = message;
                cell.sequence.store(position + 1, std::memory_order_release);
                return true;
            }
        } else if (lead < 0) {
            return false;  // the consumer has not emptied this cell yet: full
        } else {
            position = enqueuePosition.load(std::memory_order_relaxed);
        }
    }
}

int32 ToneWrightMidiQueue::popMany(Message* out, int32 max)
{
    uint64 position = dequeuePosition.load(std::memory_order_relaxed);
    int32 taken = 0;
    for (; taken < max; ++taken, ++position) {
        Cell& cell = cells[position & mask];
        // Stops at the first unfilled cell even when later ones are filled, which keeps position
        // order.
        if (cell.sequence.load(std::memory_order_acquire) != position + 1)
            break;
        out[taken] = cell.message;
        // Only after the copy, since a sender may now overwrite the cell.
        cell.sequence.store(position + mask + 1, std::memory_order_release);
    }
    dequeuePosition.store(position, std::memory_order_relaxed);
    return taken;
}

int32 ToneWrightMidiQueue::size() const
{
    const uint64 in = enqueuePosition.load(std::memory_order_acquire);
    const uint64 out = dequeuePosition.load(std::memory_order_acquire);
    // The consumer may pass the older reading of in; 0 then replaces a wrapped difference.
    return in > out ? int32(in - out) : 0;
}
