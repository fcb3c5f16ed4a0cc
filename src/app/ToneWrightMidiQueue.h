#pragma once
#include <atomic>
#include <memory>

#include "core/FTypes.h"

// The hand-over of the player's MIDI input: a fixed ring of plain MIDI
// messages from any number of sending threads (the MIDI thread, the main
// thread for "Reset MIDI" and for the note-offs of a source that went away)
// to the one thread that drains it (the audio or render thread). Neither
// side allocates, frees or takes a lock after construction; a push that
// finds the ring full is refused and the sender counts it. The consumer may
// see a message pushed by a sender that is still writing only at its next
// pop: it never waits for one.
class ToneWrightMidiQueue
{
public:
    struct Message
    {
        double time = 0.0;  // host seconds; -1.0 goes before everything
        uint8 status = 0;   // the whole status byte, channel included
        uint8 data1 = 0;
        uint8 data2 = 0;
    };

    // capacity is rounded up to a power of two (at least 2).
    explicit ToneWrightMidiQueue(uint32 capacity);
    ToneWrightMidiQueue(const ToneWrightMidiQueue&) = delete;
    ToneWrightMidiQueue& operator=(const ToneWrightMidiQueue&) = delete;

    // Any thread; false when the ring is full.
    bool push(const Message& message);
    // The consumer: up to max messages in order into out; the number taken
    // (a message a sender is still writing waits for the next call).
    int32 popMany(Message* out, int32 max);
    // Messages pushed and not yet popped; exact only while nobody pushes.
    int32 size() const;
    uint32 getCapacity() const { return uint32(mask + 1); }

private:
    // Each cell's sequence says whose turn it is: equal to a sender's
    // position, the cell is free for it; one past the consumer's position,
    // the cell holds that position's message.
    struct alignas(32) Cell
    {
        std::atomic<uint64> sequence{0};
        Message message;
    };

    std::unique_ptr<Cell[]> cells;
    uint64 mask = 0;
    alignas(64) std::atomic<uint64> enqueuePosition{0};
    alignas(64) std::atomic<uint64> dequeuePosition{0};
};
