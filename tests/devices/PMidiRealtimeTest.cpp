// The receive path of a channel message, from a new pooled event through
// the port walk to the receiver, must not touch the heap once warm. This
// program links the counting allocation functions of RealtimeTestKit; it is
// a program of its own so that no other test runs with them.
#include <gtest/gtest.h>

#include "devices/PMidiEvent.h"
#include "devices/PMidiEventPool.h"
#include "devices/PMidiInput.h"
#include "devices/PMidiOutput.h"
#include "devices/RealtimeTestKit.h"

using namespace realtimetest;

TEST(PMidiRealtime, ChannelMessageToReceiverAllocatesNothing)
{
    SummingReceiver receiver;
    PMidiOutput source(nullptr, "Source", "system");
    PMidiInput input(nullptr, "In", "midi", &receiver, 0);
    PMidiInput second(nullptr, "Monitor", "midi", &receiver, 1);
    ASSERT_TRUE(source.connect(&input));
    ASSERT_TRUE(source.connect(&second));

    // Warm-up: the pool and the walk's bookkeeping exist before the count.
    auto* warm = new PMidiEvent(0x90, 1, 1);
    source.sendEvent(warm);
    warm->release();
    PPort::collectRetiredConnections();
    const int64 heapTakes = PMidiEventPool::instance().getHeapTakes();

    startCountingAllocations();
    for (int i = 0; i < 5000; ++i) {
        static const int kinds[] = {0x90, 0x80, 0xB0, 0xE0, 0xC0, 0xD0, 0xA0};
        auto* event = new PMidiEvent(kinds[i % 7] | (i & 0x0F), i & 0x7F, (i >> 3) & 0x7F);
        event->setTime(0.001 * i);
        event->addFlags(PEvent::kFromDriver);
        source.sendEvent(event);
        event->release();
    }
    const long counted = stopCountingAllocations();

    EXPECT_EQ(counted, 0);
    EXPECT_EQ(PMidiEventPool::instance().getHeapTakes(), heapTakes);
    EXPECT_EQ(receiver.count, 2 * 5000 + 2);
    source.disconnectAll();
}

TEST(PMidiRealtime, CountingSeesAnAllocation)
{
    // The check above would be empty if the counting functions were not in use.
    startCountingAllocations();
    auto* event = new PEvent();  // ordinary heap
    EXPECT_EQ(stopCountingAllocations(), 1);
    event->release();
}
