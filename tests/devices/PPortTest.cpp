/*
 * Checks how ports connect, deliver events, name themselves, report changes, store their settings
 * and pass a key on from device to device. Small port subclasses count, cut off or hold up what
 * reaches them, which lets a test look at a delivery from the inside. A connection is held by both
 * ends, so changes made on one port are checked on its peer as well. Delivery walks an array of
 * connections that a change replaces and does not edit. Replaced arrays go to a retired list that
 * the ports share, and it can be emptied once no walk is running.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "../archive/TestArchive.h"
#include "PortTestKit.h"
#include "archive/FAttributes.h"
#include "core/FClassRegistry.h"
#include "devices/PDevice.h"
#include "devices/PEvent.h"
#include "devices/PPort.h"
#include "devices/PPortConnections.h"
#include "devices/PPortID.h"
#include "devices/PPortRegistry.h"
#include "io/FMemoryStream.h"

namespace {

// An input that counts what reaches it.
class CountingInput : public PMultiInput
{
    // The macro declares clone(), which is why each of these classes defines it outside its body.
    CM_CLASS(CountingInput, PMultiInput)

public:
    explicit CountingInput(CmObject* device = nullptr, const char* name = "in") : PMultiInput(device, name) {}
    int32 receiveEvent(PEvent* event) override
    {
        // Two walker threads can deliver to the same input at once, so the count has to be atomic.
        // Relaxed order is enough, because the total is read after the threads are joined.
        received.fetch_add(1, std::memory_order_relaxed);
        last = event;
        return 1;
    }
    void forwardToDevicePorts(int32 key) override
    {
        ++forwarded;
        lastKey = key;
        // The base call carries the walk on to the device's other side. Without it the count would
        // still rise here, but the ports behind this one would not be reached.
        PMultiInput::forwardToDevicePorts(key);
    }
    std::atomic<int64> received{0};
    // A bare pointer that takes no reference; the test of sendEvent relies on this when it expects
    // the event's count to be 1 still.
    PEvent* last = nullptr;
    int32 forwarded = 0;
    // Starts at -1, which is neither of the keys the tests send (7 and 0), so a call that did not
    // arrive shows.
    int32 lastKey = -1;
};

CmObject* CountingInput::clone() const
{
    // The copy shares the device but starts with fresh counters and the default name.
    return new CountingInput(device, "in");
}

class CountingOutput : public PMultiOutput
{
    CM_CLASS(CountingOutput, PMultiOutput)

public:
    explicit CountingOutput(CmObject* device = nullptr, const char* name = "out") : PMultiOutput(device, name) {}
    void forwardToDevicePorts(int32 key) override
    {
        ++forwarded;
        PMultiOutput::forwardToDevicePorts(key);
    }
    int32 forwarded = 0;
};

CmObject* CountingOutput::clone() const
{
    return new CountingOutput(device, "out");
}

// An input that cuts its own connections from within a delivery, while the sender is still in the
// middle of its walk.
class SelfRemoving : public PMultiInput
{
    CM_CLASS(SelfRemoving, PMultiInput)

public:
    int32 receiveEvent(PEvent*) override
    {
        ++calls;
        disconnectAll();
        return 1;
    }
    int32 calls = 0;
};

CmObject* SelfRemoving::clone() const
{
    return new SelfRemoving();
}

// An input whose delivery waits, when armed, until it is let go: a walk in
// flight that another thread can change the connections under.
class StallingInput : public PMultiInput
{
    CM_CLASS(StallingInput, PMultiInput)

public:
    int32 receiveEvent(PEvent*) override
    {
        // Unarmed, the input returns at once and behaves like an ordinary one. Armed, it reports
        // that it is inside and then holds the sender's thread until letGo is set.
        if (armed.load()) {
            inside.store(true);
            while (!letGo.load())
                std::this_thread::yield();
        }
        return 1;
    }
    std::atomic<bool> armed{false};
    // The flags form a handshake: the test sets armed before the walk starts, waits for inside,
    // changes the connections, then sets letGo. Leaving out the last step would hang the walker.
    std::atomic<bool> inside{false};
    std::atomic<bool> letGo{false};
};

CmObject* StallingInput::clone() const
{
    return new StallingInput();
}

// Tells whether both ends agree, which is also the case when neither knows the other. It does not
// show that a connection exists.
bool symmetric(PPort* a, PPort* b)
{
    return a->isConnectedTo(b) == b->isConnectedTo(a);
}

}  // namespace

TEST(PPort, ClassesFlagsAndTypes)
{
    struct Case
    {
        const char* name;
        uint32 flags;
        bool output;
    };
    // Bit 0x01 marks an input and 0x02 a port that takes many connections, so PMultiInput has
    // both, 0x03, and the single POutput has neither.
    const Case cases[] = {{"PInput", 0x01, false},
                          {"POutput", 0x00, true},
                          {"PMultiInput", 0x03, false},
                          {"PMultiOutput", 0x02, true}};
    for (const Case& c : cases) {
        CmObject* made = FClassRegistry::instance()->createInstance(c.name);
        ASSERT_NE(made, nullptr) << c.name;
        auto* port = static_cast<PPort*>(made);
        EXPECT_TRUE(port->isKindOf("PPort")) << c.name;
        EXPECT_EQ(port->getFlags(), c.flags) << c.name;
        EXPECT_EQ(port->isOutput(), c.output) << c.name;
        EXPECT_FALSE(port->isOfType(nullptr));
        EXPECT_FALSE(port->isOfType("midi"));  // a plain port has no type
        // -1 stands for a port that has not been given a number by assignPortId() yet.
        EXPECT_EQ(port->getPortNumber(), -1);
        CmObject* copy = port->clone();
        EXPECT_STREQ(copy->getClassName(), c.name);
        // The clone is an object with a reference of its own, so it is released apart from the
        // port it was made from.
        copy->release();
        made->release();
    }
    // The abstract port is created by name as a plain object.
    CmObject* plain = FClassRegistry::instance()->createInstance("PPort");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isKindOf("PPort"));
    plain->release();
}

TEST(PPort, ConnectIsSymmetricAndSinglePortsReplace)
{
    PInput single;
    POutput a;
    POutput b;
    EXPECT_TRUE(single.connect(&a));
    EXPECT_FALSE(single.connect(&a));  // already connected
    EXPECT_EQ(single.getConnectionCount(), 1);
    EXPECT_TRUE(single.connect(&b));  // replaces a on both sides
    EXPECT_EQ(single.getConnectionCount(), 1);
    EXPECT_EQ(single.getConnection(0), &b);
    EXPECT_EQ(a.getConnectionCount(), 0);
    EXPECT_TRUE(symmetric(&single, &a) && symmetric(&single, &b));

    PMultiInput multi;
    EXPECT_TRUE(multi.connect(&a));
    EXPECT_TRUE(multi.connect(&b));  // b is single: it drops `single`
    EXPECT_EQ(multi.getConnectionCount(), 2);
    EXPECT_EQ(single.getConnectionCount(), 0);
    // With two connections the valid indexes are 0 and 1. An index on either side of that range
    // gives null.
    EXPECT_EQ(multi.getConnection(-1), nullptr);
    EXPECT_EQ(multi.getConnection(2), nullptr);
    EXPECT_TRUE(multi.isConnected());

    EXPECT_FALSE(multi.connect(nullptr));
    // single lost a when b replaced it, so there is nothing to disconnect and the answer is false.
    EXPECT_FALSE(single.disconnect(&a));
    EXPECT_TRUE(multi.disconnect(&a));
    EXPECT_FALSE(a.isConnectedTo(&multi));
    EXPECT_TRUE(multi.disconnectAll());
    // Calling it again with nothing connected still returns true, unlike disconnect(), which
    // returns false for a port it does not hold.
    EXPECT_TRUE(multi.disconnectAll());
    EXPECT_EQ(b.getConnectionCount(), 0);

    // An exclusive port takes a multi port's connections over.
    PMultiOutput exclusive;
    exclusive.setFlags(PPort::kExclusive);
    PMultiOutput other;
    EXPECT_TRUE(multi.connect(&other));
    // The exclusive newcomer pushes other out, so the count is 1 and not 2, even though multi
    // could hold both.
    EXPECT_TRUE(multi.connect(&exclusive));
    EXPECT_EQ(multi.getConnectionCount(), 1);
    EXPECT_TRUE(multi.hasExclusiveConnection());
    EXPECT_TRUE(multi.connect(&other));  // an exclusive connection is dropped first
    EXPECT_EQ(multi.getConnectionCount(), 1);
    multi.disconnectAll();
}

TEST(PPort, SendEventReachesEveryConnectedPortInOrder)
{
    PMultiOutput out;
    CountingInput first;
    CountingInput second;
    CountingInput third;
    out.connect(&first);
    out.connect(&second);
    out.connect(&third);
    auto* event = new PEvent();
    out.sendEvent(event);
    EXPECT_EQ(first.received, 1);
    EXPECT_EQ(second.received, 1);
    EXPECT_EQ(third.received, 1);
    EXPECT_EQ(third.last, event);
    // The new event starts with the test's one reference. A count above 1 here would mean that a
    // receiver or the walk had held on to it.
    EXPECT_EQ(event->getRefCount(), 1);  // nobody kept it
    // Taking out the middle port shows that the walk closes the gap: second stays at 1 while
    // third, behind it, goes to 2.
    out.disconnect(&second);
    out.sendEvent(event);
    EXPECT_EQ(second.received, 1);
    EXPECT_EQ(third.received, 2);
    event->release();
    out.disconnectAll();
}

TEST(PPort, TakeConnectionsMovesThemInOrder)
{
    PMultiOutput from;
    PMultiOutput to;
    CountingInput a;
    CountingInput b;
    from.connect(&a);
    from.connect(&b);
    // Both ends have to change: from is left empty, and a and b must now name to as their peer, in
    // the old order.
    to.takeConnections(&from);
    EXPECT_EQ(from.getConnectionCount(), 0);
    ASSERT_EQ(to.getConnectionCount(), 2);
    EXPECT_EQ(to.getConnection(0), &a);
    EXPECT_EQ(to.getConnection(1), &b);
    EXPECT_TRUE(a.isConnectedTo(&to));
    EXPECT_FALSE(a.isConnectedTo(&from));

    // b stays unmarked, so the lookup has one port to find. With a null argument it finds none,
    // although a is still marked.
    a.setFlags(PPort::kRegistered);
    EXPECT_EQ(to.findRegisteredConnection(&to), &a);
    EXPECT_EQ(to.findRegisteredConnection(nullptr), nullptr);
    EXPECT_TRUE(to.hasEnabledConnection());
    a.setEnabled(false);
    // One enabled peer is enough for hasEnabledConnection(), so both have to be switched off
    // before it turns false.
    b.setEnabled(false);
    EXPECT_FALSE(to.hasEnabledConnection());
    to.disconnectAll();
}

TEST(PPort, NamesNumbersAndIdentifiers)
{
    PMultiInput port(nullptr, "Source 1");
    // A port without a device has no identifier: both forms answer false, and a null result object
    // is refused in the same way.
    PPortID id;
    EXPECT_FALSE(port.getPortID(id));
    FTypes::StringResult* result = new FTypes::StringResult();
    EXPECT_FALSE(port.getPortIDString(result));
    EXPECT_FALSE(port.getPortIDString(nullptr));
    EXPECT_EQ(port.getDeviceNameText(), nullptr);
    EXPECT_STREQ(port.getDisplayNameText(), "Source 1");
    EXPECT_TRUE(port.rename("Keys"));
    EXPECT_STREQ(port.getDisplayNameText(), "Keys");

    auto* device = new PDevice("Synth", "Synth");
    PMultiOutput owned(device, "Out A");
    EXPECT_STREQ(owned.getDeviceNameText(), "Synth");
    ASSERT_TRUE(owned.getPortIDString(result));
    // The parts are the side, the device and the port. The side is the device's, so an output port
    // gets "I" and the input below gets "O".
    EXPECT_STREQ(result->getText(), "I|Synth|Out A");
    PMultiInput ownedInput(device, "In A");
    ASSERT_TRUE(ownedInput.getPortID(id));
    EXPECT_STREQ(id.text(), "O|Synth|In A");
    result->release();
    device->release();

    // The interface face answers for the port.
    void* face = nullptr;
    // A result of 0 is success, and the face comes with a reference. It is released below, which
    // brings the port's count back to 1.
    ASSERT_EQ(port.queryInterface(IPort::iid.bytes(), &face), 0);
    auto* iport = static_cast<IPort*>(face);
    EXPECT_FALSE(iport->isOutput());
    EXPECT_STREQ(iport->getDisplayNameText(), "Keys");
    EXPECT_FALSE(iport->isConnected());
    iport->release();
    EXPECT_EQ(port.getRefCount(), 1);

    PInput numbered;
    numbered.assignPortId();
    const int32 number = numbered.getPortNumber();
    EXPECT_GT(number, 0);
    // A second call must keep the number, since other code finds a port by it. The next port then
    // gets number + 1, which holds because nothing else is numbered in between.
    numbered.assignPortId();
    EXPECT_EQ(numbered.getPortNumber(), number);
    PInput next;
    next.assignPortId();
    EXPECT_EQ(next.getPortNumber(), number + 1);
}

TEST(PPort, RegistryHearsOnlyRealNameAndVisibilityChanges)
{
    PPortRegistry* registry = PPortRegistry::instance();
    porttest::NotificationLog log;
    registry->addNotification(&log);
    PMultiInput port(nullptr, "In");
    port.setUserName("Keys");
    port.setUserName("Keys");
    port.setVisible(true);
    port.setVisible(false);
    port.setVisible(false);
    registry->removeNotification(&log);
    // Seven calls in all, five of them setters, leave two codes: one 101 for the first "Keys" and
    // one 102 for the first hiding. Setting the same name again, showing a visible port and hiding
    // a hidden one send nothing.
    EXPECT_EQ(log.codes, (std::vector<int32>{101, 102}));
    EXPECT_FALSE(port.isVisible());
}

TEST(PPort, StoredSettings)
{
    PMultiInput port(nullptr, "In 1");
    port.setUserName("In 1");
    FAttributes same;
    port.storePortAttributes(same);
    // A user name equal to the system name is no real choice, so it is left out of the stored
    // settings.
    EXPECT_EQ(same.getString("UserName"), nullptr);

    port.setUserName("Piano");
    port.setVisible(false);
    FAttributes stored;
    port.storePortAttributes(stored);
    EXPECT_STREQ(stored.getString("UserName"), "Piano");
    EXPECT_EQ(stored.getInt64("Hidden"), 1);

    PMultiInput restored(nullptr, "In 1");
    restored.restorePortAttributes(stored);
    EXPECT_STREQ(restored.getUserName().text(), "Piano");
    EXPECT_FALSE(restored.isVisible());
    FAttributes empty;
    // Restoring replaces and does not merge: attributes that are missing put the port back to no
    // user name and visible, even though it was renamed and hidden a moment ago.
    restored.restorePortAttributes(empty);
    EXPECT_TRUE(restored.getUserName().isEmpty());
    EXPECT_TRUE(restored.isVisible());
}

TEST(PPort, BinaryArchiveConnectsNothing)
{
    PMultiOutput port(nullptr, "abc");
    CountingInput a, b, c;
    port.connect(&a);
    port.connect(&b);
    port.connect(&c);
    FMemoryStream stream;
    {
        TestArchive writer(&stream, true);
        EXPECT_TRUE(port.writeArchive(writer));
    }
    port.disconnectAll();
    // name (length 4 with its NUL, "abc"), 0, 3, six empty strings
    stream.rewind();
    // Set to -1 so that a value left untouched by a failed read could not pass for one of the
    // expected zeros.
    int32 value = -1;
    ASSERT_TRUE(stream.readInt32(value));
    EXPECT_EQ(value, 4);
    char text[4] = {};
    ASSERT_EQ(stream.readRaw(text, 4), 4);
    EXPECT_STREQ(text, "abc");
    // The 3 is the number of connections at the time of writing. The name takes 4 + 4 bytes and
    // these eight numbers 32, so the stream holds 40 bytes in all.
    const int32 expected[] = {0, 3, 0, 0, 0, 0, 0, 0};
    for (int32 e : expected) {
        ASSERT_TRUE(stream.readInt32(value));
        EXPECT_EQ(value, e);
    }
    EXPECT_EQ(stream.getSize(), 4 + 4 + 4 * 8);

    stream.rewind();
    PMultiOutput read;
    TestArchive reader(&stream, false);
    // The reader has to get past the connection entries as well as the name, yet it must leave the
    // new port unconnected.
    EXPECT_TRUE(read.readArchive(reader));
    EXPECT_STREQ(read.getSystemName().text(), "abc");
    EXPECT_EQ(read.getConnectionCount(), 0);
}

TEST(PPort, ForwardingWalkCrossesDevicesAndStopsOnACycle)
{
    // dev1: output A, input D; dev2: input B, output C. A-B and C-D make a
    // cycle A -> B -> (dev2) C -> D -> (dev1) A.
    auto* dev1 = new PDevice("One", "One");
    auto* dev2 = new PDevice("Two", "Two");
    auto* A = new CountingOutput(dev1, "A");
    auto* D = new CountingInput(dev1, "D");
    auto* B = new CountingInput(dev2, "B");
    auto* C = new CountingOutput(dev2, "C");
    dev1->addOutput(A, false);
    dev1->addInput(D, false);
    dev2->addInput(B, false);
    dev2->addOutput(C, false);
    A->connect(B);
    C->connect(D);

    // The key goes from A to B, across dev2 to C, on to D and back into dev1. There the walk has
    // to end, or B would be called a second time and the walk would go round without end.
    A->forwardToConnections(7);
    EXPECT_EQ(B->forwarded, 1);
    EXPECT_EQ(B->lastKey, 7);
    EXPECT_EQ(D->forwarded, 1);
    EXPECT_EQ(A->forwarded, 0);  // nobody is connected to A from the other side

    // A system socket ends the walk.
    B->setFlags(PPort::kSystemSocket);
    // B itself is still called, which makes 2, but it no longer passes the key across dev2, so D
    // stays at 1.
    A->forwardToConnections(0);
    EXPECT_EQ(B->forwarded, 2);
    EXPECT_EQ(D->forwarded, 1);

    // The connections cross from one device to the other, so they are cut before either device is
    // let go.
    A->disconnectAll();
    C->disconnectAll();
    dev1->release();
    dev2->release();
}

// Deliveries on one thread while another changes the connections: every
// array a walk reads stays alive until the walk ends (ASan would see a use
// after free), and retired arrays are freed once no walk is running.
TEST(PPort, ConnectionChangesDuringConcurrentWalks)
{
    PMultiOutput out(nullptr, "out");
    constexpr int kInputs = 8;
    std::vector<CountingInput*> inputs;
    for (int i = 0; i < kInputs; ++i)
        inputs.push_back(new CountingInput(nullptr, "in"));
    out.connect(inputs[0]);

    std::atomic<bool> stop{false};
    std::atomic<int64> walks{0};
    auto* event = new PEvent();
    std::vector<std::thread> walkers;
    for (int w = 0; w < 2; ++w) {
        walkers.emplace_back([&] {
            while (!stop.load(std::memory_order_relaxed)) {
                out.sendEvent(event);
                walks.fetch_add(1, std::memory_order_relaxed);
            }
        });
    }
    // Each of the 8 inputs is switched 3000 / 8 = 375 times, an odd number. inputs[0] was
    // connected at the start and ends disconnected; the other seven end connected.
    for (int round = 0; round < 3000; ++round) {
        CountingInput* port = inputs[static_cast<std::size_t>(round % kInputs)];
        if (port->isConnectedTo(&out))
            out.disconnect(port);
        else
            out.connect(port);
    }
    // The changes can be over before the walkers have got going, so the test waits for 1000 walks
    // before it stops them.
    while (walks.load() < 1000)
        std::this_thread::yield();
    stop = true;
    for (std::thread& walker : walkers)
        walker.join();

    int64 received = 0;
    for (CountingInput* port : inputs)
        received += port->received.load();
    EXPECT_GT(received, 0);
    for (CountingInput* port : inputs)
        EXPECT_TRUE(symmetric(&out, port));

    out.disconnectAll();
    // Collecting after the join matters: with no walk left, not one retired array has a reason to
    // stay.
    PPort::collectRetiredConnections();
    EXPECT_EQ(PPortConnections::countRetired(), 0);
    EXPECT_EQ(out.getConnectionCount(), 0);
    for (CountingInput* port : inputs)
        port->release();
    event->release();
}

TEST(PPort, ConnectionChangeInsideADeliveryIsSafe)
{
    // A receiver that disconnects itself while the walk that called it is
    // still reading the array.
    PMultiOutput out;
    SelfRemoving first;
    CountingInput second;
    out.connect(&first);
    out.connect(&second);
    PEvent event;
    out.sendEvent(&event);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.received, 1);  // the walk finishes on the array it started with
    EXPECT_EQ(out.getConnectionCount(), 1);
    out.sendEvent(&event);
    // The first delivery took the port off for good, so a second event passes it by.
    EXPECT_EQ(first.calls, 1);
    out.disconnectAll();
}

TEST(PPort, ReplacedConnectionsLiveUntilTheWalkInFlightEnds)
{
    PMultiOutput out;
    StallingInput stalling;
    CountingInput after;
    out.connect(&stalling);
    out.connect(&after);
    // The retired list is shared, so arrays left by earlier tests are cleared first. Otherwise the
    // counts below would say nothing about this walk.
    PPort::collectRetiredConnections();
    ASSERT_EQ(PPortConnections::countRetired(), 0);

    stalling.armed = true;
    PEvent event;
    std::thread walker([&] { out.sendEvent(&event); });
    // Once inside is set, the walk is known to have read its array. A change made earlier could
    // come before that read and prove nothing.
    while (!stalling.inside.load())
        std::this_thread::yield();

    // The walk stands in the first delivery of the array it read. Replace
    // that array several times: none of the arrays may be freed yet.
    CountingInput extra;
    for (int i = 0; i < 5; ++i) {
        out.connect(&extra);
        out.disconnect(&extra);
    }
    out.disconnect(&after);
    PPort::collectRetiredConnections();
    // An EXPECT and not an ASSERT: returning from here would destroy a thread that is still
    // joinable, and that ends the whole program. At least 1 is asked for, so the test does not
    // depend on how many arrays a change leaves behind.
    EXPECT_GE(PPortConnections::countRetired(), 1);

    // This has to come before join(), since the walker spins inside the input until it sees the
    // flag.
    stalling.letGo = true;
    walker.join();
    // The walk finished on its own array: the port it had not reached yet
    // still got the event, although it was disconnected meanwhile.
    EXPECT_EQ(after.received, 1);
    // extra was connected and removed five times, but it was not in the array the walk had started
    // with.
    EXPECT_EQ(extra.received, 0);
    PPort::collectRetiredConnections();
    EXPECT_EQ(PPortConnections::countRetired(), 0);
    out.disconnectAll();
}
