// The MIDI layer over its virtual backend: packet lists, unique IDs, the
// endpoint lister, set-up notifications on the main thread, source
// connections and delivery (on the injecting thread and on the MIDI thread),
// captured sends, and disconnection while a read call is in flight.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/EnvironmentScope.h"
#include "platform/WindowTestSupport.h"
#include "platform/midi/MidiSystem.h"
#include "platform/threads/Threads.h"

namespace tw::platform {
namespace {

struct Received
{
    uint64 time;
    std::vector<uint8> bytes;
    void* portRefCon;
    void* sourceRefCon;
    uint64 thread;
};

// What one input port hears; read procedures run on other threads.
struct Listener
{
    std::mutex lock;
    std::vector<Received> packets;
    std::atomic<int> lists{0};

    static void read(const MidiPacketList* list, void* portRefCon, void* sourceRefCon)
    {
        auto& self = *static_cast<Listener*>(portRefCon);
        std::lock_guard<std::mutex> held(self.lock);
        const MidiPacket* packet = list->packet;
        for (uint32 i = 0; i < list->numPackets; ++i, packet = midiPacketNext(packet)) {
            const uint8* bytes = reinterpret_cast<const uint8*>(packet) + kMidiPacketHeaderSize;
            self.packets.push_back({packet->timeStamp, std::vector<uint8>(bytes, bytes + packet->length), portRefCon,
                                    sourceRefCon, Thread::currentHandle()});
        }
        self.lists.fetch_add(1);
    }

    std::vector<Received> take()
    {
        std::lock_guard<std::mutex> held(lock);
        return std::exchange(packets, {});
    }
};

class MidiSystemTest : public test::HeadlessWindowTest
{
protected:
    void SetUp() override
    {
        environment.set("TONEWRIGHT_PLATFORM", "headless");
        HeadlessWindowTest::SetUp();
        VirtualMidi::removeAll();
        ASSERT_EQ(midiClientCreate("MIDI Test", &MidiSystemTest::notified, this, &client), kMidiOk);
        ASSERT_EQ(midiInputPortCreate(client, "Input", &Listener::read, &listener, &input), kMidiOk);
        ASSERT_EQ(midiOutputPortCreate(client, "Output", &output), kMidiOk);
        pump();
        notifications = 0;
    }

    void TearDown() override
    {
        EXPECT_EQ(midiClientDispose(client), kMidiOk);
        VirtualMidi::removeAll();
        pump();
        HeadlessWindowTest::TearDown();
    }

    static void notified(int32 message, void* self)
    {
        auto& test = *static_cast<MidiSystemTest*>(self);
        EXPECT_EQ(message, kMidiMsgSetupChanged);
        test.notifications++;
        test.notifiedThread = Thread::currentHandle();
    }

    static const MidiEndpointEntry* findEntry(const MidiEndpointLister& lister, MidiEndpointKind kind,
                                              MidiEndpointRef ref)
    {
        for (const MidiEndpointEntry& entry : lister.list(kind))
            if (entry.endpoint == ref)
                return &entry;
        return nullptr;
    }

    EnvironmentScope environment;
    MidiClientRef client = 0;
    MidiPortRef input = 0, output = 0;
    Listener listener;
    int notifications = 0;
    uint64 notifiedThread = 0;
};

// --- Packet lists ---

TEST(MidiPacketListTest, PacketsFollowEachOtherOnFourByteBoundaries)
{
    alignas(8) uint8 storage[512] = {};
    auto* list = reinterpret_cast<MidiPacketList*>(storage);
    MidiPacket* packet = midiPacketListInit(list);
    const uint8 note[] = {0x90, 0x3C, 0x64};
    const uint8 clock[] = {0xF8};
    packet = midiPacketListAdd(list, sizeof storage, packet, 1000, sizeof note, note);
    ASSERT_NE(packet, nullptr);
    packet = midiPacketListAdd(list, sizeof storage, packet, 2000, sizeof clock, clock);
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(list->numPackets, 2u);
    // Count, then time (8) and length (2) and 3 bytes, rounded up to 16.
    EXPECT_EQ(reinterpret_cast<uint8*>(packet) - storage, 4 + 16);
    const MidiPacket* first = list->packet;
    EXPECT_EQ(uint64(first->timeStamp), 1000u);
    EXPECT_EQ(first->length, 3);
    EXPECT_EQ(midiPacketNext(first), packet);
    EXPECT_EQ(uint64(packet->timeStamp), 2000u);
    EXPECT_EQ(packet->data[0], 0xF8);
}

TEST(MidiPacketListTest, SmallestListHoldsOnePacketOf256Bytes)
{
    MidiPacketList list;
    std::vector<uint8> bytes(259, 0x42);
    EXPECT_EQ(midiPacketListAdd(&list, sizeof list, midiPacketListInit(&list), 0, 259, bytes.data()), nullptr);
    EXPECT_EQ(list.numPackets, 0u);
    MidiPacket* packet = midiPacketListAdd(&list, sizeof list, midiPacketListInit(&list), 0, 256, bytes.data());
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(midiPacketListAdd(&list, sizeof list, packet, 0, 1, bytes.data()), nullptr);
    EXPECT_EQ(list.numPackets, 1u);
}

TEST(MidiPacketListTest, RefusesOverlongAndMissingBytes)
{
    std::vector<uint32> storage(70000 / 4);
    auto* list = reinterpret_cast<MidiPacketList*>(storage.data());
    std::vector<uint8> bytes(kMidiPacketMaxLength + 1, 0);
    EXPECT_EQ(midiPacketListAdd(list, storage.size() * 4, midiPacketListInit(list), 0, bytes.size(), bytes.data()),
              nullptr);
    EXPECT_EQ(midiPacketListAdd(list, storage.size() * 4, midiPacketListInit(list), 0, 3, nullptr), nullptr);
    EXPECT_NE(midiPacketListAdd(list, storage.size() * 4, midiPacketListInit(list), 0, 0, nullptr), nullptr);
}

// --- Unique IDs ---

TEST(MidiUniqueIdTest, PositiveAndFixedForAName)
{
    // The application stores these values: they must never change.
    const char* names[] = {"", "a", "system:midi_capture_1", "a2j:Midi Through [14] (capture): Midi Through Port-0",
                           "virtual:Keys", "virtual:Keys "};
    std::vector<int32> ids;
    for (const char* name : names) {
        const int32 id = midiUniqueIdForName(name);
        EXPECT_GT(id, 0) << name;
        ids.push_back(id);
    }
    for (size_t i = 0; i < ids.size(); ++i)
        for (size_t j = i + 1; j < ids.size(); ++j)
            EXPECT_NE(ids[i], ids[j]) << names[i] << " / " << names[j];
    EXPECT_EQ(midiUniqueIdForName("virtual:Keys"), 0x59ad367e);
    EXPECT_EQ(midiUniqueIdForName("system:midi_capture_1"), 0x39122dae);
}

// --- Endpoints and notifications ---

TEST_F(MidiSystemTest, ListerShowsVirtualEndpointsInOrderWithTheirIds)
{
    const MidiEndpointRef keys = VirtualMidi::addSource("Keys");
    const MidiEndpointRef pads = VirtualMidi::addSource("Pads");
    const MidiEndpointRef synth = VirtualMidi::addDestination("Synth");
    ASSERT_NE(keys, 0u);
    EXPECT_EQ(VirtualMidi::addSource("Keys"), 0u) << "a second source of one name";
    MidiEndpointLister lister;
    const auto& sources = lister.list(MidiEndpointKind::Source);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].endpoint, keys);
    EXPECT_EQ(sources[0].name, "Keys");
    EXPECT_EQ(sources[0].uniqueId, midiUniqueIdForName("virtual:Keys"));
    EXPECT_EQ(sources[1].endpoint, pads);
    const auto& destinations = lister.list(MidiEndpointKind::Destination);
    ASSERT_EQ(destinations.size(), 1u);
    EXPECT_EQ(destinations[0].endpoint, synth);
    EXPECT_EQ(destinations[0].name, "Synth");
}

TEST_F(MidiSystemTest, ChangesReachTheClientOnTheMainThreadOnceCoalesced)
{
    std::thread other([] {
        VirtualMidi::addSource("Keys");
        VirtualMidi::addDestination("Synth");
    });
    other.join();
    EXPECT_EQ(notifications, 0) << "nothing before the main thread runs its event loop";
    pump();
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(notifiedThread, Thread::currentHandle());
    pump();
    EXPECT_EQ(notifications, 1);
}

TEST_F(MidiSystemTest, NotificationsSurviveAResetOfTheWindowLayer)
{
    HeadlessWindowing::reset();
    MidiClientRef second = 0;
    int heard = 0;
    ASSERT_EQ(midiClientCreate("Second", [](int32, void* count) { ++*static_cast<int*>(count); }, &heard, &second),
              kMidiOk);
    VirtualMidi::addSource("Keys");
    pump();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(midiClientDispose(second), kMidiOk);
}

TEST_F(MidiSystemTest, RenameKeepsEndpointAndUniqueId)
{
    const MidiEndpointRef keys = VirtualMidi::addSource("Keys");
    MidiEndpointLister lister;
    const int32 id = findEntry(lister, MidiEndpointKind::Source, keys)->uniqueId;
    ASSERT_EQ(midiPortConnectSource(input, keys, nullptr), kMidiOk);
    pump();
    notifications = 0;

    ASSERT_TRUE(VirtualMidi::rename(keys, "Stage Keys"));
    pump();
    EXPECT_EQ(notifications, 1);
    lister.rescan();
    const MidiEndpointEntry* entry = findEntry(lister, MidiEndpointKind::Source, keys);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "Stage Keys");
    EXPECT_EQ(entry->uniqueId, id);
    // The connection stays.
    ASSERT_TRUE(VirtualMidi::inject(keys, 5, {0xF8}));
    EXPECT_EQ(listener.take().size(), 1u);
}

TEST_F(MidiSystemTest, RemovedSourceIsDisconnectedAndLeavesTheList)
{
    const MidiEndpointRef keys = VirtualMidi::addSource("Keys");
    ASSERT_EQ(midiPortConnectSource(input, keys, nullptr), kMidiOk);
    pump();
    notifications = 0;
    ASSERT_TRUE(VirtualMidi::remove(keys));
    pump();
    EXPECT_EQ(notifications, 1);
    MidiEndpointLister lister;
    EXPECT_EQ(findEntry(lister, MidiEndpointKind::Source, keys), nullptr);
    EXPECT_FALSE(VirtualMidi::inject(keys, 5, {0xF8}));
    EXPECT_EQ(midiPortDisconnectSource(input, keys), kMidiNoConnection);
    EXPECT_EQ(midiPortConnectSource(input, keys, nullptr), kMidiUnknownEndpoint);
    // Back under its old name it is the same endpoint with the same unique ID.
    const MidiEndpointRef again = VirtualMidi::addSource("Keys");
    EXPECT_EQ(again, keys);
    lister.rescan();
    EXPECT_EQ(findEntry(lister, MidiEndpointKind::Source, again)->uniqueId, midiUniqueIdForName("virtual:Keys"));
}

// --- Delivery ---

TEST_F(MidiSystemTest, InjectedBytesReachConnectedPortsOnTheCallingThread)
{
    const MidiEndpointRef keys = VirtualMidi::addSource("Keys");
    int sourceTag = 0;
    ASSERT_TRUE(VirtualMidi::inject(keys, 10, {0x90, 0x3C, 0x64}));
    EXPECT_TRUE(listener.take().empty()) << "not connected yet";

    ASSERT_EQ(midiPortConnectSource(input, keys, &sourceTag), kMidiOk);
    ASSERT_TRUE(VirtualMidi::inject(keys, 1234567, {0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00}));
    std::vector<Received> got = listener.take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].time, 1234567u);
    EXPECT_EQ(got[0].bytes, (std::vector<uint8>{0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00}));
    EXPECT_EQ(got[0].portRefCon, &listener);
    EXPECT_EQ(got[0].sourceRefCon, &sourceTag);
    EXPECT_EQ(got[0].thread, Thread::currentHandle());

    // Connecting again only replaces the source's refCon.
    int otherTag = 0;
    ASSERT_EQ(midiPortConnectSource(input, keys, &otherTag), kMidiOk);
    ASSERT_TRUE(VirtualMidi::inject(keys, 1, {0xF8}));
    got = listener.take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].sourceRefCon, &otherTag);

    ASSERT_EQ(midiPortDisconnectSource(input, keys), kMidiOk);
    ASSERT_TRUE(VirtualMidi::inject(keys, 1, {0xF8}));
    EXPECT_TRUE(listener.take().empty());
}

TEST_F(MidiSystemTest, TwoPortsOnOneSourceBothHearIt)
{
    const MidiEndpointRef keys = VirtualMidi::addSource("Keys");
    Listener second;
    MidiPortRef secondPort = 0;
    ASSERT_EQ(midiInputPortCreate(client, "Second", &Listener::read, &second, &secondPort), kMidiOk);
    ASSERT_EQ(midiPortConnectSource(input, keys, nullptr), kMidiOk);
    ASSERT_EQ(midiPortConnectSource(secondPort, keys, nullptr), kMidiOk);
    ASSERT_TRUE(VirtualMidi::inject(keys, 7, {0xC0, 0x05}, MidiDelivery::MidiThread));
    VirtualMidi::waitForMidiThread();
    EXPECT_EQ(listener.take().size(), 1u);
    EXPECT_EQ(second.take().size(), 1u);
    ASSERT_EQ(midiPortDispose(secondPort), kMidiOk);
    ASSERT_TRUE(VirtualMidi::inject(keys, 7, {0xC0, 0x06}));
    EXPECT_EQ(listener.take().size(), 1u);
    EXPECT_TRUE(second.take().empty());
}

TEST_F(MidiSystemTest, MidiThreadDeliversInOrderWithTimes)
{
    const MidiEndpointRef keys = VirtualMidi::addSource("Keys");
    ASSERT_EQ(midiPortConnectSource(input, keys, nullptr), kMidiOk);
    for (uint8 i = 0; i < 100; ++i)
        ASSERT_TRUE(VirtualMidi::inject(keys, 1000u + i, {0xB0, 0x07, i}, MidiDelivery::MidiThread));
    VirtualMidi::waitForMidiThread();
    const std::vector<Received> got = listener.take();
    ASSERT_EQ(got.size(), 100u);
    for (uint8 i = 0; i < 100; ++i) {
        EXPECT_EQ(got[i].time, 1000u + i);
        EXPECT_EQ(got[i].bytes, (std::vector<uint8>{0xB0, 0x07, i}));
        EXPECT_NE(got[i].thread, Thread::currentHandle());
    }
}

TEST_F(MidiSystemTest, LongSystemExclusiveComesInPacketSizedPieces)
{
    const MidiEndpointRef keys = VirtualMidi::addSource("Keys");
    ASSERT_EQ(midiPortConnectSource(input, keys, nullptr), kMidiOk);
    std::vector<uint8> sysex(70000, 0x11);
    sysex.front() = 0xF0;
    sysex.back() = 0xF7;
    for (MidiDelivery delivery : {MidiDelivery::CallingThread, MidiDelivery::MidiThread}) {
        ASSERT_TRUE(VirtualMidi::inject(keys, 99, sysex, delivery));
        VirtualMidi::waitForMidiThread();
        const std::vector<Received> got = listener.take();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].bytes.size(), kMidiPacketMaxLength);
        EXPECT_EQ(got[1].bytes.size(), 70000 - kMidiPacketMaxLength);
        EXPECT_EQ(got[0].bytes.front(), 0xF0);
        EXPECT_EQ(got[1].bytes.back(), 0xF7);
        EXPECT_EQ(got[1].time, 99u);
    }
}

TEST_F(MidiSystemTest, InjectedListKeepsItsPackets)
{
    const MidiEndpointRef keys = VirtualMidi::addSource("Keys");
    ASSERT_EQ(midiPortConnectSource(input, keys, nullptr), kMidiOk);
    alignas(4) uint8 storage[256];
    auto* list = reinterpret_cast<MidiPacketList*>(storage);
    MidiPacket* packet = midiPacketListInit(list);
    const uint8 first[] = {0xF0, 0x7E};
    const uint8 second[] = {0x7F, 0xF7};
    packet = midiPacketListAdd(list, sizeof storage, packet, 50, 2, first);
    packet = midiPacketListAdd(list, sizeof storage, packet, 60, 2, second);
    ASSERT_NE(packet, nullptr);
    for (MidiDelivery delivery : {MidiDelivery::CallingThread, MidiDelivery::MidiThread}) {
        ASSERT_TRUE(VirtualMidi::injectList(keys, list, delivery));
        VirtualMidi::waitForMidiThread();
        const std::vector<Received> got = listener.take();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].time, 50u);
        EXPECT_EQ(got[1].bytes, (std::vector<uint8>{0x7F, 0xF7}));
    }
}

// --- Sending ---

TEST_F(MidiSystemTest, SendsToVirtualDestinationsAreCaptured)
{
    const MidiEndpointRef synth = VirtualMidi::addDestination("Synth");
    alignas(4) uint8 storage[128];
    auto* list = reinterpret_cast<MidiPacketList*>(storage);
    MidiPacket* packet = midiPacketListInit(list);
    const uint8 note[] = {0x90, 0x40, 0x7F};
    const uint8 stop[] = {0xFC};
    packet = midiPacketListAdd(list, sizeof storage, packet, 0, 3, note);
    packet = midiPacketListAdd(list, sizeof storage, packet, 777, 1, stop);
    ASSERT_EQ(midiSend(output, synth, list), kMidiOk);
    const std::vector<VirtualMidiSent> sent = VirtualMidi::takeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].destination, synth);
    EXPECT_EQ(sent[0].timeStamp, 0u);
    EXPECT_EQ(sent[0].bytes, (std::vector<uint8>{0x90, 0x40, 0x7F}));
    EXPECT_EQ(sent[1].timeStamp, 777u);
    EXPECT_TRUE(VirtualMidi::takeSent().empty());
}

TEST_F(MidiSystemTest, MisuseAnswersAStatus)
{
    const MidiEndpointRef keys = VirtualMidi::addSource("Keys");
    const MidiEndpointRef synth = VirtualMidi::addDestination("Synth");
    MidiPacketList list;
    midiPacketListInit(&list);
    struct Case
    {
        const char* what;
        MidiStatus got;
        MidiStatus expected;
    };
    MidiPortRef none = 0;
    const Case cases[] = {
        {"send to a source", midiSend(output, keys, &list), kMidiWrongEndpointType},
        {"send from an input port", midiSend(input, synth, &list), kMidiInvalidPort},
        {"send without a list", midiSend(output, synth, nullptr), kMidiBadArgument},
        {"connect a destination", midiPortConnectSource(input, synth, nullptr), kMidiWrongEndpointType},
        {"connect an unknown endpoint", midiPortConnectSource(input, 999999, nullptr), kMidiUnknownEndpoint},
        {"connect to an output port", midiPortConnectSource(output, keys, nullptr), kMidiInvalidPort},
        {"disconnect what is not connected", midiPortDisconnectSource(input, keys), kMidiNoConnection},
        {"dispose an unknown port", midiPortDispose(999999), kMidiInvalidPort},
        {"port of an unknown client", midiOutputPortCreate(999999, "x", &none), kMidiInvalidClient},
        {"input port without a read procedure", midiInputPortCreate(client, "x", nullptr, nullptr, &none),
         kMidiBadArgument},
        {"dispose an unknown client", midiClientDispose(999999), kMidiInvalidClient},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

// --- Disconnecting while a read call runs ---

struct BlockingReader
{
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};
    std::atomic<int> calls{0};
    std::atomic<uint32> packets{0};

    static void read(const MidiPacketList* list, void* self, void*)
    {
        auto& reader = *static_cast<BlockingReader*>(self);
        reader.calls.fetch_add(1);
        reader.packets.fetch_add(list->numPackets);
        reader.inside.store(true);
        while (!reader.release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        reader.inside.store(false);
    }
};

enum class Ending
{
    Disconnect,
    DisposePort,
    DisposeClient,
};

class MidiDisconnectTest : public MidiSystemTest, public ::testing::WithParamInterface<Ending>
{
};

TEST_P(MidiDisconnectTest, WaitsForTheReadCallInFlightAndNoneFollows)
{
    const MidiEndpointRef keys = VirtualMidi::addSource("Keys");
    BlockingReader reader;
    MidiClientRef own = 0;
    MidiPortRef port = 0;
    ASSERT_EQ(midiClientCreate("Own", nullptr, nullptr, &own), kMidiOk);
    ASSERT_EQ(midiInputPortCreate(own, "In", &BlockingReader::read, &reader, &port), kMidiOk);
    ASSERT_EQ(midiPortConnectSource(port, keys, nullptr), kMidiOk);
    ASSERT_TRUE(VirtualMidi::inject(keys, 1, {0xF8}, MidiDelivery::MidiThread));
    while (!reader.inside.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::atomic<bool> returned{false};
    std::thread ending([&] {
        switch (GetParam()) {
        case Ending::Disconnect:
            EXPECT_EQ(midiPortDisconnectSource(port, keys), kMidiOk);
            break;
        case Ending::DisposePort:
            EXPECT_EQ(midiPortDispose(port), kMidiOk);
            break;
        case Ending::DisposeClient:
            EXPECT_EQ(midiClientDispose(own), kMidiOk);
            break;
        }
        returned.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned.load()) << "returned while a read call was still running";
    reader.release.store(true);
    ending.join();
    EXPECT_FALSE(reader.inside.load());
    ASSERT_TRUE(VirtualMidi::inject(keys, 2, {0xF8}, MidiDelivery::MidiThread));
    ASSERT_TRUE(VirtualMidi::inject(keys, 3, {0xF8}));
    VirtualMidi::waitForMidiThread();
    EXPECT_EQ(reader.calls.load(), 1);
    if (GetParam() != Ending::DisposeClient) {
        EXPECT_EQ(midiClientDispose(own), kMidiOk);
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, MidiDisconnectTest,
                         ::testing::Values(Ending::Disconnect, Ending::DisposePort, Ending::DisposeClient));

struct SelfDisconnecting
{
    MidiPortRef port = 0;
    MidiEndpointRef source = 0;
    MidiStatus status = 1;
    int calls = 0;

    static void read(const MidiPacketList*, void* self, void*)
    {
        auto& reader = *static_cast<SelfDisconnecting*>(self);
        ++reader.calls;
        reader.status = midiPortDisconnectSource(reader.port, reader.source);
    }
};

TEST_F(MidiSystemTest, AReadProcedureMayDisconnectItsOwnSource)
{
    SelfDisconnecting reader;
    reader.source = VirtualMidi::addSource("Keys");
    ASSERT_EQ(midiInputPortCreate(client, "Self", &SelfDisconnecting::read, &reader, &reader.port), kMidiOk);
    ASSERT_EQ(midiPortConnectSource(reader.port, reader.source, nullptr), kMidiOk);
    ASSERT_TRUE(VirtualMidi::inject(reader.source, 1, {0xF8}, MidiDelivery::MidiThread));
    VirtualMidi::waitForMidiThread();
    EXPECT_EQ(reader.status, kMidiOk);
    ASSERT_TRUE(VirtualMidi::inject(reader.source, 1, {0xF8}));
    EXPECT_EQ(reader.calls, 1);
}

TEST_F(MidiSystemTest, AFullRingIsCounted)
{
    const MidiEndpointRef keys = VirtualMidi::addSource("Keys");
    BlockingReader reader;
    MidiPortRef port = 0;
    ASSERT_EQ(midiInputPortCreate(client, "Slow", &BlockingReader::read, &reader, &port), kMidiOk);
    ASSERT_EQ(midiPortConnectSource(port, keys, nullptr), kMidiOk);
    ASSERT_TRUE(VirtualMidi::inject(keys, 1, {0xF8}, MidiDelivery::MidiThread));
    while (!reader.inside.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const uint64 before = midiDroppedEventCount();
    const std::vector<uint8> sysex(4096, 0x01);
    int refused = 0;
    for (int i = 0; i < 400; ++i)
        refused += VirtualMidi::inject(keys, 1, sysex, MidiDelivery::MidiThread) ? 0 : 1;
    EXPECT_GT(refused, 0);
    EXPECT_EQ(midiDroppedEventCount() - before, uint64(refused));
    reader.release.store(true);
    VirtualMidi::waitForMidiThread();
    // Every record the ring took arrives: only the refused ones are lost.
    EXPECT_EQ(reader.packets.load(), uint32(1 + 400 - refused));
    EXPECT_EQ(midiPortDispose(port), kMidiOk);
}

}  // namespace
}  // namespace tw::platform
