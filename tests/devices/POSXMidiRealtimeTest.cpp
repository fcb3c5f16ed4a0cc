// The MIDI input socket's parser, from a packet list through pooled events
// and the port walk to the receiver, must not touch the heap for channel
// and real-time messages once warm. This program links the counting
// allocation functions of RealtimeTestKit; it is a program of its own so
// that no other test runs with them.
#include <gtest/gtest.h>

#include "devices/PMidiEvent.h"
#include "devices/PMidiEventPool.h"
#include "devices/PMidiInput.h"
#include "devices/POSXMidi.h"
#include "devices/RealtimeTestKit.h"

using namespace tw::platform;
using namespace realtimetest;

TEST(POSXMidiRealtime, PacketListToReceiverAllocatesNothing)
{
    SummingReceiver receiver;
    POSXMidiInSocket socket(nullptr, "1", 0, "Source");
    PMidiInput input(nullptr, "In", "midi", &receiver, 0);
    ASSERT_TRUE(input.connect(&socket));

    // Notes, controllers, pitch bend, program changes and clock, each in a
    // packet of its own, 64 packets to a list.
    alignas(4) static uint8 storage[64 * 16 + 16];
    auto* list = reinterpret_cast<MidiPacketList*>(storage);
    MidiPacket* packet = midiPacketListInit(list);
    for (int i = 0; i < 64; ++i) {
        static const uint8 kinds[] = {0x90, 0x80, 0xB0, 0xE0, 0xC0, 0xF8};
        const uint8 status = uint8(kinds[i % 6] | (kinds[i % 6] < 0xF0 ? (i & 0x0F) : 0));
        const uint8 bytes[3] = {status, uint8(i & 0x7F), 64};
        const size_t length = status >= 0xF8 ? 1 : (status & 0xF0) == 0xC0 ? 2 : 3;
        packet = midiPacketListAdd(list, sizeof storage, packet, 1000000 + uint64(i), length, bytes);
        ASSERT_NE(packet, nullptr);
    }
    socket.onPacketList(list);  // warm-up
    PPort::collectRetiredConnections();
    const int64 heapTakes = PMidiEventPool::instance().getHeapTakes();
    receiver.count = 0;

    startCountingAllocations();
    for (int i = 0; i < 200; ++i)
        socket.onPacketList(list);
    const long counted = stopCountingAllocations();

    EXPECT_EQ(counted, 0);
    EXPECT_EQ(PMidiEventPool::instance().getHeapTakes(), heapTakes);
    EXPECT_EQ(receiver.count, 200 * 64);
    EXPECT_EQ(socket.getErrors().total(), 0u);
    input.disconnectAll();
}
