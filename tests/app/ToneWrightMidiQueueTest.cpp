// The hand-over ring of the player's MIDI input: several senders, one
// consumer; nothing lost or reordered per sender, and a full ring refuses.
#include "app/ToneWrightMidiQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using Message = ToneWrightMidiQueue::Message;

TEST(ToneWrightMidiQueue, AFullRingRefusesAndTakesAgainOnceEmptied)
{
    ToneWrightMidiQueue queue(3);  // rounded up to 4
    EXPECT_EQ(queue.getCapacity(), 4u);
    // Each message carries its index in data1, so the loop after the pop can check first-in,
    // first-out order.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(queue.push({double(i), 0x90, uint8(i), 1}));
    EXPECT_FALSE(queue.push({9.0, 0x90, 9, 1}));
    EXPECT_EQ(queue.size(), 4);
    Message taken[8];
    // Asking for 8 with 4 queued returns 4; the assertion ends the test before unfilled entries of
    // taken are read.
    ASSERT_EQ(queue.popMany(taken, 8), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(taken[i].data1, i);
    Message message;
    EXPECT_EQ(queue.popMany(&message, 1), 0);
    EXPECT_TRUE(queue.push({5.0, 0x80, 5, 0}));
    ASSERT_EQ(queue.popMany(&message, 1), 1);
    EXPECT_EQ(message.time, 5.0);
    EXPECT_EQ(message.status, 0x80);
}

TEST(ToneWrightMidiQueue, ManySendersOneConsumerLoseNothingAndKeepEachSendersOrder)
{
    constexpr int kSenders = 4;
    constexpr int kEach = 20000;
    ToneWrightMidiQueue queue(256);
    std::atomic<int> refused{0};
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s)
        senders.emplace_back([&, s] {
            // i advances only on success, so a refused message is offered again before the next
            // one and the sender's order holds.
            for (int i = 0; i < kEach;) {
                // The sender's number in the status, its count in the time.
                if (queue.push({double(i), uint8(0x90 | s), uint8(i & 0x7F), 1}))
                    ++i;
                else
                    refused.fetch_add(1);
            }
        });
    int next[kSenders] = {};
    int received = 0;
    bool ordered = true;
    Message message;
    while (received < kSenders * kEach) {
        if (queue.popMany(&message, 1) == 0)
            continue;
        // Undoes the packing: 0x92 & 0x0F gives sender 2, always a valid index into next.
        const int sender = message.status & 0x0F;
        // Compares the time, not data1, which wraps after 127; one mismatch keeps ordered false to
        // the end.
        ordered = ordered && message.time == double(next[sender]);
        ++next[sender];
        ++received;
    }
    // The threads hold references to queue and refused, and destroying a joinable std::thread
    // terminates the program.
    for (std::thread& sender : senders)
        sender.join();
    EXPECT_TRUE(ordered);
    for (int count : next)
        EXPECT_EQ(count, kEach);
    // A message delivered twice would leave another one over here.
    EXPECT_EQ(queue.popMany(&message, 1), 0);
    EXPECT_EQ(queue.size(), 0);
}

}  // namespace
