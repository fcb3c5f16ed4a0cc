/*
 * Delivers incoming MIDI events to a receiver, either at once on the calling thread or later from
 * the idle message. In the direct input, receiveEvent calls the receiver straight away; the
 * decoupled input overrides it to queue the event, and its notify empties the queue on "Idle".
 * Resets take the same path: resetMidi builds events and passes them to the virtual receiveEvent,
 * so a decoupled input queues them too. The receiver is an atomic pointer that is read again for
 * each event, so clearing it stops later deliveries.
 */
#include "devices/PMidiInput.h"

#include "containers/CmArray.h"
#include "core/FMessage.h"
#include "devices/PMidiEvent.h"
#include "frame/UController.h"

CM_REGISTER_CLASS(PMidiInput, PMultiInput, 0);

namespace {

struct ResetRow
{
    int status;
    int data1;
    int data2;
};

// Controllers, channel pressure (its one data byte travels with 127 in the
// second) and pitch bend back to rest.
constexpr ResetRow kResetRows[] = {
    {0xB0, 1, 0}, {0xB0, 2, 0}, {0xB0, 64, 0}, {0xB0, 121, 0}, {0xB0, 123, 0}, {0xD0, 0, 127}, {0xE0, 0, 64},
};

}  // namespace

PMidiInput::PMidiInput() : PMidiInput(nullptr, nullptr, nullptr, nullptr, 0) {}

PMidiInput::PMidiInput(CmObject* d, const char* name, const char* sub, IMidiEventReceiver* r, int32 id)
    : PMultiInput(d, name), receiver(r), receiverId(id), subtype(sub)
{
    assignPortId();
}

// The receiver is read through getReceiver because an atomic cannot be copied; the copy then
// reports to the same receiver under the same id.
PMidiInput::PMidiInput(const PMidiInput& other)
    : PMultiInput(other), receiver(other.getReceiver()), receiverId(other.receiverId), subtype(other.subtype)
{
}

CmObject* PMidiInput::clone() const
{
    return new PMidiInput(*this);
}

void PMidiInput::setReceiver(IMidiEventReceiver* r)
{
    receiver.store(r, std::memory_order_release);
}

const char* PMidiInput::getTypeName()
{
    return "midi";
}

const char* PMidiInput::getSubtypeName()
{
    return subtype;
}

// The end of the road for incoming MIDI: the receiver is called on the
// delivering thread, without a copy and without a reference taken here.
int32 PMidiInput::receiveEvent(PEvent* event)
{
    IMidiEventReceiver* target = getReceiver();
    // Only MIDI events reach a MIDI receiver.
    if (auto* midi = dynamic_cast<PMidiEvent*>(event); target && midi)
        target->onMidiEvent(receiverId, midi);
    return 1;
}

int32 PMidiInput::notify(FMessage* message)
{
    // Handled before the device check, so a reset also works on an input without a device.
    if (message && message->is("Reset MIDI"))
        return resetMidi(message) ? 1 : 0;
    if (!message || !device)
        return 0;
    return device->notify(message);
}

bool PMidiInput::resetMidi(FMessage* message)
{
    const int64 channel = message->getIntAttr("Channel");
    const bool reduced = message->getIntAttr("Reduced") != 0;
    // Channel 0 stands for all channels, others count from 1: "Channel" 3 gives the range 2 to 2,
    // 0 gives 0 to 15. A full reset of all channels thus sends 16 * 7 = 112 events, a reduced one
    // 16 * 2 = 32.
    const int64 firstChannel = channel != 0 ? channel - 1 : 0;
    const int64 lastChannel = channel != 0 ? channel - 1 : 15;
    for (int64 c = firstChannel; c <= lastChannel; ++c) {
        for (const ResetRow& row : kResetRows) {
            if (reduced && row.data1 != 123 && row.data1 != 121)
                continue;
            // A new event for each row, since a decoupled input keeps a reference to it in its
            // queue; changing one shared event would alter those already queued. The release below
            // gives up only the reference held here.
            auto* event = new PMidiEvent(0, 0, 0);
            event->setTime(-1.0);
            event->addFlags(PEvent::kResetEvent);
            event->setChannel(static_cast<int>(c & 0x0F));
            event->setStatus(row.status);
            event->setData1(row.data1);
            event->setData2(row.data2);
            event->addFlags(PEvent::kResetEvent2);
            receiveEvent(event);
            event->release();
        }
    }
    return true;
}

// ---------------------------------------------------------------------------

PDecoupledMidiInput::PDecoupledMidiInput(CmObject* d, const char* name, IMidiEventReceiver* r, int32 id)
    : PMidiInput(d, name, "proxy", r, id)
{
    if (UController* controller = UController::getController())
        controller->addIdleHandler(this);
}

// A copy starts with an empty queue and is an idle handler of its own.
PDecoupledMidiInput::PDecoupledMidiInput(const PDecoupledMidiInput& other) : PMidiInput(other)
{
    if (UController* controller = UController::getController())
        controller->addIdleHandler(this);
}

PDecoupledMidiInput::~PDecoupledMidiInput()
{
    // Leaves the idle handlers first, so that no further "Idle" is asked of an object being
    // destroyed; the references still queued are then released without delivery.
    if (UController* controller = UController::getController())
        controller->removeIdleHandler(this);
    FLock::Holder hold(pendingLock);
    while (!pending.isEmpty())
        static_cast<PEvent*>(pending.removeFirst())->release();
}

CmObject* PDecoupledMidiInput::clone() const
{
    return new PDecoupledMidiInput(*this);
}

int32 PDecoupledMidiInput::receiveEvent(PEvent* event)
{
    if (getReceiver() && dynamic_cast<PMidiEvent*>(event)) {
        // The queue's own reference, taken before another thread can see the event, because the
        // caller may release its own once this returns. If the append fails, it is given up again.
        event->addRef();
        FLock::Holder hold(pendingLock);
        if (!pending.append(event))
            event->release();
    }
    return 1;
}

int32 PDecoupledMidiInput::countPending()
{
    FLock::Holder hold(pendingLock);
    return pending.getCount();
}

int32 PDecoupledMidiInput::notify(FMessage* message)
{
    if (!message || !message->is("Idle"))
        return PMidiInput::notify(message);
    CmArray taken(20, 20);
    // The array only carries the pointers; the references taken in receiveEvent move along with
    // them and are released one by one below.
    taken.setOwnership(CmContainer::kNotOwned);
    for (;;) {
        void* event = nullptr;
        {
            // The lock is held for one removal at a time, so a delivering thread waits only
            // briefly.
            FLock::Holder hold(pendingLock);
            if (pending.isEmpty())
                break;
            event = pending.removeFirst();
        }
        taken.add(static_cast<PEvent*>(event));
    }
    const int32 count = taken.getCount();
    for (int32 i = 0; i < count; ++i) {
        auto* event = static_cast<PMidiEvent*>(taken.at(i));
        // Without a receiver the event is dropped, but its reference must still be released.
        // Events that arrive during this loop wait for the next "Idle".
        if (IMidiEventReceiver* target = getReceiver())
            target->onMidiEvent(receiverId, event);
        event->release();
    }
    return 1;
}
