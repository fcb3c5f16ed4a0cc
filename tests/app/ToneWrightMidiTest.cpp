// The player's MIDI input: events fed through its input port wait in time
// order and are drained into a VstEvents block with the sounding-note rules,
// the event limit, "Reset MIDI", and the stored port choice.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/ToneWrightMidi.h"
#include "archive/FDefaultPool.h"
#include "devices/PMidiEvent.h"
#include "devices/PMidiInput.h"
#include "devices/PMidiOutput.h"
#include "core/FDependencies.h"
#include "core/FMessenger.h"
#include "devices/MidiTestKit.h"
#include "devices/PMergedMidiInput.h"
#include "devices/POSXMidi.h"
#include "devices/PPortRegistry.h"
#include "devices/StudioTestKit.h"
#include "platform/EnvironmentScope.h"
#include "platform/WindowTestSupport.h"
#include "platform/midi/MidiSystem.h"
#include "platform/vst/Vst2Interface.h"

namespace {

using Message = std::array<int, 3>;
using Messages = std::vector<Message>;

// A VstEvents block with its own preallocated MIDI records, as the audio
// processor makes it.
class EventBlock
{
public:
    explicit EventBlock(int32 capacity) : records(static_cast<size_t>(capacity))
    {
        storage.resize(sizeof(VstEvents) + sizeof(VstEvent*) * static_cast<size_t>(capacity));
        block = reinterpret_cast<VstEvents*>(storage.data());
        block->numEvents = 0;
        block->reserved = 0;
        VstEvent** slots = block->events;
        for (int32 i = 0; i < capacity; ++i) {
            records[static_cast<size_t>(i)].type = kVstMidiType;
            records[static_cast<size_t>(i)].byteSize = sizeof(VstMidiEvent);
            slots[i] = reinterpret_cast<VstEvent*>(&records[static_cast<size_t>(i)]);
        }
    }
    VstEvents* get() { return block; }
    Messages written() const
    {
        Messages out;
        for (int32 i = 0; i < block->numEvents; ++i) {
            const char* data = records[static_cast<size_t>(i)].midiData;
            out.push_back({uint8(data[0]), uint8(data[1]), uint8(data[2])});
        }
        return out;
    }

private:
    std::vector<VstMidiEvent> records;
    std::vector<unsigned char> storage;
    VstEvents* block = nullptr;
};

void clearSettings()
{
    FDefaultPool::instance()->removeGroup(ToneWrightMidi::kSettingsGroup, 0);
}

class ToneWrightMidiTest : public ::testing::Test
{
protected:
    ToneWrightMidiTest() { clearSettings(); }
    ~ToneWrightMidiTest() override
    {
        if (midi) {
            midi->savePort();
            midi->release();
        }
        clearSettings();
    }

    // Feeds one message through the input port, as a MIDI source does.
    void feed(int status, int data1, int data2, double time = 0.0)
    {
        auto* event = new PMidiEvent(status, data1, data2);
        event->setTime(time);
        midi->getInputPort()->receiveEvent(event);
        event->release();
    }
    Messages drain(int32 limit = 4096)
    {
        const int32 n = midi->drainEvents(block.get(), limit);
        EXPECT_EQ(n, block.get()->numEvents);
        return block.written();
    }

    ToneWrightMidi* midi = new ToneWrightMidi;
    EventBlock block{4096};
};

TEST_F(ToneWrightMidiTest, ConstructionMakesTheNamedInputAndTheGlobalInstance)
{
    EXPECT_EQ(ToneWrightMidi::instance(), midi);
    PMidiInput* input = midi->getInputPort();
    ASSERT_NE(input, nullptr);
    EXPECT_STREQ(input->getSystemName().text(), "ToneWrightMidiIn");
    EXPECT_STREQ(input->getTypeName(), "midi");
    EXPECT_EQ(input->getReceiver(), static_cast<IMidiEventReceiver*>(midi));
    EXPECT_EQ(input->getReceiverId(), 0);
    EXPECT_EQ(midi->countPendingEvents(), 0);

    midi->savePort();
    midi->release();
    midi = nullptr;
    EXPECT_EQ(ToneWrightMidi::instance(), nullptr);
}

TEST_F(ToneWrightMidiTest, NothingPendingWritesAnEmptyBlock)
{
    block.get()->numEvents = 77;
    EXPECT_EQ(midi->drainEvents(block.get(), 4096), 0);
    EXPECT_EQ(block.get()->numEvents, 0);
}

TEST_F(ToneWrightMidiTest, EventsAreCopiedSoTheSenderMayReuseItsOwn)
{
    auto* event = new PMidiEvent(0x91, 60, 100);
    midi->getInputPort()->receiveEvent(event);
    event->setData1(61);  // the sender's event changes after delivery
    event->release();
    EXPECT_EQ(drain(), (Messages{{0x91, 60, 100}}));
    EXPECT_EQ(midi->countPendingEvents(), 0);
    EXPECT_EQ(drain(), Messages{});  // drained events are gone
}

struct DrainCase
{
    const char* name;
    Messages fed;
    Messages expected;
};

class ToneWrightMidiDrainTest : public ToneWrightMidiTest, public ::testing::WithParamInterface<DrainCase>
{
};

TEST_P(ToneWrightMidiDrainTest, WritesWhatTheNoteRulesSay)
{
    for (const Message& m : GetParam().fed)
        feed(m[0], m[1], m[2]);
    EXPECT_EQ(drain(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ToneWrightMidiDrainTest,
    ::testing::Values(
        // A sounding note gets a note-off before it starts again.
        DrainCase{"Retrigger", {{0x90, 60, 100}, {0x90, 60, 90}}, {{0x90, 60, 100}, {0x80, 60, 0}, {0x90, 60, 90}}},
        // A velocity-0 note-on ends the note: the next note-on needs no note-off.
        DrainCase{"ZeroVelocityEnds",
                  {{0x90, 60, 100}, {0x90, 60, 0}, {0x90, 60, 80}},
                  {{0x90, 60, 100}, {0x90, 60, 0}, {0x90, 60, 80}}},
        DrainCase{"NoteOffEnds",
                  {{0x92, 64, 100}, {0x82, 64, 30}, {0x92, 64, 80}},
                  {{0x92, 64, 100}, {0x82, 64, 30}, {0x92, 64, 80}}},
        // A velocity-0 note-on for a silent note passes unchanged.
        DrainCase{"ZeroVelocityOnSilentNote", {{0x90, 61, 0}, {0x90, 61, 70}}, {{0x90, 61, 0}, {0x90, 61, 70}}},
        // Notes are told apart by channel and number.
        DrainCase{"OtherChannelAndNote",
                  {{0x90, 60, 100}, {0x91, 60, 100}, {0x90, 62, 100}, {0x91, 60, 50}},
                  {{0x90, 60, 100}, {0x91, 60, 100}, {0x90, 62, 100}, {0x81, 60, 0}, {0x91, 60, 50}}},
        // Everything else passes as it is, system messages with their byte.
        DrainCase{"OtherMessages",
                  {{0xB3, 7, 99}, {0xE5, 0, 64}, {0xC0, 5, 0}, {0xD1, 40, 0}, {0xA2, 60, 10}, {0xF8, 0, 0}},
                  {{0xB3, 7, 99}, {0xE5, 0, 64}, {0xC0, 5, 0}, {0xD1, 40, 0}, {0xA2, 60, 10}, {0xF8, 0, 0}}}),
    [](const ::testing::TestParamInfo<DrainCase>& param) { return std::string(param.param.name); });

TEST_F(ToneWrightMidiTest, TheNoteTableOutlivesTheBlock)
{
    feed(0x90, 60, 100);
    EXPECT_EQ(drain(), (Messages{{0x90, 60, 100}}));
    EXPECT_EQ(midi->getNoteState(0, 60), 1);
    feed(0x90, 60, 90);
    EXPECT_EQ(drain(), (Messages{{0x80, 60, 0}, {0x90, 60, 90}}));
    EXPECT_EQ(midi->getNoteState(0, 60), 1);
}

TEST_F(ToneWrightMidiTest, ResetNoteTableForgetsSoundingNotes)
{
    feed(0x90, 60, 100);
    feed(0x9F, 127, 1);
    drain();
    midi->resetNoteTable();  // audio started or stopped
    EXPECT_EQ(midi->getNoteState(0, 60), 0);
    EXPECT_EQ(midi->getNoteState(15, 127), 0);
    feed(0x90, 60, 100);
    EXPECT_EQ(drain(), (Messages{{0x90, 60, 100}}));
}

TEST_F(ToneWrightMidiTest, EventsWaitInTimeOrderAndEqualTimesKeepArrivalOrder)
{
    feed(0xB0, 1, 1, 2.0);
    feed(0xB0, 1, 2, 1.0);  // earlier: before the first
    feed(0xB0, 1, 3, 2.0);  // equal: after the first
    feed(0xB0, 1, 4, 1.0);  // equal to the second: after it
    feed(0xB0, 1, 5, 0.5);
    EXPECT_EQ(midi->countPendingEvents(), 5);
    EXPECT_EQ(drain(), (Messages{{0xB0, 1, 5}, {0xB0, 1, 2}, {0xB0, 1, 4}, {0xB0, 1, 1}, {0xB0, 1, 3}}));
}

TEST_F(ToneWrightMidiTest, ResetMidiPutsSevenEventsPerChannelInFront)
{
    feed(0x90, 60, 100, 0.0);
    midi->resetMidi();
    EXPECT_EQ(midi->countPendingEvents(), 113);
    const Messages out = drain();
    ASSERT_EQ(out.size(), 113u);
    for (int channel = 0; channel < 16; ++channel) {
        const Messages expected = {{0xB0 | channel, 1, 0},   {0xB0 | channel, 2, 0},   {0xB0 | channel, 64, 0},
                                   {0xB0 | channel, 121, 0}, {0xB0 | channel, 123, 0}, {0xD0 | channel, 0, 127},
                                   {0xE0 | channel, 0, 64}};
        const Messages got(out.begin() + channel * 7, out.begin() + channel * 7 + 7);
        EXPECT_EQ(got, expected) << "channel " << channel;
    }
    EXPECT_EQ(out.back(), (Message{0x90, 60, 100}));
}

TEST_F(ToneWrightMidiTest, TheLimitDropsTheRestButKeepsNoteReleases)
{
    feed(0x90, 60, 100, 0.0);
    feed(0x90, 62, 100, 0.1);
    feed(0xB0, 7, 100, 0.2);  // beyond the limit: dropped
    feed(0x80, 60, 0, 0.3);   // beyond the limit: waits
    feed(0x90, 64, 100, 0.4); // dropped
    feed(0x90, 62, 0, 0.5);   // waits
    EXPECT_EQ(drain(2), (Messages{{0x90, 60, 100}, {0x90, 62, 100}}));
    EXPECT_EQ(midi->countPendingEvents(), 2);
    // The waiting releases come before what arrives later.
    feed(0x90, 65, 100, 0.6);
    EXPECT_EQ(drain(), (Messages{{0x80, 60, 0}, {0x90, 62, 0}, {0x90, 65, 100}}));
    EXPECT_EQ(midi->getNoteState(0, 60), 0);
    EXPECT_EQ(midi->getNoteState(0, 62), 0);
    EXPECT_EQ(midi->countPendingEvents(), 0);
}

TEST_F(ToneWrightMidiTest, TheLimitReachedOnTheInsertedNoteOffLosesTheNoteOn)
{
    feed(0x90, 60, 100);
    drain();
    feed(0xB0, 1, 0, 1.0);
    feed(0x90, 60, 90, 2.0);  // its note-off is the limit's last event
    feed(0xB0, 2, 0, 3.0);
    EXPECT_EQ(drain(2), (Messages{{0xB0, 1, 0}, {0x80, 60, 0}}));
    EXPECT_EQ(midi->countPendingEvents(), 0);
    EXPECT_EQ(drain(), Messages{});
}

TEST_F(ToneWrightMidiTest, OnlyTheFirst4096Of5000EventsReachTheBlock)
{
    for (int i = 0; i < 5000; ++i)
        feed(0xB0 | (i & 0x0F), i & 0x7F, (i >> 7) & 0x7F, 0.001 * i);
    const Messages out = drain(4096);
    ASSERT_EQ(out.size(), 4096u);
    EXPECT_EQ(out.front(), (Message{0xB0, 0, 0}));
    EXPECT_EQ(out.back(), (Message{0xB0 | (4095 & 0x0F), 4095 & 0x7F, (4095 >> 7) & 0x7F}));
    EXPECT_EQ(midi->countPendingEvents(), 0);
}

// ---- the port choice -------------------------------------------------------

// MIDI sources registered with the port registry for one test.
class Sources
{
public:
    ~Sources()
    {
        for (PMidiOutput* port : ports) {
            PPortRegistry::instance()->unregisterPort(port);
            port->disconnectAll();
            port->release();
        }
    }
    PMidiOutput* add(const char* name)
    {
        auto* port = new PMidiOutput(nullptr, name, "system");
        PPortRegistry::instance()->registerPort(port);
        ports.push_back(port);
        return port;
    }
    std::vector<PMidiOutput*> ports;
};

const char* storedPort()
{
    return FDefaultPool::instance()->getString(ToneWrightMidi::kSettingsGroup, ToneWrightMidi::kPortKey);
}

TEST_F(ToneWrightMidiTest, OpenPortConnectsTheStoredSourceAndSavePortStoresIt)
{
    Sources sources;
    sources.add("Keys A");
    PMidiOutput* keysB = sources.add("Keys B");
    FDefaultPool::instance()->setString("ToneWrightMidi", "MIDI Port", "Keys B");

    midi->openPort();
    PMidiInput* input = midi->getInputPort();
    ASSERT_EQ(input->getConnectionCount(), 1);
    EXPECT_EQ(input->getConnection(0), keysB);

    // What the source sends arrives.
    auto* event = new PMidiEvent(0x90, 60, 100);
    keysB->sendEvent(event);
    event->release();
    EXPECT_EQ(drain(), (Messages{{0x90, 60, 100}}));

    FDefaultPool::instance()->setString("ToneWrightMidi", "MIDI Port", "something else");
    midi->savePort();
    EXPECT_STREQ(storedPort(), "Keys B");
    EXPECT_EQ(midi->getInputPort(), nullptr);
    EXPECT_EQ(keysB->getConnectionCount(), 0);
}

TEST_F(ToneWrightMidiTest, OpenPortTakesTheFirstOfEqualNamesAndOnlySources)
{
    Sources sources;
    PMidiOutput* first = sources.add("Twin");
    sources.add("Twin");
    // An input of the same name is no source.
    auto* sink = new PMidiInput(nullptr, "Solo", "system", nullptr, 0);
    PPortRegistry::instance()->registerPort(sink);
    FDefaultPool::instance()->setString("ToneWrightMidi", "MIDI Port", "Twin");
    midi->openPort();
    ASSERT_EQ(midi->getInputPort()->getConnectionCount(), 1);
    EXPECT_EQ(midi->getInputPort()->getConnection(0), first);

    midi->getInputPort()->disconnectAll();
    FDefaultPool::instance()->setString("ToneWrightMidi", "MIDI Port", "Solo");
    midi->openPort();
    EXPECT_EQ(midi->getInputPort()->getConnectionCount(), 0);
    PPortRegistry::instance()->unregisterPort(sink);
    sink->release();
}

TEST_F(ToneWrightMidiTest, WithoutAStoredOrPresentPortTheInputStaysUnconnected)
{
    Sources sources;
    sources.add("Keys A");
    midi->openPort();  // nothing stored
    EXPECT_EQ(midi->getInputPort()->getConnectionCount(), 0);
    midi->savePort();  // no connection, nothing stored: the empty string
    ASSERT_NE(storedPort(), nullptr);
    EXPECT_STREQ(storedPort(), "");
    midi->release();

    // The stored empty string means no port, even beside a nameless one.
    sources.add("");
    midi = new ToneWrightMidi;
    midi->openPort();
    EXPECT_EQ(midi->getInputPort()->getConnectionCount(), 0);
    midi->resetMidi();  // still sends into the unconnected input
    EXPECT_EQ(midi->countPendingEvents(), 112);
}

TEST_F(ToneWrightMidiTest, AStoredPortMissingForAWholeRunStaysTheChoice)
{
    Sources sources;
    sources.add("Keys A");
    FDefaultPool::instance()->setString("ToneWrightMidi", "MIDI Port", "Gone");
    midi->openPort();
    EXPECT_EQ(midi->getInputPort()->getConnectionCount(), 0);
    midi->savePort();  // a normal quit
    EXPECT_STREQ(storedPort(), "Gone");
    midi->release();
    midi = nullptr;
    midi = new ToneWrightMidi;
    EXPECT_EQ(midi->getInputPort()->getConnectionCount(), 0);
    midi->savePort();  // no openPort: nothing was read, the empty string
    EXPECT_STREQ(storedPort(), "");
    midi->resetMidi();  // without a port: nothing
    EXPECT_EQ(midi->countPendingEvents(), 0);
}

TEST_F(ToneWrightMidiTest, StoredPortComesBackInTheNextRun)
{
    Sources sources;
    PMidiOutput* keys = sources.add("Keys A");
    midi->openPort();
    ASSERT_TRUE(midi->getInputPort()->connect(keys));  // the user's choice
    midi->savePort();
    midi->release();

    midi = new ToneWrightMidi;
    midi->openPort();
    ASSERT_EQ(midi->getInputPort()->getConnectionCount(), 1);
    EXPECT_EQ(midi->getInputPort()->getConnection(0), keys);
}

TEST_F(ToneWrightMidiTest, OpenAndSavePortOpenAndCloseTheStudiosDevices)
{
    studiotest::StudioFixture studio;
    studio.add("Interface");
    midi->openPort();
    EXPECT_TRUE(studio.studio->areDevicesOpen());
    EXPECT_EQ(studiotest::trace(), "open Interface;");
    midi->savePort();
    EXPECT_FALSE(studio.studio->areDevicesOpen());
    EXPECT_EQ(studiotest::trace(), "open Interface;close Interface;");
}

TEST_F(ToneWrightMidiTest, ReleasingWithoutSavePortLeavesNoReceiverBehind)
{
    Sources sources;
    PMidiOutput* keys = sources.add("Keys A");
    ASSERT_TRUE(midi->getInputPort()->connect(keys));
    feed(0x90, 1, 1);
    midi->release();  // pending events and the port go with it
    midi = nullptr;
    EXPECT_EQ(keys->getConnectionCount(), 0);
    auto* event = new PMidiEvent(0x90, 60, 100);
    keys->sendEvent(event);  // reaches nobody
    event->release();
}

// ---- a source that comes and goes (the virtual MIDI backend) ------------------

using tw::platform::MidiEndpointRef;
using tw::platform::VirtualMidi;

class ToneWrightMidiSourceTest : public tw::platform::test::HeadlessWindowTest, public studiotest::StudioFixture
{
protected:
    void SetUp() override
    {
        environment.set("TONEWRIGHT_PLATFORM", "headless");
        HeadlessWindowTest::SetUp();
        clearSettings();
        VirtualMidi::removeAll();
        keys = VirtualMidi::addSource("Keys");
        pump();
        POSXMidi::getLister().rescan();
        ASSERT_TRUE(studio->addDevice(new POSXMidi, PStudio::kFixedDevice | 0x002));
        studio->openDevices();
        keysId = miditest::findMidiSource("Keys")->getSystemName().text();
    }
    void TearDown() override
    {
        if (midi) {
            midi->savePort();
            midi->release();
        }
        studio->closeDevices();
        VirtualMidi::removeAll();
        pump();
        FMessenger::instance()->removePending(static_cast<CmObject*>(studio));
        clearSettings();
        HeadlessWindowTest::TearDown();
    }

    void settle()
    {
        pump();
        FDependencies::instance()->deliverDeferredChanges(nullptr);
    }
    Messages drain()
    {
        midi->drainEvents(block.get(), 4096);
        return block.written();
    }
    // A normal quit and the next start.
    void restart()
    {
        midi->savePort();
        midi->release();
        midi = new ToneWrightMidi;
        midi->openPort();
    }

    EnvironmentScope environment;
    MidiEndpointRef keys = 0;
    std::string keysId;
    ToneWrightMidi* midi = nullptr;
    EventBlock block{4096};
};

TEST_F(ToneWrightMidiSourceTest, ALostSourceEndsItsNoteRejoinsWhenBackAndStaysTheStoredChoice)
{
    FDefaultPool::instance()->setString("ToneWrightMidi", "MIDI Port", keysId.c_str());
    midi = new ToneWrightMidi;
    midi->openPort();
    ASSERT_EQ(midi->getInputPort()->getConnectionCount(), 1);
    ASSERT_TRUE(VirtualMidi::inject(keys, 1, {0x90, 60, 100}));
    EXPECT_EQ(drain(), (Messages{{0x90, 60, 100}}));

    // The keyboard is unplugged mid-note: the next block ends the note.
    ASSERT_TRUE(VirtualMidi::remove(keys));
    settle();
    EXPECT_EQ(midi->getInputPort()->getConnectionCount(), 0);
    EXPECT_EQ(drain(), (Messages{{0x80, 60, 0}}));
    EXPECT_EQ(midi->getNoteState(0, 60), 0);

    // Plugged in again: the input joins it.
    keys = VirtualMidi::addSource("Keys");
    settle();
    ASSERT_EQ(midi->getInputPort()->getConnectionCount(), 1);
    EXPECT_STREQ(midi->getInputPort()->getConnection(0)->getSystemName().text(), keysId.c_str());
    ASSERT_TRUE(VirtualMidi::inject(keys, 1, {0x90, 62, 90}));
    EXPECT_EQ(drain(), (Messages{{0x90, 62, 90}}));

    // Gone again when the player quits: the stored choice is still the keyboard.
    ASSERT_TRUE(VirtualMidi::remove(keys));
    settle();
    EXPECT_EQ(drain(), (Messages{{0x80, 62, 0}}));
    restart();
    EXPECT_EQ(midi->getInputPort()->getConnectionCount(), 0);
    // A whole run without it, and a normal quit, keep it too.
    restart();
    EXPECT_STREQ(storedPort(), keysId.c_str());
    // When it appears during a run, the input joins it.
    keys = VirtualMidi::addSource("Keys");
    settle();
    ASSERT_EQ(midi->getInputPort()->getConnectionCount(), 1);
    midi->savePort();
    EXPECT_STREQ(storedPort(), keysId.c_str());
    midi->release();
    midi = nullptr;
}

TEST_F(ToneWrightMidiSourceTest, AllMidiInputsListensOnlyWhileItIsTheChosenSourceAndThenPlays)
{
    auto* merged = new PMergedMidiInput;
    ASSERT_TRUE(studio->addDevice(merged, PStudio::kFixedDevice | 0x002));
    merged->open();
    ASSERT_EQ(merged->getInput(0)->getConnectionCount(), 1);
    // Not the player's choice: no source is listened to for nobody.
    midi = new ToneWrightMidi;
    midi->openPort();
    settle();
    EXPECT_EQ(merged->getInput(0)->getConnectionCount(), 0);

    // Chosen (as the set-up dialog connects it): every source plays.
    ASSERT_TRUE(midi->getInputPort()->connect(merged->getOutput(0)));
    settle();
    EXPECT_EQ(merged->getInput(0)->getConnectionCount(), 1);
    ASSERT_TRUE(VirtualMidi::inject(keys, 1, {0x90, 64, 80}));
    EXPECT_EQ(drain(), (Messages{{0x90, 64, 80}}));

    // Another choice: it stops listening again.
    midi->getInputPort()->disconnectAll();
    settle();
    EXPECT_EQ(merged->getInput(0)->getConnectionCount(), 0);
}

}  // namespace
