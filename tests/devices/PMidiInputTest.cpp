/*
 * Follows MIDI events and messages through the input and output ports. An output passes an event
 * straight to the connected input, which calls its receiver with a receiver id before sendEvent
 * returns; the decoupled input instead queues the event and delivers it on the next "Idle"
 * message. Messages sent to a port go on to its device, except that "Reset MIDI" makes an input
 * produce a series of reset events for its receiver. RecordingReceiver notes what arrives, so the
 * tests can compare values, order and reference counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/FClassRegistry.h"
#include "core/FMessage.h"
#include "devices/PDevice.h"
#include "devices/PMidiEvent.h"
#include "devices/PMidiInput.h"
#include "devices/PMidiOutput.h"
#include "frame/UController.h"

namespace {

// A copy of the event's values, because the event itself may be released before the test looks at
// them.
struct Received
{
    int32 id;
    int status;
    int data1;
    int data2;
    double time;
    uint16 flags;
};

class RecordingReceiver : public IMidiEventReceiver
{
public:
    virtual ~RecordingReceiver() = default;
    void onMidiEvent(int32 receiverId, PMidiEvent* event) override
    {
        events.push_back(Received{receiverId, event->getRawStatus(), event->getData1(), event->getData2(),
                                  event->getTime(), event->getFlags()});
        // Read during the call, when an extra reference held by the port would still be visible.
        lastRefCount = event->getRefCount();
    }
    std::vector<Received> events;
    int32 lastRefCount = 0;
};

// A device that records the messages its ports forward to it.
class NotedDevice : public PDevice
{
    CM_CLASS(NotedDevice, PDevice)

public:
    NotedDevice() : PDevice("Noted", "Noted") {}
    // Counts before it looks at the message, so even a null message would raise the counter. The
    // device test relies on this.
    int32 notify(FMessage* message) override
    {
        ++notified;
        return message && message->is("Hello") ? 1 : 0;
    }
    int32 notified = 0;
};

CmObject* NotedDevice::clone() const
{
    return new NotedDevice();
}

}  // namespace

TEST(PMidiInput, HandsEventsToItsReceiverWithoutCopy)
{
    // Declared before the input, so it is destroyed after it: the input keeps its address.
    RecordingReceiver receiver;
    PMidiInput input(nullptr, "In", "midi", &receiver, 3);
    PMidiOutput source(nullptr, "Source", "system");
    ASSERT_TRUE(source.connect(&input));

    auto* event = new PMidiEvent(0x91, 60, 100);
    event->setTime(12.5);
    source.sendEvent(event);
    ASSERT_EQ(receiver.events.size(), 1u);
    EXPECT_EQ(receiver.events[0].id, 3);
    EXPECT_EQ(receiver.events[0].status, 0x91);
    EXPECT_DOUBLE_EQ(receiver.events[0].time, 12.5);
    EXPECT_EQ(receiver.lastRefCount, 1);  // the very event, no reference taken
    // This direct call delivers the event a second time, which is why the count below is 2.
    EXPECT_EQ(input.receiveEvent(event), 1);

    // A plain event is no MIDI message: the receiver does not see it.
    PEvent plain;
    source.sendEvent(&plain);
    EXPECT_EQ(receiver.events.size(), 2u);

    // Without a receiver the input still reports the event as handled, but nothing is recorded.
    input.setReceiver(nullptr);
    EXPECT_EQ(input.receiveEvent(event), 1);  // swallowed
    EXPECT_EQ(receiver.events.size(), 2u);
    event->release();
    source.disconnectAll();
}

TEST(PMidiInput, TypesSubtypesAndRegistration)
{
    PMidiInput input(nullptr, "In", "proxy", nullptr, 0);
    // The type is fixed by the class; the "proxy" passed above is the subtype. Both comparisons
    // ignore case.
    EXPECT_STREQ(input.getTypeName(), "midi");
    EXPECT_TRUE(input.isOfType("MIDI"));
    EXPECT_TRUE(input.isOfSubtype("Proxy"));
    EXPECT_FALSE(input.isOutput());
    EXPECT_GT(input.getPortNumber(), 0);
    PMidiOutput output(nullptr, "Out", nullptr);
    EXPECT_TRUE(output.isOutput());
    // A null subtype stays null and matches no name, so isOfSubtype has to cope with it.
    EXPECT_EQ(output.getSubtypeName(), nullptr);
    EXPECT_FALSE(output.isOfSubtype("system"));
    // Inputs and outputs draw from one running number, so this holds only while no other port is
    // created between the two.
    EXPECT_EQ(output.getPortNumber(), input.getPortNumber() + 1);

    for (const char* name : {"PMidiInput", "PMidiOutput"}) {
        CmObject* made = FClassRegistry::instance()->createInstance(name);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->isKindOf("PPort"));
        EXPECT_TRUE(static_cast<PPort*>(made)->isOfType("midi"));
        made->release();
    }
}

TEST(PMidiInput, MessagesGoToTheDevice)
{
    auto* device = new NotedDevice();
    PMidiInput input(device, "In", "midi", nullptr, 0);
    PMidiOutput output(device, "Out", "midi");
    FMessage hello("Hello");
    EXPECT_EQ(input.notify(&hello), 1);
    EXPECT_EQ(output.notify(&hello), 1);
    // A null message stops at the port: the device would have counted it, yet notified stays at 2.
    EXPECT_EQ(output.notify(nullptr), 0);
    EXPECT_EQ(device->notified, 2);
    PMidiInput orphan;
    EXPECT_EQ(orphan.notify(&hello), 0);
    device->release();
}

TEST(PMidiInput, ResetMidiForOneChannel)
{
    RecordingReceiver receiver;
    PMidiInput input(nullptr, "In", "midi", &receiver, 0);
    FMessage reset("Reset MIDI");
    // The attribute counts channels from 1, so 10 becomes the low half 9 in 0xB9, 0xD9 and 0xE9.
    reset.setIntAttr("Channel", 10);
    EXPECT_EQ(input.notify(&reset), 1);
    ASSERT_EQ(receiver.events.size(), 7u);
    // The order is part of the contract: five controllers, then channel pressure 0, then pitch
    // bend. Its data bytes 0 and 64 give 64 * 128 = 8192, the centre position.
    const int statuses[] = {0xB9, 0xB9, 0xB9, 0xB9, 0xB9, 0xD9, 0xE9};
    const int data1[] = {1, 2, 64, 121, 123, 0, 0};
    const int data2[] = {0, 0, 0, 0, 0, 127, 64};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(receiver.events[i].status, statuses[i]) << i;
        EXPECT_EQ(receiver.events[i].data1, data1[i]) << i;
        EXPECT_EQ(receiver.events[i].data2, data2[i]) << i;
        EXPECT_DOUBLE_EQ(receiver.events[i].time, -1.0);
        EXPECT_EQ(receiver.events[i].flags, 0x0114);
    }

    receiver.events.clear();
    // The message keeps its Channel attribute, and "Reduced" cuts the seven events to controllers
    // 121 and 123.
    reset.setIntAttr("Reduced", 1);
    input.notify(&reset);
    ASSERT_EQ(receiver.events.size(), 2u);
    EXPECT_EQ(receiver.events[0].data1, 121);
    EXPECT_EQ(receiver.events[1].data1, 123);
}

TEST(PMidiInput, ResetMidiForAllChannelsIsChannelMajor)
{
    RecordingReceiver receiver;
    PMidiInput input(nullptr, "In", "midi", &receiver, 0);
    FMessage reset("Reset MIDI");
    input.notify(&reset);
    // Without a Channel attribute all 16 channels are reset, 16 * 7 = 112 events. An event's index
    // is channel * 7 + position, so index 7 starts channel 1 and index 111 is 15 * 7 + 6, the
    // pitch bend of the last channel.
    ASSERT_EQ(receiver.events.size(), 112u);
    EXPECT_EQ(receiver.events[0].status, 0xB0);
    EXPECT_EQ(receiver.events[6].status, 0xE0);
    EXPECT_EQ(receiver.events[7].status, 0xB1);
    EXPECT_EQ(receiver.events[111].status, 0xEF);
}

TEST(PDecoupledMidiInput, DeliversQueuedEventsOnIdleInArrivalOrder)
{
    // The controller has to exist first, because the decoupled input registers itself there as an
    // idle handler. The inner block destroys the input before the controller is released.
    auto* controller = new UController();
    RecordingReceiver receiver;
    {
        PDecoupledMidiInput input(nullptr, "Proxy", &receiver, 5);
        EXPECT_STREQ(input.getClassName(), "PDecoupledMidiInput");
        EXPECT_TRUE(input.isOfSubtype("proxy"));
        EXPECT_EQ(controller->countIdleHandlers(), 1);

        FMessage idle("Idle");
        EXPECT_EQ(input.notify(&idle), 1);  // nothing queued
        EXPECT_TRUE(receiver.events.empty());

        std::vector<PMidiEvent*> sent;
        for (int i = 0; i < 45; ++i) {
            auto* event = new PMidiEvent(0x90, i, 1);
            input.receiveEvent(event);
            EXPECT_EQ(event->getRefCount(), 2);  // the queue's reference
            sent.push_back(event);
        }
        EXPECT_TRUE(receiver.events.empty());
        EXPECT_EQ(input.countPending(), 45);
        // One idle message empties the whole queue, in the order of arrival.
        input.notify(&idle);
        ASSERT_EQ(receiver.events.size(), 45u);
        for (int i = 0; i < 45; ++i) {
            EXPECT_EQ(receiver.events[static_cast<std::size_t>(i)].data1, i);
            EXPECT_EQ(receiver.events[static_cast<std::size_t>(i)].id, 5);
            // Back to 1: the queue drops its reference once the event has been delivered.
            EXPECT_EQ(sent[static_cast<std::size_t>(i)]->getRefCount(), 1);
        }

        // Events still queued at the end are released with the input.
        input.receiveEvent(sent[0]);
        EXPECT_EQ(sent[0]->getRefCount(), 2);
        // Removing the receiver stops new events from being queued but leaves the one already
        // waiting, as the pending count of 1 at the end shows.
        input.setReceiver(nullptr);
        input.receiveEvent(sent[1]);  // without receiver nothing is queued
        EXPECT_EQ(sent[1]->getRefCount(), 1);
        PDecoupledMidiInput* copy = static_cast<PDecoupledMidiInput*>(input.clone());
        // A clone starts with an empty queue, so a waiting event is not delivered twice.
        EXPECT_EQ(copy->countPending(), 0);
        copy->release();
        input.setReceiver(&receiver);
        for (PMidiEvent* event : sent)
            event->release();
        EXPECT_EQ(input.countPending(), 1);
    }
    // The input has signed off as idle handler in its destructor, so the controller keeps no
    // pointer to it.
    EXPECT_EQ(controller->countIdleHandlers(), 0);
    controller->release();
}
