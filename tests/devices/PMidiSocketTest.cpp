/*
 * Drives the input and output MIDI sockets without a real driver. RecordingOutSocket replaces the
 * driver calls and keeps what would have gone out, and Listener connects to an input socket and
 * keeps what arrives. The scheduling tests hand events to receiveEvent() and then move time
 * themselves through dispatchDue(), so no result depends on a real clock. The input test feeds raw
 * bytes to receiveBytes() and compares the assembled messages. Events are reference counted:
 * makeEvent() gives the caller a reference and the local deliver() gives it up after sending.
 */
#include "devices/PMidiSocket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FClassRegistry.h"
#include "devices/PMidiEvent.h"
#include "devices/PSysexEvent.h"

namespace {

// Plain copies of the event's fields, since the event itself may have been released by the time a
// test looks.
struct Sent
{
    int status;
    int channel;
    int data1;
    int data2;
    double time;
};

// An output socket that records what it hands to the driver.
class RecordingOutSocket : public PMidiOutSocket
{
public:
    RecordingOutSocket() : PMidiOutSocket(nullptr, "Out") {}
    void sendNow(PMidiEvent* e) override
    {
        sent.push_back({e->getStatus(), e->getChannel(), e->getData1(), e->getData2(), e->getTime()});
    }
    void flushOutput() override { ++flushes; }
    // The base version is not called, so this override has to set the inherited driverOpen itself,
    // and closeDriverPort() has to clear it.
    bool openDriverPort() override
    {
        ++driverOpens;
        driverOpen = true;
        return true;
    }
    bool closeDriverPort() override
    {
        ++driverCloses;
        driverOpen = false;
        return true;
    }
    std::vector<Sent> sent;
    int flushes = 0;
    int driverOpens = 0;
    int driverCloses = 0;
};

// Records the events an input socket sends to it.
class Listener : public PMidiInput, public IMidiEventReceiver
{
public:
    // The object is its own receiver. Its IMidiEventReceiver base is constructed after PMidiInput,
    // so the pointer is set in the body, when both bases exist.
    Listener() : PMidiInput(nullptr, "Listener", "midi", nullptr, 0) { setReceiver(this); }
    // Bases are destroyed in reverse order, the receiver part first, so the pointer is cleared
    // while both still exist.
    ~Listener() override { setReceiver(nullptr); }
    void onMidiEvent(int32, PMidiEvent* event) override
    {
        auto* sysex = dynamic_cast<PSysexEvent*>(event);
        // A system exclusive event is kept whole, any other event as its status byte alone.
        messages.push_back(sysex ? std::vector<uint8>(sysex->getData(), sysex->getData() + sysex->getSize())
                                 : std::vector<uint8>{uint8(event->getRawStatus())});
        times.push_back(event->getTime());
    }
    std::vector<std::vector<uint8>> messages;
    std::vector<double> times;
};

PMidiEvent* makeEvent(int status, int d1, int d2, double time)
{
    auto* e = new PMidiEvent(status, d1, d2);
    e->setTime(time);
    return e;
}

void deliver(PMidiOutSocket& socket, PMidiEvent* e)
{
    // The reference is dropped straight after the call, so an event that has to wait must survive
    // in the socket's own queue.
    socket.receiveEvent(e);
    e->release();
}

TEST(PMidiSocketTest, SocketsAreSystemSocketsOfTheirDirection)
{
    PMidiInSocket in(nullptr, "In");
    PMidiOutSocket out(nullptr, "Out");
    EXPECT_TRUE(in.hasFlag(PPort::kSystemSocket));
    EXPECT_TRUE(out.hasFlag(PPort::kSystemSocket));
    EXPECT_STREQ(in.getSubtypeName(), "system");
    EXPECT_STREQ(out.getSubtypeName(), "system");
    // Directions are seen from the program: a socket for incoming MIDI feeds other ports and is
    // therefore an output port.
    EXPECT_TRUE(in.isOutput());
    EXPECT_FALSE(out.isOutput());
    EXPECT_FALSE(in.connectThru(&out, 0, 0));
    EXPECT_FALSE(in.disconnectThru(&out, 0, 0));
    EXPECT_FALSE(in.hasThru());
    EXPECT_TRUE(out.isScheduling());
    // The system flag comes with the constructor that takes a name. Sockets made without
    // arguments, here or through the class registry, do not have it.
    PMidiInSocket byName;
    EXPECT_FALSE(byName.hasFlag(PPort::kSystemSocket));
    for (const char* name : {"PMidiInSocket", "PMidiOutSocket"}) {
        CmObject* made = FClassRegistry::instance()->createInstance(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_FALSE(static_cast<PPort*>(made)->hasFlag(PPort::kSystemSocket));
        made->release();
    }
}

TEST(PMidiSocketTest, DriverSideIsOpenExactlyWhileOpenedAndConnected)
{
    RecordingOutSocket socket;
    PMidiOutput feeder(nullptr, "Feeder", "midi");
    // Opening alone is not enough, and neither is a connection to a closed socket: the driver side
    // needs both, whichever comes first.
    EXPECT_TRUE(socket.open());
    EXPECT_FALSE(socket.isDriverOpen()) << "nobody connected";
    ASSERT_TRUE(feeder.connect(&socket));
    EXPECT_TRUE(socket.isDriverOpen());
    EXPECT_TRUE(feeder.disconnect(&socket));
    EXPECT_FALSE(socket.isDriverOpen());
    EXPECT_EQ(socket.driverCloses, 1);
    // Connected before opening: open connects the driver, close lets go.
    feeder.connect(&socket);
    socket.close();
    EXPECT_FALSE(socket.isDriverOpen());
    socket.open();
    EXPECT_TRUE(socket.isDriverOpen());
    feeder.disconnectAll();

    PMidiInSocket in(nullptr, "In");
    Listener listener;
    in.open();
    EXPECT_FALSE(in.isDriverOpen());
    listener.connect(&in);
    EXPECT_TRUE(in.isDriverOpen());
    PMidiInput stranger(nullptr, "Stranger", "midi", nullptr, 0);
    // Removing a port that was not connected must fail without closing the driver side, because
    // the listener is still using it.
    EXPECT_FALSE(in.removeConnection(&stranger)) << "not connected";
    EXPECT_TRUE(in.isDriverOpen());
    listener.disconnectAll();
    EXPECT_FALSE(in.isDriverOpen());
}

TEST(PMidiSocketTest, NoteWithLengthQueuesItsNoteOffAndDispatchesInOrder)
{
    RecordingOutSocket socket;
    // Status 0x93 is a note-on on channel 3. Its length of 0.5 puts the note-off at 2.0 + 0.5 =
    // 2.5, and the third data value, 40, becomes the note-off's velocity.
    auto* note = makeEvent(0x93, 60, 100, 2.0);
    note->setLength(0.5);
    note->setData3(40);
    deliver(socket, note);
    EXPECT_TRUE(socket.sent.empty());
    EXPECT_EQ(socket.countQueued(), 2);
    // At 2.2 the note-on at 2.0 is due and the note-off at 2.5 is not, so one of the two queued
    // entries goes out.
    EXPECT_DOUBLE_EQ(socket.dispatchDue(2.2), 2.0);
    ASSERT_EQ(socket.sent.size(), 1u);
    EXPECT_EQ(socket.sent[0].status, 0x90);
    EXPECT_DOUBLE_EQ(socket.dispatchDue(3.0), PMidiOutSocket::kNothingPending);
    ASSERT_EQ(socket.sent.size(), 2u);
    EXPECT_EQ(socket.sent[1].status, 0x80);
    EXPECT_EQ(socket.sent[1].channel, 3);
    EXPECT_EQ(socket.sent[1].data2, 40) << "release velocity";
    EXPECT_DOUBLE_EQ(socket.sent[1].time, 2.5);
    // The answer is the same whether the last entry has just gone out, as at 3.0, or the queue was
    // empty to begin with, as here.
    EXPECT_DOUBLE_EQ(socket.dispatchDue(4.0), PMidiOutSocket::kNothingPending);
}

TEST(PMidiSocketTest, SchedulingEdgeCases)
{
    RecordingOutSocket socket;
    auto* plain = makeEvent(0x90, 60, 100, 1.0);
    plain->setLength(1.0);
    plain->addFlags(PEvent::kNoAutoNoteOff);
    deliver(socket, plain);
    EXPECT_EQ(socket.countQueued(), 1) << "no automatic note-off";

    // A negative time means at once: the event passes by the queue, and the note waiting for 1.0
    // stays where it is.
    auto* now = makeEvent(0xB0, 7, 90, -1.0);
    deliver(socket, now);
    ASSERT_EQ(socket.sent.size(), 1u) << "immediate events go out at once";
    EXPECT_EQ(socket.countQueued(), 1);

    EXPECT_DOUBLE_EQ(socket.dispatchDue(1.0), 0.0) << "an event exactly at now waits";
    EXPECT_EQ(socket.sent.size(), 1u);

    // The queue holds a copy: changing the event after sending changes nothing.
    auto* later = makeEvent(0xB0, 1, 2, 5.0);
    socket.receiveEvent(later);
    later->setData1(99);
    later->release();
    // Two events go out here, the note left at 1.0 and the controller at 5.0, which makes three
    // with the immediate one.
    socket.dispatchDue(6.0);
    ASSERT_EQ(socket.sent.size(), 3u);
    EXPECT_EQ(socket.sent[2].data1, 1);

    // An event that is not a MIDI event is refused with 0.
    PEvent notMidi;
    EXPECT_EQ(socket.receiveEvent(&notMidi), 0);
}

TEST(PMidiSocketTest, AllNotesOffEndsSoundingNotesOnly)
{
    RecordingOutSocket socket;
    // A sounding note: its note-on went out, its note-off is queued.
    auto* sounding = makeEvent(0x90, 60, 100, 1.0);
    sounding->setLength(10.0);
    deliver(socket, sounding);
    socket.dispatchDue(2.0);
    ASSERT_EQ(socket.sent.size(), 1u);
    // A pending note: note-on and note-off both queued.
    auto* pending = makeEvent(0x90, 64, 100, 5.0);
    pending->setLength(1.0);
    deliver(socket, pending);
    // The three entries are the first note's note-off at 11.0 and the second note's pair at 5.0
    // and 6.0.
    EXPECT_EQ(socket.countQueued(), 3);

    deliver(socket, makeEvent(0xB0, 123, 0, -1.0));
    ASSERT_EQ(socket.sent.size(), 3u);
    EXPECT_EQ(socket.sent[1].status, 0x80);
    EXPECT_EQ(socket.sent[1].data1, 60);
    // The sounding note is ended at 1.1 instead of its queued 11.0, and before the controller
    // itself goes out. Note 64 had not started, so both its entries vanish unsent.
    EXPECT_DOUBLE_EQ(socket.sent[1].time, 1.0 + 0.1);
    EXPECT_EQ(socket.sent[2].status, 0xB0);
    EXPECT_EQ(socket.sent[2].data1, 123);
    EXPECT_EQ(socket.countQueued(), 0);
}

TEST(PMidiSocketTest, CancelPendingSendsTheNoteOffsAndEmptiesTheQueue)
{
    RecordingOutSocket socket;
    for (int note : {60, 62}) {
        auto* e = makeEvent(0x90, note, 100, 3.0 + note);
        e->setLength(1.0);
        deliver(socket, e);
    }
    // Unlike the all-notes-off controller above, this sends the note-offs even of notes whose
    // note-ons are still queued; the note-ons are dropped.
    socket.cancelPending(0);
    EXPECT_EQ(socket.countQueued(), 0);
    ASSERT_EQ(socket.sent.size(), 2u);
    for (const Sent& s : socket.sent) {
        EXPECT_EQ(s.status, 0x80);
        // The queued note-offs stood at 64.0 and 66.0. Nothing has been dispatched yet, so both
        // are stamped 0.1.
        EXPECT_DOUBLE_EQ(s.time, 0.1);
    }
}

// A sysex message is delivered whole: a new 0xF0 or any other status byte
// but a real-time one (0xF8-0xFF) ends the unfinished one, which is dropped.
struct SysexBytesCase
{
    const char* name;
    std::vector<uint8> bytes;
    // Complete messages with their 0xF0 and 0xF7, in order of arrival; an empty list means that
    // nothing may be delivered.
    std::vector<std::vector<uint8>> delivered;
};

TEST(PMidiSocketTest, ReceiveBytesAssemblesSystemExclusiveMessages)
{
    // In the third case 0x90 drops the message begun by 0xF0 0x01, so the later 0xF7 has nothing
    // to complete. No note event appears either, because receiveBytes() delivers system exclusive
    // messages and nothing else here.
    const SysexBytesCase cases[] = {
        {"whole message, stray bytes around it", {0x01, 0xF0, 0x43, 0x12, 0xF7, 0xF7, 0x05}, {{0xF0, 0x43, 0x12, 0xF7}}},
        {"a new start drops the unfinished one", {0xF0, 0x7E, 0xF0, 0x43, 0xF7}, {{0xF0, 0x43, 0xF7}}},
        {"a channel status ends it", {0xF0, 0x01, 0x90, 0x02, 0xF7}, {}},
        {"a system common status ends it", {0xF0, 0x01, 0xF2, 0x02, 0xF7}, {}},
        {"real-time bytes inside are passed over", {0xF0, 0x01, 0xF8, 0xFE, 0x02, 0xF7}, {{0xF0, 0x01, 0x02, 0xF7}}},
        {"after an ended one the next arrives", {0xF0, 0x01, 0x80, 0xF0, 0x02, 0xF7}, {{0xF0, 0x02, 0xF7}}},
    };
    for (const SysexBytesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new socket, so an unfinished message cannot run on into the next case.
        PMidiInSocket in(nullptr, "In");
        Listener listener;
        listener.connect(&in);
        in.receiveBytes(1.5, c.bytes.data(), static_cast<int32>(c.bytes.size()));
        EXPECT_EQ(listener.messages, c.delivered);
        for (const double time : listener.times)
            EXPECT_DOUBLE_EQ(time, 1.5);
        listener.disconnectAll();
    }
}

}  // namespace
