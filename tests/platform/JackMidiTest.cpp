// The MIDI layer against a real JACK server on its dummy driver: a second,
// raw JACK client sends messages at known frames and must be heard with its
// frames' host times; sends reach its input; clients joining and leaving
// change the set-up.
#include <gtest/gtest.h>
#include <jack/jack.h>

#include <atomic>
#include <memory>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/EnvironmentScope.h"
#include "platform/JackMidiSender.h"
#include "platform/JackRefusals.h"
#include "platform/JackTestServer.h"
#include "WaitFor.h"
#include "platform/WindowTestSupport.h"
#include "platform/midi/MidiSystem.h"
#include "platform/system/HostTime.h"
#include "platform/threads/Threads.h"

namespace tw::platform {
namespace {

using tw::test::JackMidiMessage;
using tw::test::JackMidiSender;

// Notes, a controller, pitch bend, clock and a system-exclusive message in two pieces.
const std::vector<JackMidiMessage> kMessages = {
    {10, {0x90, 0x3C, 0x64}}, {20, {0xB0, 0x07, 0x50}}, {30, {0xE0, 0x00, 0x40}},
    {40, {0xF8}},             {50, {0xF0, 0x7E, 0x7F, 0x09}}, {100, {0x01, 0xF7}},
};

struct Heard
{
    std::mutex lock;
    std::vector<std::pair<uint64, std::vector<uint8>>> packets;
    std::atomic<uint64> thread{0};

    static void read(const MidiPacketList* list, void* self, void*)
    {
        auto& heard = *static_cast<Heard*>(self);
        heard.thread.store(Thread::currentHandle());
        std::lock_guard<std::mutex> held(heard.lock);
        const MidiPacket* packet = list->packet;
        for (uint32 i = 0; i < list->numPackets; ++i, packet = midiPacketNext(packet)) {
            const uint8* bytes = reinterpret_cast<const uint8*>(packet) + kMidiPacketHeaderSize;
            heard.packets.emplace_back(uint64(packet->timeStamp), std::vector<uint8>(bytes, bytes + packet->length));
        }
    }

    size_t count()
    {
        std::lock_guard<std::mutex> held(lock);
        return packets.size();
    }
};

class JackMidiTest : public test::HeadlessWindowTest
{
protected:
    static void notified(int32, void* self) { static_cast<JackMidiTest*>(self)->notifications++; }

    // Pumps the event loop until the condition holds (or never will).
    template <class Condition>
    bool pumpUntil(Condition condition)
    {
        return tw::test::waitUntil([&] {
            pump();
            return condition();
        });
    }

    static const MidiEndpointEntry* named(const MidiEndpointLister& lister, MidiEndpointKind kind, const char* name)
    {
        for (const MidiEndpointEntry& entry : lister.list(kind))
            if (entry.name == name)
                return &entry;
        return nullptr;
    }

    // Starts the server as the default one for the real platform's MIDI;
    // why it cannot run here, or "".
    std::string useServer(tw::test::JackTestServer& server)
    {
        if (std::string why = server.start(); !why.empty())
            return why;
        server.makeDefault();
        environment.set("TONEWRIGHT_PLATFORM", nullptr);
        return {};
    }

    // Arms the sender until the input hears more than before: a cycle JACK
    // skips on a busy machine loses a note.
    static bool sendUntilHeard(JackMidiSender& from, Heard& heard)
    {
        const size_t before = heard.count();
        return tw::test::waitUntil([&] {
            if (heard.count() > before)
                return true;
            from.armed.store(true);
            return tw::test::waitUntil([&] { return heard.count() > before; }, std::chrono::milliseconds(200));
        });
    }

    EnvironmentScope environment;
    int notifications = 0;
};

TEST_F(JackMidiTest, MessagesArriveWithTheirFramesHostTimesAndSetUpChangesAreHeard)
{
    tw::test::JackTestServer server("tw-midi-test");
    if (const std::string why = useServer(server); !why.empty())
        GTEST_SKIP() << why;

    // The raw JACK client: sends kMessages once when armed, records what its input hears.
    JackMidiSender sender(kMessages);
    ASSERT_TRUE(sender.open(server, "tw-sender", JackMidiSender::kWithInput));

    MidiClientRef client = 0;
    MidiPortRef input = 0, output = 0;
    Heard heard;
    ASSERT_EQ(midiClientCreate("TW MIDI Test", &JackMidiTest::notified, this, &client), kMidiOk);
    ASSERT_EQ(midiInputPortCreate(client, "Input", &Heard::read, &heard, &input), kMidiOk);
    ASSERT_EQ(midiOutputPortCreate(client, "Output", &output), kMidiOk);

    MidiEndpointLister lister;
    const MidiEndpointEntry* source = named(lister, MidiEndpointKind::Source, "tw-sender:out");
    const MidiEndpointEntry* destination = named(lister, MidiEndpointKind::Destination, "tw-sender:in");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(destination, nullptr);
    EXPECT_EQ(source->uniqueId, midiUniqueIdForName("tw-sender:out"));
    // The entries go with the next rescan; the endpoints stay.
    const MidiEndpointRef sourceRef = source->endpoint, destinationRef = destination->endpoint;
    const uint64 droppedBefore = midiDroppedEventCount();
    ASSERT_EQ(midiPortConnectSource(input, sourceRef, nullptr), kMidiOk);
    EXPECT_EQ(jack_port_connected(sender.out), 1);

    // JACK's clock against host time, as the layer measures it.
    const uint64 before = currentHostTime();
    const jack_time_t jackNow = jack_get_time();
    const int64 offset = int64(before) - int64(jackNow) * 1000;

    sender.armed.store(true);
    tw::test::waitUntil([&] { return heard.count() >= kMessages.size(); });
    ASSERT_TRUE(sender.sent.load());
    {
        std::lock_guard<std::mutex> held(heard.lock);
        ASSERT_EQ(heard.packets.size(), kMessages.size());
        for (size_t i = 0; i < kMessages.size(); ++i) {
            EXPECT_EQ(heard.packets[i].second, kMessages[i].bytes) << "message " << i;
            const int64 expected = int64(sender.expectedUsecs[i]) * 1000 + offset;
            EXPECT_NEAR(double(int64(heard.packets[i].first) - expected), 0.0, 100000.0) << "message " << i;
        }
        // Frames 10 and 100 lie as far apart as JACK's own clock says.
        EXPECT_NEAR(double(heard.packets[5].first - heard.packets[0].first),
                    double(sender.expectedUsecs[5] - sender.expectedUsecs[0]) * 1000, 2000.0);
    }
    EXPECT_NE(heard.thread.load(), Thread::currentHandle());

    // Sending reaches the other client's input.
    alignas(4) uint8 storage[64];
    auto* list = reinterpret_cast<MidiPacketList*>(storage);
    const uint8 note[] = {0x91, 0x40, 0x20};
    midiPacketListAdd(list, sizeof storage, midiPacketListInit(list), 0, sizeof note, note);
    ASSERT_EQ(midiSend(output, destinationRef, list), kMidiOk);
    tw::test::waitUntil([&] { return sender.heardCount.load() != 0; });
    ASSERT_EQ(sender.heardCount.load(), 1);
    EXPECT_EQ(std::vector<uint8>(sender.heard[0], sender.heard[0] + sender.heardSize[0]),
              std::vector<uint8>(note, note + 3));

    // A client joining with a MIDI port, then leaving.
    pump();
    notifications = 0;
    JackMidiSender joiner;
    ASSERT_TRUE(joiner.open(server, "tw-joiner"));
    EXPECT_TRUE(pumpUntil([&] {
        lister.rescan();
        return notifications > 0 && named(lister, MidiEndpointKind::Source, "tw-joiner:out") != nullptr;
    }));
    notifications = 0;
    joiner.close();
    EXPECT_TRUE(pumpUntil([&] {
        lister.rescan();
        return notifications > 0 && named(lister, MidiEndpointKind::Source, "tw-joiner:out") == nullptr;
    }));

    EXPECT_EQ(midiPortDisconnectSource(input, sourceRef), kMidiOk);
    tw::test::waitUntil([&] { return jack_port_connected(sender.out) == 0; });
    EXPECT_EQ(jack_port_connected(sender.out), 0);
    EXPECT_EQ(midiClientDispose(client), kMidiOk);
    EXPECT_EQ(midiDroppedEventCount(), droppedBefore);
    sender.close();
}

// A loaded jackd refuses a request now and then. A source chosen while it
// refused the layer's client (and answered the short-lived client that lists
// its ports) is listened to once the client opens, which the look for the
// server does within a second. A link it refused from a source that is there
// is asked for again twice a second until it is taken, though nothing else
// changes on the server that would bring a new listing (a change just before
// may bring one or two). Neither leaves the source unconnected for the run.
TEST_F(JackMidiTest, ASourceIsJoinedThoughTheServerRefusedTheClientOrTheLinkForAMoment)
{
    for (const bool linkRefused : {false, true}) {
        SCOPED_TRACE(linkRefused ? "the link refused" : "the client refused");
        tw::test::JackTestServer server(linkRefused ? "tw-midi-link" : "tw-midi-refused");
        if (const std::string why = useServer(server); !why.empty())
            GTEST_SKIP() << why;
        JackMidiSender sender({{0, {0x90, 0x3C, 0x64}}});
        ASSERT_TRUE(sender.open(server, "tw-sender"));
        std::optional<tw::test::JackOpenRefusal> openRefusal;
        if (!linkRefused)
            openRefusal.emplace("TW MIDI Refused", 1);
        MidiClientRef client = 0;
        MidiPortRef input = 0;
        Heard heard;
        ASSERT_EQ(midiClientCreate("TW MIDI Refused", &JackMidiTest::notified, this, &client), kMidiOk);
        ASSERT_EQ(midiInputPortCreate(client, "Input", &Heard::read, &heard, &input), kMidiOk);
        if (openRefusal)
            ASSERT_EQ(openRefusal->refused(), 1);
        MidiEndpointLister lister;
        const MidiEndpointEntry* source = named(lister, MidiEndpointKind::Source, "tw-sender:out");
        ASSERT_NE(source, nullptr);
        const MidiEndpointRef sourceRef = source->endpoint;
        {
            std::optional<tw::test::JackConnectRefusal> linkRefusal;
            if (linkRefused)
                linkRefusal.emplace("tw-sender:out", 1000);
            EXPECT_EQ(midiPortConnectSource(input, sourceRef, nullptr), kMidiOk);
            if (linkRefusal) {
                ASSERT_EQ(linkRefusal->refused(), 1);
                ASSERT_TRUE(pumpUntil([&] { return linkRefusal->refused() >= 5; }))
                    << "the link refused was asked for again only " << linkRefusal->refused() - 1 << " times";
            }
        }
        EXPECT_TRUE(pumpUntil([&] { return jack_port_connected(sender.out) > 0; })) << "the source was not joined";
        EXPECT_TRUE(sendUntilHeard(sender, heard));
        EXPECT_EQ(midiPortDisconnectSource(input, sourceRef), kMidiOk);
        EXPECT_EQ(midiClientDispose(client), kMidiOk);
        sender.close();
    }
}

// A server that answers and refuses the layer's client (a loaded jackd, a
// name it cannot make unique) is asked again no faster than the look for a
// server, twice a second: the fifth open comes two seconds after the first
// at the soonest. Each ask costs a client that lists the ports and a thread.
TEST_F(JackMidiTest, AClientTheServerRefusesIsAskedForAgainAtMostTwiceASecond)
{
    tw::test::JackTestServer server("tw-midi-refusing");
    if (const std::string why = useServer(server); !why.empty())
        GTEST_SKIP() << why;
    tw::test::JackOpenRefusal refusal("TW MIDI Refusing", 1000);
    MidiClientRef client = 0;
    const auto first = std::chrono::steady_clock::now();
    ASSERT_EQ(midiClientCreate("TW MIDI Refusing", &JackMidiTest::notified, this, &client), kMidiOk);
    ASSERT_EQ(refusal.refused(), 1);
    ASSERT_TRUE(pumpUntil([&] { return refusal.refused() >= 5; })) << "asked again only " << refusal.refused() - 1
                                                                   << " times";
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - first);
    EXPECT_GE(took.count(), 2000) << "asked " << refusal.refused() << " times";
    EXPECT_EQ(midiClientDispose(client), kMidiOk);
}

TEST_F(JackMidiTest, AServerThatComesBackIsJoinedAndItsSourcesAreHeardAgain)
{
    tw::test::JackTestServer server("tw-midi-back");
    if (const std::string why = useServer(server); !why.empty())
        GTEST_SKIP() << why;

    const std::vector<JackMidiMessage> note = {{0, {0x90, 0x3C, 0x64}}};
    auto sender = std::make_unique<JackMidiSender>(note);
    ASSERT_TRUE(sender->open(server, "tw-sender"));
    MidiClientRef client = 0;
    MidiPortRef input = 0;
    Heard heard;
    ASSERT_EQ(midiClientCreate("TW MIDI Back", &JackMidiTest::notified, this, &client), kMidiOk);
    ASSERT_EQ(midiInputPortCreate(client, "Input", &Heard::read, &heard, &input), kMidiOk);
    MidiEndpointLister lister;
    const MidiEndpointEntry* source = named(lister, MidiEndpointKind::Source, "tw-sender:out");
    ASSERT_NE(source, nullptr);
    const MidiEndpointRef sourceRef = source->endpoint;
    ASSERT_EQ(midiPortConnectSource(input, sourceRef, nullptr), kMidiOk);
    ASSERT_TRUE(sendUntilHeard(*sender, heard));

    // The server goes: its ports leave the list.
    server.stop();
    ASSERT_TRUE(sender->awaitShutdown());
    sender->abandon();
    EXPECT_TRUE(pumpUntil([&] {
        lister.rescan();
        return named(lister, MidiEndpointKind::Source, "tw-sender:out") == nullptr;
    }));

    // It comes back with the same client: the layer finds it, and the
    // connection made before is heard again.
    ASSERT_EQ(server.start(), "");
    sender = std::make_unique<JackMidiSender>(note);
    ASSERT_TRUE(sender->open(server, "tw-sender"));
    EXPECT_TRUE(pumpUntil([&] {
        lister.rescan();
        return named(lister, MidiEndpointKind::Source, "tw-sender:out") != nullptr && jack_port_connected(sender->out);
    }));
    EXPECT_TRUE(sendUntilHeard(*sender, heard));
    EXPECT_EQ(midiPortDisconnectSource(input, sourceRef), kMidiOk);
    EXPECT_EQ(midiClientDispose(client), kMidiOk);
    sender->close();
}

}  // namespace
}  // namespace tw::platform
