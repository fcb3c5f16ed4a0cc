// The MIDI interface device over the MIDI layer's virtual backend: sockets
// per endpoint, set-up changes, the read path to a PMidiInput found through
// the port registry (directly and through "All MIDI Inputs"), the byte
// parser's rules for bad input, and sending.
#include "devices/POSXMidi.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <mutex>
#include <string>
#include <vector>

#include "core/FDependencies.h"
#include "core/FUID.h"
#include "core/FMessenger.h"
#include "devices/PMergedMidiInput.h"
#include "devices/PMidiEvent.h"
#include "devices/PSysexEvent.h"
#include "devices/MidiTestKit.h"
#include "devices/StudioTestKit.h"
#include "platform/EnvironmentScope.h"
#include "platform/WindowTestSupport.h"
#include "platform/midi/MidiSystem.h"

using namespace tw::platform;

namespace {

using miditest::findMidiSource;

// One event as it looked on arrival, copied because the event goes back to its owner after the
// call.
struct Heard
{
    std::vector<uint8> bytes;
    double time;
    uint16 flags;
};

// The application's side: a receiver that keeps what reaches its input.
class Receiver : public IMidiEventReceiver
{
public:
    virtual ~Receiver() = default;
    void onMidiEvent(int32, PMidiEvent* event) override
    {
        // Events can arrive on the MIDI thread while the test thread calls take(), so both sides
        // hold the lock.
        std::lock_guard<std::mutex> held(lock);
        auto* sysex = dynamic_cast<PSysexEvent*>(event);
        std::vector<uint8> bytes;
        if (sysex) {
            bytes.assign(sysex->getData(), sysex->getData() + sysex->getSize());
        } else {
            // Three bytes are kept whatever the message's real length, so unused data shows as 0:
            // a program change 0xC5 0x07 is compared as 0xC5 0x07 0x00.
            bytes.push_back(uint8(event->getRawStatus()));
            bytes.push_back(uint8(event->getData1()));
            bytes.push_back(uint8(event->getData2()));
        }
        heard.push_back({bytes, event->getTime(), event->getFlags()});
    }
    // Swaps the list for an empty one under the lock. Each call therefore returns just what came
    // since the previous call, and some tests call it merely to discard earlier events.
    std::vector<Heard> take()
    {
        std::lock_guard<std::mutex> held(lock);
        return std::exchange(heard, {});
    }

private:
    std::mutex lock;
    std::vector<Heard> heard;
};

// Gives a typed vector, because a bare braced list cannot be passed to EXPECT_EQ.
std::vector<uint8> msg(std::initializer_list<int> bytes)
{
    std::vector<uint8> out;
    for (int b : bytes)
        out.push_back(uint8(b));
    return out;
}

// Builds the whole chain that the tests use: virtual endpoints, the interface device with a socket
// for each of them, the merged "All MIDI Inputs" device, and an input of the application that
// hands events to receiver. That last input starts unconnected, so each test decides where it
// listens.
class POSXMidiTest : public test::HeadlessWindowTest, public studiotest::StudioFixture
{
protected:
    void SetUp() override
    {
        // Set before the window fixture starts, so that the choice of platform is in place when
        // its set-up runs.
        environment.set("TONEWRIGHT_PLATFORM", "headless");
        HeadlessWindowTest::SetUp();
        // The virtual endpoints are shared by the whole process, so what an earlier test left
        // behind is removed before the three known ones are added.
        VirtualMidi::removeAll();
        keys = VirtualMidi::addSource("Keys");
        pads = VirtualMidi::addSource("Pads");
        synth = VirtualMidi::addDestination("Synth");
        pump();
        // The endpoints are added, pumped and scanned before the device is made, so it finds Keys,
        // Pads and Synth when it opens instead of learning of them as later changes.
        POSXMidi::getLister().rescan();
        midi = new POSXMidi;
        ASSERT_TRUE(studio->addDevice(midi, PStudio::kFixedDevice | 0x002));
        merged = new PMergedMidiInput;
        ASSERT_TRUE(studio->addDevice(merged, PStudio::kFixedDevice | 0x002));
        studio->openDevices();
        ASSERT_TRUE(midi->isOpen());
        appInput = new PMidiInput(nullptr, "App", "midi", &receiver, 0);
    }
    void TearDown() override
    {
        // The application's input is disconnected and released while the studio's sockets still
        // exist; the devices close and the endpoints disappear after that.
        appInput->disconnectAll();
        appInput->release();
        studio->closeDevices();
        VirtualMidi::removeAll();
        pump();
        // Removing the endpoints and pumping can leave messages for this studio in the shared
        // messenger; they are taken out before the fixture goes down.
        FMessenger::instance()->removePending(static_cast<CmObject*>(studio));
        HeadlessWindowTest::TearDown();
    }

    // Needed after every change of the endpoints: pump() lets the news of the change arrive, and
    // the second step hands on the change notices that were put off meanwhile. Ports and
    // connections are checked after both.
    void settle()
    {
        pump();
        FDependencies::instance()->deliverDeferredChanges(nullptr);
    }

    EnvironmentScope environment;
    // Handles of the virtual endpoints. A source that is removed and added again gets its handle
    // from the new addSource() call, so tests that do this assign keys anew.
    MidiEndpointRef keys = 0, pads = 0, synth = 0;
    POSXMidi* midi = nullptr;
    PMergedMidiInput* merged = nullptr;
    Receiver receiver;
    PMidiInput* appInput = nullptr;
};

TEST_F(POSXMidiTest, MakesOneSocketPerEndpointNamedByItsUniqueId)
{
    EXPECT_STREQ(midi->FNode::getName().text(), "MIDI System");
    EXPECT_TRUE(midi->isAvailable());
    // A source of the system is an output port of the device and a destination is an input port,
    // hence two outputs for Keys and Pads and one input for Synth.
    ASSERT_EQ(midi->countOutputs(), 2);
    ASSERT_EQ(midi->countInputs(), 1);
    auto* socket = static_cast<POSXMidiInSocket*>(midi->getOutput(0));
    ASSERT_TRUE(socket->isKindOf("POSXMidiInSocket"));
    const MidiEndpointEntry& entry = POSXMidi::getLister().list(MidiEndpointKind::Source)[0];
    FString id;
    id.format("%d", entry.uniqueId);
    // The system name is the endpoint's unique id as decimal text, while the name a user reads is
    // kept apart in the system name string. That is why a socket can keep its identity when its
    // endpoint is renamed.
    EXPECT_STREQ(socket->getSystemName().text(), id.text());
    EXPECT_STREQ(socket->getSystemNameString().text(), "Keys");
    EXPECT_TRUE(socket->hasFlag(PPort::kRegistered));
    EXPECT_NE(midi->findPortNode(socket, uint32(-1)), nullptr);
    EXPECT_TRUE(midi->getInput(0)->isKindOf("POSXMidiOutSocket"));
    EXPECT_STREQ(midi->getInput(0)->getSystemNameString().text(), "Synth");
    EXPECT_TRUE(midi->reopen());
}

TEST_F(POSXMidiTest, UniqueIdentifierIsTheZeroPaddedUniqueId)
{
    POSXMidiInSocket socket(nullptr, "1234", 0, "x");
    FUID id;
    ASSERT_TRUE(socket.getUniqueID(id));
    char text[FUID::kHexTextSize];
    id.formatHex(text);
    // The digits of the name are taken over as they stand and padded on the left. They are not
    // converted: decimal 1234 would be 4D2 in hexadecimal.
    EXPECT_STREQ(text, "00000000000000000000000000001234");
    POSXMidiOutSocket negative(nullptr, "-5", 0, "y");
    // The minus sign cannot be a digit of the identifier, so a negative id gives none.
    EXPECT_FALSE(negative.getUniqueID(id));
}

TEST_F(POSXMidiTest, InjectedNoteReachesTheApplicationsInputDirectly)
{
    PPort* source = findMidiSource("Keys");
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(appInput->connect(source));
    EXPECT_TRUE(static_cast<POSXMidiInSocket*>(source)->isDriverOpen());
    // The time stamp is in nanoseconds, so 2500000000 arrives as 2.5 seconds. Both messages travel
    // in one packet and so share that time. Delivery happens inside inject(), which is why the
    // events can be taken straight after it.
    ASSERT_TRUE(VirtualMidi::inject(keys, 2500000000ull, msg({0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00})));
    std::vector<Heard> heard = receiver.take();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].bytes, msg({0x90, 0x3C, 0x64}));
    EXPECT_EQ(heard[1].bytes, msg({0x80, 0x3C, 0x00}));
    for (const Heard& h : heard) {
        EXPECT_DOUBLE_EQ(h.time, 2.5);
        EXPECT_TRUE(h.flags & PEvent::kFromDriver);
    }
    // On the MIDI thread too.
    ASSERT_TRUE(VirtualMidi::inject(keys, 3000000000ull, msg({0xB0, 0x07, 0x40}), MidiDelivery::MidiThread));
    // Delivery on the MIDI thread runs beside the test, so the test must wait for it before it
    // looks at the receiver.
    VirtualMidi::waitForMidiThread();
    heard = receiver.take();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].bytes, msg({0xB0, 0x07, 0x40}));
    // Other sources do not reach this input.
    VirtualMidi::inject(pads, 1, msg({0x90, 1, 1}));
    EXPECT_TRUE(receiver.take().empty());
}

TEST_F(POSXMidiTest, InjectedNoteReachesTheApplicationThroughAllMidiInputs)
{
    // The application connects to the merged output alone; the merged device has joined both
    // sources by itself when the devices were opened.
    ASSERT_TRUE(appInput->connect(merged->getOutput(0)));
    for (const char* name : {"Keys", "Pads"}) {
        PPort* source = findMidiSource(name);
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(merged->getInput(0)->isConnectedTo(source)) << name;
        EXPECT_TRUE(static_cast<POSXMidiInSocket*>(source)->isDriverOpen()) << name;
    }
    VirtualMidi::inject(keys, 1000000000ull, msg({0x90, 60, 100}));
    VirtualMidi::inject(pads, 1000000000ull, msg({0x99, 36, 90}));
    const std::vector<Heard> heard = receiver.take();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].bytes, msg({0x90, 60, 100}));
    EXPECT_EQ(heard[1].bytes, msg({0x99, 36, 90}));
}

TEST_F(POSXMidiTest, SourcesNobodyListensToStayUnconnected)
{
    // The merged device listens to all sources and would keep their driver sides open, so it is
    // closed before the sockets are checked.
    merged->close();
    for (int32 i = 0; i < midi->countOutputs(); ++i)
        EXPECT_FALSE(static_cast<POSXMidiInSocket*>(midi->getOutput(i))->isDriverOpen());
    PPort* source = findMidiSource("Keys");
    appInput->connect(source);
    EXPECT_TRUE(static_cast<POSXMidiInSocket*>(source)->isDriverOpen());
    appInput->disconnect(source);
    EXPECT_FALSE(static_cast<POSXMidiInSocket*>(source)->isDriverOpen());
}

TEST_F(POSXMidiTest, SetUpChangesAddRenameAndRemoveSockets)
{
    // Listening through the merged device lets a source that is added later reach the application
    // without another connect() here.
    appInput->connect(merged->getOutput(0));
    const MidiEndpointRef drums = VirtualMidi::addSource("Drums");
    settle();
    ASSERT_EQ(midi->countOutputs(), 3);
    PPort* drumSocket = findMidiSource("Drums");
    ASSERT_NE(drumSocket, nullptr);
    EXPECT_TRUE(merged->getInput(0)->isConnectedTo(drumSocket)) << "All MIDI Inputs follows new ports";
    EXPECT_TRUE(static_cast<POSXMidiInSocket*>(drumSocket)->isDriverOpen());
    VirtualMidi::inject(drums, 1, msg({0x99, 38, 100}));
    EXPECT_EQ(receiver.take().size(), 1u);

    PPort* keySocket = findMidiSource("Keys");
    ASSERT_TRUE(VirtualMidi::rename(keys, "Keys 2"));
    settle();
    // The same socket object must be found under the new name, so connections made before the
    // renaming stay valid.
    EXPECT_EQ(findMidiSource("Keys 2"), keySocket) << "renaming keeps the socket";
    EXPECT_TRUE(merged->getInput(0)->isConnectedTo(keySocket));

    // The node count is compared as well, because a removed socket must take its node in the
    // device's tree with it, not just its place in the list of outputs.
    const int32 nodes = midi->countChildren();
    ASSERT_TRUE(VirtualMidi::remove(drums));
    settle();
    EXPECT_EQ(midi->countOutputs(), 2);
    EXPECT_EQ(midi->countChildren(), nodes - 1);
    EXPECT_EQ(findMidiSource("Drums"), nullptr);
    // Keys, now called "Keys 2", and Pads remain.
    EXPECT_EQ(merged->getInput(0)->getConnectionCount(), 2);
}

TEST_F(POSXMidiTest, ALostSourceEndsItsNotesAndItsPortRejoinsItWhenItComesBack)
{
    PPort* source = findMidiSource("Keys");
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(appInput->connect(source));
    // Two notes sound, one ended again; another channel's note too.
    VirtualMidi::inject(keys, 1, msg({0x90, 60, 100, 0x90, 62, 90, 0x92, 40, 70, 0x90, 62, 0, 0xB0, 64, 127}));
    // Five messages arrive: three note-ons, the note-on for 62 with velocity 0, which counts as a
    // note-off, and a controller.
    EXPECT_EQ(receiver.take().size(), 5u);

    ASSERT_TRUE(VirtualMidi::remove(keys));
    settle();
    EXPECT_EQ(findMidiSource("Keys"), nullptr);
    EXPECT_EQ(appInput->getConnectionCount(), 0);
    std::vector<std::vector<uint8>> endings;
    for (const Heard& h : receiver.take())
        endings.push_back(h.bytes);
    // Note 60 on channel 0 and note 40 on channel 2 were still sounding when the source went, so
    // each gets a note-off with velocity 0. Note 62 had ended already, and the controller calls
    // for no ending.
    EXPECT_EQ(endings, (std::vector<std::vector<uint8>>{msg({0x80, 60, 0}), msg({0x82, 40, 0})}));
    FString waitingFor;
    // The device remembers which source the input has lost and returns that source's system name
    // through the second argument.
    ASSERT_TRUE(midi->findAwaitedSource(appInput, waitingFor));

    // The same source again: the input is connected to its new socket.
    keys = VirtualMidi::addSource("Keys");
    settle();
    PPort* back = findMidiSource("Keys");
    ASSERT_NE(back, nullptr);
    // The returning source gets a new socket, matched by its system name: a virtual source added
    // under the same name has the same unique id.
    EXPECT_STREQ(back->getSystemName().text(), waitingFor.text());
    ASSERT_EQ(appInput->getConnectionCount(), 1);
    EXPECT_EQ(appInput->getConnection(0), back);
    // Once the input is connected again the wait is over; otherwise a later removal and return
    // could act on an outdated wait.
    EXPECT_FALSE(midi->findAwaitedSource(appInput, waitingFor));
    VirtualMidi::inject(keys, 1, msg({0x90, 64, 80}));
    EXPECT_EQ(receiver.take().size(), 1u);

    // Notes ended by the source itself are not ended again.
    VirtualMidi::inject(keys, 1, msg({0x80, 64, 0}));
    // Discards the note-off that the source sent itself, so that anything left after the removal
    // would be an extra ending.
    receiver.take();
    ASSERT_TRUE(VirtualMidi::remove(keys));
    settle();
    EXPECT_TRUE(receiver.take().empty());
}

TEST_F(POSXMidiTest, APortConnectedElsewhereMeanwhileIsNotTakenBack)
{
    ASSERT_TRUE(appInput->connect(findMidiSource("Keys")));
    ASSERT_TRUE(VirtualMidi::remove(keys));
    settle();
    // This local port hides the fixture's endpoint handle of the same name, so pads means the
    // socket for the rest of the test.
    PPort* pads = findMidiSource("Pads");
    ASSERT_TRUE(appInput->connect(pads));  // the user's new choice
    keys = VirtualMidi::addSource("Keys");
    settle();
    // Still one connection: the returning Keys is neither added beside Pads nor put in its place,
    // and the old wait has been dropped.
    ASSERT_EQ(appInput->getConnectionCount(), 1);
    EXPECT_EQ(appInput->getConnection(0), pads);
    FString waitingFor;
    EXPECT_FALSE(midi->findAwaitedSource(appInput, waitingFor));
}

TEST_F(POSXMidiTest, AnAwaitedSourceThatAppearsLaterIsJoinedAndAForgottenWaitIsNot)
{
    // A choice stored in an earlier run names a source not here yet.
    const FString drumsId = [] {
        // The virtual backend derives the id from the name, so it can be computed before the
        // endpoint exists. It is written as decimal text, the form that sockets use for their
        // system name.
        FString text;
        text.format("%d", midiUniqueIdForName("virtual:Drums"));
        return text;
    }();
    auto* other = new PMidiInput(nullptr, "Other", "midi", &receiver, 1);
    // Both inputs wait for the same source, so the test can tell a wait that was kept from one
    // that was withdrawn.
    midi->awaitSource(appInput, drumsId.text(), nullptr);
    midi->awaitSource(other, drumsId.text(), nullptr);
    midi->forgetAwaitedSources(other);  // its owner lets it go first
    other->release();
    const MidiEndpointRef drums = VirtualMidi::addSource("Drums");
    settle();
    ASSERT_EQ(appInput->getConnectionCount(), 1);
    EXPECT_EQ(appInput->getConnection(0), findMidiSource("Drums"));
    VirtualMidi::inject(drums, 1, msg({0x99, 38, 100}));
    // The other input shared this receiver, so had it been joined too, the message would have been
    // heard twice.
    EXPECT_EQ(receiver.take().size(), 1u);
}

TEST_F(POSXMidiTest, TimeBaseEndpointsAreNotRegistered)
{
    VirtualMidi::addDestination("Time Base");
    settle();
    // Synth is input 0 and the new endpoint input 1. It does get a socket, but without the
    // registered flag, which keeps it out of the port registry.
    ASSERT_EQ(midi->countInputs(), 2);
    PPort* socket = midi->getInput(1);
    EXPECT_STREQ(socket->getSystemNameString().text(), "Time Base");
    EXPECT_FALSE(socket->hasFlag(PPort::kRegistered));
}

TEST_F(POSXMidiTest, AnUnknownSourceLeavesTheSocketUnconnectedWithAReason)
{
    // No virtual source has this handle, so the attempt to connect the driver side must fail.
    auto* ghost = new POSXMidiInSocket(midi, "77", 987654, "Ghost");
    ASSERT_TRUE(midi->addOutput(ghost, true));
    ghost->open();
    // Captured around connect() because the driver side is opened at that point, not by open()
    // before it, when nobody was listening.
    testing::internal::CaptureStderr();
    appInput->connect(ghost);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ghost->isDriverOpen());
    EXPECT_NE(log.find("Ghost"), std::string::npos) << log;
    EXPECT_NE(log.find("unconnected"), std::string::npos) << log;
    appInput->disconnectAll();
}

TEST_F(POSXMidiTest, SendingPacksEventsAsPackets)
{
    auto* socket = static_cast<POSXMidiOutSocket*>(midi->getInput(0));
    // Throws away whatever was sent earlier, so the indexes below count from the first event of
    // this test.
    VirtualMidi::takeSent();
    // Takes over the caller's reference: the event is stamped, sent and released, and must not be
    // used afterwards.
    auto send = [&](PMidiEvent* e, double time) {
        e->setTime(time);
        socket->sendEvent(e);
        e->release();
    };
    send(new PMidiEvent(0x92, 60, 100), -1.0);
    send(new PMidiEvent(0xC1, 5, 0), 2.0);
    send(new PMidiEvent(0xF8, 0, 0), -1.0);
    // 500 bytes are cut into packets of at most 230, giving 230 + 230 + 40, with the closing 0xF7
    // at the end of the third.
    std::vector<uint8> big(500, 0x11);
    big.front() = 0xF0;
    big.back() = 0xF7;
    send(new PSysexEvent(big.data(), int32(big.size())), -1.0);
    send(new PMidiEvent(0xF6, 0, 0), -1.0);
    const std::vector<VirtualMidiSent> sent = VirtualMidi::takeSent();
    // Three short messages, three parts of the long one and one empty packet make seven.
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[0].bytes, msg({0x92, 60, 100}));
    EXPECT_EQ(sent[0].timeStamp, 0u) << "time -1: now";
    EXPECT_EQ(sent[1].bytes, msg({0xC1, 5}));
    // An event for a later time goes to the system at once with its time as the stamp, 2.0 seconds
    // as 2000000000 nanoseconds; it is not held back here.
    EXPECT_EQ(sent[1].timeStamp, 2000000000u);
    EXPECT_EQ(sent[2].bytes, msg({0xF8}));
    EXPECT_EQ(sent[3].bytes.size(), 230u);
    EXPECT_EQ(sent[4].bytes.size(), 230u);
    EXPECT_EQ(sent[5].bytes.size(), 40u);
    EXPECT_EQ(sent[5].bytes.back(), 0xF7);
    EXPECT_TRUE(sent[6].bytes.empty()) << "a status without a packed form sends an empty packet";
    for (const VirtualMidiSent& s : sent)
        EXPECT_EQ(s.destination, synth);
}

TEST_F(POSXMidiTest, ClosingDisposesTheClientAndDisconnectsSources)
{
    PPort* source = findMidiSource("Keys");
    appInput->connect(source);
    // Closing keeps the sockets, so source may still be used below, but it ends their link to the
    // driver although the application's input was not disconnected first.
    studio->closeDevices();
    EXPECT_FALSE(midi->isOpen());
    EXPECT_EQ(midi->getInputPort(), 0u);
    EXPECT_FALSE(static_cast<POSXMidiInSocket*>(source)->isDriverOpen());
    VirtualMidi::inject(keys, 1, msg({0x90, 1, 1}));
    EXPECT_TRUE(receiver.take().empty());
}

// ---- the parser ----

struct ParserCase
{
    const char* what;
    // Each inner list becomes a packet in a packet list of its own. The socket stays the same
    // within a case, so a message left unfinished by one packet meets the next one.
    std::vector<std::vector<uint8>> packets;
    std::vector<std::vector<uint8>> expected;  // channel messages as three bytes, sysex whole
    // The sum of all error counters; it also decides whether reportBadInput() is expected to write
    // anything.
    uint64 badInput;
};

class POSXMidiParserTest : public ::testing::TestWithParam<ParserCase>
{
};

// Calls the socket's packet entry point directly, with no device and no open driver, so the parser
// runs on the test's own thread and each result can be read at once.
TEST_P(POSXMidiParserTest, TurnsPacketsIntoEventsAndCountsBadInput)
{
    const ParserCase& c = GetParam();
    POSXMidiInSocket socket(nullptr, "1", 0, "Parser");
    Receiver receiver;
    PMidiInput input(nullptr, "In", "midi", &receiver, 0);
    input.connect(&socket);
    testing::internal::CaptureStderr();
    for (const std::vector<uint8>& packet : c.packets) {
        // The parser reads packets in place, so the buffer needs the alignment of the list type. A
        // packet that does not fit makes midiPacketListAdd() return null and stops the case.
        alignas(4) uint8 storage[sizeof(MidiPacketList) + 64];
        auto* list = reinterpret_cast<MidiPacketList*>(storage);
        ASSERT_NE(midiPacketListAdd(list, sizeof storage, midiPacketListInit(list), 1000000000ull, packet.size(),
                                    packet.data()),
                  nullptr);
        socket.onPacketList(list);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the MIDI thread writes nothing";
    // The main thread reports what was counted.
    testing::internal::CaptureStderr();
    socket.reportBadInput(10.0);
    const std::string log = testing::internal::GetCapturedStderr();
    std::vector<std::vector<uint8>> got;
    for (const Heard& h : receiver.take()) {
        got.push_back(h.bytes);
        EXPECT_DOUBLE_EQ(h.time, 1.0);
    }
    // Order counts too: a real-time byte comes before the message that it interrupted, because
    // that message is not complete until later.
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_EQ(socket.getErrors().total(), c.badInput) << c.what;
    EXPECT_EQ(!log.empty(), c.badInput > 0) << c.what << ": " << log;
    input.disconnectAll();
}

// Stray bytes count one by one: after 0x90 0x3C 0x64 the bytes 0x3E 0x64 give 2. In the case of
// the ended sysex the 3 are the dropped message, the data byte 0x01 and the lone 0xF7. A channel
// message cut off by the end of its packet is lost, whereas a system exclusive message may run on
// into the next packet. Status bytes that make no event are passed over without being counted.
INSTANTIATE_TEST_SUITE_P(
    Rules, POSXMidiParserTest,
    ::testing::Values(
        ParserCase{"two messages in one packet",
                   {{0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00}},
                   {{0x90, 0x3C, 0x64}, {0x80, 0x3C, 0x00}},
                   0},
        ParserCase{"one-byte messages and system common",
                   {{0xC5, 0x07, 0xD0, 0x40, 0xF2, 0x10, 0x20, 0xF1, 0x33, 0xF8, 0xFE}},
                   {{0xC5, 0x07, 0}, {0xD0, 0x40, 0}, {0xF2, 0x10, 0x20}, {0xF1, 0x33, 0}, {0xF8, 0, 0}, {0xFE, 0, 0}},
                   0},
        ParserCase{"running status is dropped and counted",
                   {{0x90, 0x3C, 0x64, 0x3E, 0x64}},
                   {{0x90, 0x3C, 0x64}},
                   2},
        ParserCase{"a cut-off volume change is dropped, not sent with zero data",
                   {{0xB0, 0x07}, {0x90, 0x40, 0x50}},
                   {{0x90, 0x40, 0x50}},
                   1},
        ParserCase{"a status byte is never data: the cut-off message is dropped",
                   {{0x90, 0x3C, 0x80, 0x3C, 0x00}},
                   {{0x80, 0x3C, 0x00}},
                   1},
        ParserCase{"a real-time byte inside a message goes out alone",
                   {{0x90, 0x3C, 0xF8, 0x64}},
                   {{0xF8, 0, 0}, {0x90, 0x3C, 0x64}},
                   0},
        ParserCase{"system exclusive across packets with clock inside",
                   {{0xF0, 0x7E, 0x7F}, {0xF8, 0x09, 0x01, 0xF7}},
                   {{0xF8, 0, 0}, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}},
                   0},
        ParserCase{"a status byte ends a pending sysex: no later 0xF7 completes it",
                   {{0xF0, 0x7E, 0x90, 0x3C, 0x64, 0x01, 0xF7}},
                   {{0x90, 0x3C, 0x64}},
                   3},
        ParserCase{"a new 0xF0 drops the unfinished message",
                   {{0xF0, 0x01, 0xF0, 0x02, 0xF7}},
                   {{0xF0, 0x02, 0xF7}},
                   1},
        ParserCase{"undefined and unhandled status bytes make no event",
                   {{0xF4, 0xF9, 0xFD, 0xFF, 0xF6}},
                   {},
                   0}));

TEST(POSXMidiParserLimits, SysexOverOneMebibyteIsDroppedWhole)
{
    POSXMidiInSocket socket(nullptr, "1", 0, "Parser");
    Receiver receiver;
    PMidiInput input(nullptr, "In", "midi", &receiver, 0);
    input.connect(&socket);
    testing::internal::CaptureStderr();
    std::vector<uint8> chunk(60000, 0x55);
    // Static because it is large for a stack; the extra 70000 bytes leave room for a chunk of
    // 60000 in one packet.
    alignas(4) static uint8 storage[sizeof(MidiPacketList) + 70000];
    auto* list = reinterpret_cast<MidiPacketList*>(storage);
    auto feed = [&](const std::vector<uint8>& bytes) {
        midiPacketListAdd(list, sizeof storage, midiPacketListInit(list), 0, bytes.size(), bytes.data());
        socket.onPacketList(list);
    };
    // One mebibyte is 1 048 576 bytes. Seventeen chunks, 1 020 000 bytes, stay below that, and the
    // eighteenth goes past it.
    feed({0xF0});
    for (int i = 0; i < 18; ++i)  // 1 080 000 bytes
        feed(chunk);
    // 0x01 and 0xF7 still belong to the oversized message, so they end it without counting as
    // stray input. The note that follows in the same packet must come through.
    feed({0x01, 0xF7, 0x90, 0x3C, 0x64});
    testing::internal::GetCapturedStderr();
    const std::vector<Heard> heard = receiver.take();
    ASSERT_EQ(heard.size(), 1u) << "only the note after the oversized message";
    EXPECT_EQ(heard[0].bytes, msg({0x90, 0x3C, 0x64}));
    // One count for the whole message, however many bytes arrive after the limit has been passed.
    EXPECT_EQ(socket.getErrors().sysexTooLarge.load(), 1u);
    EXPECT_EQ(socket.getErrors().stray0xF7.load(), 0u);
    input.disconnectAll();
}

TEST(POSXMidiParserLimits, SysexAcrossListsTakesTheTimeOfItsStart)
{
    POSXMidiInSocket socket(nullptr, "1", 0, "Parser");
    Receiver receiver;
    PMidiInput input(nullptr, "In", "midi", &receiver, 0);
    input.connect(&socket);
    alignas(4) uint8 storage[sizeof(MidiPacketList)];
    auto* list = reinterpret_cast<MidiPacketList*>(storage);
    const uint8 first[] = {0xF0, 0x7E}, second[] = {0x7F, 0xF7, 0x3C, 0x64};
    midiPacketListAdd(list, sizeof storage, midiPacketListInit(list), 0, sizeof first, first);
    socket.onPacketList(list);
    // The second list overwrites the buffer of the first, so the socket must have copied the
    // opening bytes by now.
    midiPacketListAdd(list, sizeof storage, midiPacketListInit(list), 3000000000ull, sizeof second, second);
    testing::internal::CaptureStderr();
    socket.onPacketList(list);
    testing::internal::GetCapturedStderr();
    const std::vector<Heard> heard = receiver.take();
    ASSERT_EQ(heard.size(), 1u) << "the stray data after the message is dropped";
    EXPECT_EQ(heard[0].bytes, msg({0xF0, 0x7E, 0x7F, 0xF7}));
    // The time comes from the list that held 0xF0, not from the second one, which would give 3.0.
    EXPECT_DOUBLE_EQ(heard[0].time, 0.0) << "a time stamp of 0 gives time 0";
    // 0x3C and 0x64 follow the closing 0xF7 without a status byte of their own.
    EXPECT_EQ(socket.getErrors().strayData.load(), 2u);
    input.disconnectAll();
}

TEST(POSXMidiParserLimits, BadInputIsReportedFromTheMainThreadAtMostOnceASecond)
{
    // No input is connected: bad bytes are counted whether or not anyone listens.
    POSXMidiInSocket socket(nullptr, "1", 0, "Parser");
    alignas(4) uint8 storage[sizeof(MidiPacketList)];
    auto* list = reinterpret_cast<MidiPacketList*>(storage);
    const uint8 stray[] = {0x01, 0x02, 0x03};
    auto feed = [&] {
        midiPacketListAdd(list, sizeof storage, midiPacketListInit(list), 0, sizeof stray, stray);
        socket.onPacketList(list);
    };
    auto linesOf = [](const std::string& log) { return std::count(log.begin(), log.end(), '\n'); };
    testing::internal::CaptureStderr();
    for (int i = 0; i < 10; ++i)
        feed();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Ten lists of three stray bytes each; they are counted while nothing is written.
    EXPECT_EQ(socket.getErrors().strayData.load(), 30u);

    testing::internal::CaptureStderr();
    // The argument is the current time in seconds. The call at 10.0 reports 30, the one at 10.5
    // comes too early, the one at 11.0, exactly a second after the first, reports 33, and the one
    // at 12.0 finds nothing new. The reported figures are running totals, not the increase since
    // the last report.
    socket.reportBadInput(10.0);
    feed();
    socket.reportBadInput(10.5);  // new bad input, but within the second
    socket.reportBadInput(11.0);
    socket.reportBadInput(12.0);  // nothing new
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(linesOf(log), 2) << log;
    EXPECT_NE(log.find("30 data bytes without status"), std::string::npos) << log;
    EXPECT_NE(log.find("33 data bytes without status"), std::string::npos) << log;
}

}  // namespace
