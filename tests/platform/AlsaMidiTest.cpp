// The MIDI layer's ALSA sequencer backend, where a sequencer device exists:
// a note sent to the kernel's "Midi Through" port comes back from it, decoded
// with its status byte, and one stamped for later comes back no sooner.
// Machines without /dev/snd/seq (CI) skip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/EnvironmentScope.h"
#include "platform/WindowTestSupport.h"
#include "platform/midi/MidiSystem.h"
#include "platform/system/HostTime.h"
#include "WaitFor.h"

namespace tw::platform {
namespace {

struct Heard
{
    std::mutex lock;
    std::vector<std::vector<uint8>> packets;
    std::vector<uint64> arrivals;  // host time each packet reached us

    static void read(const MidiPacketList* list, void* self, void*)
    {
        auto& heard = *static_cast<Heard*>(self);
        std::lock_guard<std::mutex> held(heard.lock);
        const MidiPacket* packet = list->packet;
        for (uint32 i = 0; i < list->numPackets; ++i, packet = midiPacketNext(packet)) {
            const uint8* bytes = reinterpret_cast<const uint8*>(packet) + kMidiPacketHeaderSize;
            heard.packets.emplace_back(bytes, bytes + packet->length);
            heard.arrivals.push_back(currentHostTime());
        }
    }
    size_t count()
    {
        std::lock_guard<std::mutex> held(lock);
        return packets.size();
    }
};

class AlsaMidiTest : public test::HeadlessWindowTest
{
};

TEST_F(AlsaMidiTest, NoteSentThroughMidiThroughComesBack)
{
    if (access("/dev/snd/seq", R_OK | W_OK) != 0)
        GTEST_SKIP() << "no ALSA sequencer device (/dev/snd/seq) on this machine";
    EnvironmentScope environment;
    environment.set("TONEWRIGHT_PLATFORM", nullptr);
    MidiClientRef client = 0;
    MidiPortRef input = 0, output = 0;
    Heard heard;
    ASSERT_EQ(midiClientCreate("TW ALSA Test", nullptr, nullptr, &client), kMidiOk);
    ASSERT_EQ(midiInputPortCreate(client, "Input", &Heard::read, &heard, &input), kMidiOk);
    ASSERT_EQ(midiOutputPortCreate(client, "Output", &output), kMidiOk);
    MidiEndpointLister lister;
    MidiEndpointRef source = 0, destination = 0;
    for (const MidiEndpointEntry& entry : lister.list(MidiEndpointKind::Source))
        if (entry.name.rfind("Midi Through:", 0) == 0 && source == 0)
            source = entry.endpoint;
    for (const MidiEndpointEntry& entry : lister.list(MidiEndpointKind::Destination))
        if (entry.name.rfind("Midi Through:", 0) == 0 && destination == 0)
            destination = entry.endpoint;
    if (source == 0 || destination == 0) {
        midiClientDispose(client);
        GTEST_SKIP() << "the sequencer has no Midi Through port (snd-seq-dummy not loaded)";
    }
    ASSERT_EQ(midiPortConnectSource(input, source, nullptr), kMidiOk);
    alignas(4) uint8 storage[64];
    auto* list = reinterpret_cast<MidiPacketList*>(storage);
    // Running status on the way out; each message comes back with its own status byte.
    const uint8 notes[] = {0x90, 0x3C, 0x64, 0x3E, 0x64};
    midiPacketListAdd(list, sizeof storage, midiPacketListInit(list), 0, sizeof notes, notes);
    ASSERT_EQ(midiSend(output, destination, list), kMidiOk);
    tw::test::waitUntil([&] { return heard.count() >= 2; });
    {
        std::lock_guard<std::mutex> held(heard.lock);
        ASSERT_EQ(heard.packets.size(), 2u);
        EXPECT_EQ(heard.packets[0], (std::vector<uint8>{0x90, 0x3C, 0x64}));
        EXPECT_EQ(heard.packets[1], (std::vector<uint8>{0x90, 0x3E, 0x64}));
    }

    // A time stamp 300 ms ahead: the sequencer holds the note until then.
    const uint8 later[] = {0x80, 0x3C, 0x00};
    const uint64 sentAt = currentHostTime();
    midiPacketListAdd(list, sizeof storage, midiPacketListInit(list), sentAt + 300000000u, sizeof later, later);
    ASSERT_EQ(midiSend(output, destination, list), kMidiOk);
    tw::test::waitUntil([&] { return heard.count() >= 3; });
    {
        std::lock_guard<std::mutex> held(heard.lock);
        ASSERT_EQ(heard.packets.size(), 3u);
        EXPECT_EQ(heard.packets[2], (std::vector<uint8>(later, later + 3)));
        EXPECT_GE(heard.arrivals[2], sentAt + 280000000u) << "it went out at once";
    }
    EXPECT_EQ(midiClientDispose(client), kMidiOk);
}

}  // namespace
}  // namespace tw::platform
