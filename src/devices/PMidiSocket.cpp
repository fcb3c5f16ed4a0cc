/*
 * Implements the sockets between MIDI drivers and the program's ports. Both kinds open their
 * driver side once the socket is open and has a connection, and close it when the last connection
 * or the socket itself goes. On the way in, raw bytes are gathered into system-exclusive events
 * and sent to the connected ports. On the way out, receiveEvent passes events to scheduleEvent,
 * which sends immediate ones and queues copies of the others for dispatchDue. sendNow and
 * flushOutput are empty here, so real output needs a derived class.
 */
#include "devices/PMidiSocket.h"

#include <cstdint>

#include "devices/PMidiEvent.h"
#include "devices/PSysexEvent.h"

CM_REGISTER_CLASS(PMidiInSocket, PMidiOutput, 0);
CM_REGISTER_CLASS(PMidiOutSocket, PMidiInput, 0);

namespace {

constexpr int kNoteOff = 0x80;
constexpr int kNoteOn = 0x90;
constexpr int kControlChange = 0xB0;
constexpr int kAllNotesOff = 123;
// Marks a queued note-off whose note never sounded, so it is not sent.
constexpr int kCancelledStatus = 0xFE;

}  // namespace

// ---- PMidiInSocket ----

PMidiInSocket::PMidiInSocket() : PMidiOutput(nullptr, nullptr, nullptr) {}

PMidiInSocket::PMidiInSocket(CmObject* d, const char* name) : PMidiOutput(d, name, "system")
{
    setFlags(kSystemSocket);
}

PMidiInSocket::PMidiInSocket(const PMidiInSocket& other) : PMidiOutput(other) {}

PMidiInSocket::~PMidiInSocket()
{
    if (pendingSysex)
        pendingSysex->release();
}

CmObject* PMidiInSocket::clone() const
{
    return new PMidiInSocket(*this);
}

// The result of openDriverPort is not passed on: opened records that the device wants the socket
// open. If the driver side failed, driverOpen is still false and the next addConnection tries
// again.
bool PMidiInSocket::open()
{
    if (opened)
        return true;
    if (getConnectionCount() > 0)
        openDriverPort();
    opened = true;
    return true;
}

bool PMidiInSocket::close()
{
    if (opened) {
        if (driverOpen)
            closeDriverPort();
        opened = false;
    }
    return true;
}

bool PMidiInSocket::addConnection(PPort* other)
{
    // The base class goes first so that the count below includes the new connection. A connection
    // made before open only gets counted; open then starts the driver side.
    const bool result = PMidiOutput::addConnection(other);
    if (getConnectionCount() > 0 && !driverOpen && opened)
        openDriverPort();
    return result;
}

bool PMidiInSocket::removeConnection(PPort* other)
{
    // The count is read after the base class has removed the port. With two listeners, removing
    // one leaves 1 and the driver side stays open.
    const bool result = PMidiOutput::removeConnection(other);
    if (getConnectionCount() == 0 && driverOpen)
        closeDriverPort();
    return result;
}

bool PMidiInSocket::openDriverPort()
{
    driverOpen = true;
    return true;
}

bool PMidiInSocket::closeDriverPort()
{
    if (driverOpen) {
        if (pendingSysex)
            pendingSysex->release();
        pendingSysex = nullptr;
        driverOpen = false;
    }
    return true;
}

bool PMidiInSocket::connectThru(PMidiOutSocket*, int32, int32)
{
    return false;
}

bool PMidiInSocket::disconnectThru(PMidiOutSocket*, int32, int32)
{
    return false;
}

bool PMidiInSocket::hasThru()
{
    return false;
}

// The pending message outlives the call, so a message may come in pieces: F0 01 in one call and 02
// F7 in the next give one event F0 01 02 F7 with the first call's time. Bytes outside a
// system-exclusive message are ignored.
void PMidiInSocket::receiveBytes(double time, const uint8* data, int32 length)
{
    if (!data)
        return;
    for (int32 i = 0; i < length; ++i) {
        const uint8 b = data[i];
        // A second start byte drops the unfinished message and begins a new one.
        if (b == 0xF0) {
            if (pendingSysex)
                pendingSysex->release();
            pendingSysex = new PSysexEvent;
            pendingSysex->setTime(time);
            pendingSysex->appendByte(0xF0);
        } else if (b < 0x80) {
            if (pendingSysex)
                pendingSysex->appendByte(b);
        } else if (b == 0xF7 && pendingSysex) {
            pendingSysex->appendByte(0xF7);
            PSysexEvent* message = pendingSysex;
            // Cleared before sending, so that a receiver whose reaction closes the driver side
            // finds no message to release a second time.
            pendingSysex = nullptr;
            sendEvent(message);
            message->release();
        } else if (b < 0xF8 && pendingSysex) {
            // Any other status but a real-time one ends the message unfinished:
            // it is dropped rather than delivered with a made-up end.
            pendingSysex->release();
            pendingSysex = nullptr;
        }
    }
}

// ---- PMidiOutSocket ----

PMidiOutSocket::PMidiOutSocket() : PMidiInput(nullptr, nullptr, nullptr, nullptr, 0) {}

PMidiOutSocket::PMidiOutSocket(CmObject* d, const char* name) : PMidiInput(d, name, "system", nullptr, 0)
{
    setFlags(kSystemSocket);
}

PMidiOutSocket::PMidiOutSocket(const PMidiOutSocket& other) : PMidiInput(other) {}

PMidiOutSocket::~PMidiOutSocket()
{
    FLock::Holder hold(lock);
    queue.removeAll();
}

CmObject* PMidiOutSocket::clone() const
{
    return new PMidiOutSocket(*this);
}

bool PMidiOutSocket::open()
{
    if (opened)
        return true;
    if (getConnectionCount() > 0)
        openDriverPort();
    // cancelPending and sendPendingNoteOffs count from this time, so a reopened socket starts them
    // from 0 again.
    lastSentTime = 0.0;
    opened = true;
    return true;
}

bool PMidiOutSocket::close()
{
    if (opened) {
        if (driverOpen)
            closeDriverPort();
        opened = false;
    }
    return true;
}

bool PMidiOutSocket::addConnection(PPort* other)
{
    const bool result = PMidiInput::addConnection(other);
    if (getConnectionCount() > 0 && !driverOpen && opened)
        openDriverPort();
    return result;
}

bool PMidiOutSocket::removeConnection(PPort* other)
{
    const bool result = PMidiInput::removeConnection(other);
    if (getConnectionCount() == 0 && driverOpen)
        closeDriverPort();
    return result;
}

// The base version leaves driverOpen as it is. A derived socket has to set it, or close and
// removeConnection do not reach its closeDriverPort.
bool PMidiOutSocket::openDriverPort()
{
    return true;
}

bool PMidiOutSocket::closeDriverPort()
{
    return true;
}

void PMidiOutSocket::forwardToDevicePorts(int32 key)
{
    cancelPending(key);
}

// Answers 1 for a MIDI event it has taken and 0 for null or any other event. A negative time means
// at once; a time of 0 or more is queued.
int32 PMidiOutSocket::receiveEvent(PEvent* event)
{
    if (!event || !event->hasFlags(PEvent::kMidiEvent))
        return 0;
    auto* midi = static_cast<PMidiEvent*>(event);
    // The note-offs have to go out before the controller itself, which scheduleEvent sends further
    // down.
    if (midi->getTime() < 0.0 && midi->getStatus() == kControlChange && midi->getData1() == kAllNotesOff)
        sendPendingNoteOffs();
    FLock::Holder hold(lock);
    midi->addRef();
    scheduleEvent(midi);
    // A note-on at 2.0 with the end time 2.5 also queues a note-off at 2.5, whose second data
    // value is the third of the note-on. Immediate note-ons and those at time 0 get none.
    if (midi->getStatus() == kNoteOn && midi->getTime() > 0.0 && !midi->hasFlags(PEvent::kNoAutoNoteOff)) {
        auto* noteOff = static_cast<PMidiEvent*>(midi->clone());
        noteOff->setStatus(kNoteOff);
        noteOff->setData2(midi->getData3());
        noteOff->setTime(midi->getEndTime());
        queue.insertByTime(noteOff);
        noteOff->release();
    }
    midi->release();
    return 1;
}

void PMidiOutSocket::scheduleEvent(PMidiEvent* event)
{
    if (!event)
        return;
    // receiveEvent already holds this lock when it calls; that works because the lock is
    // recursive.
    FLock::Holder hold(lock);
    if (event->getTime() < 0.0) {
        sendNow(event);
        flushOutput();
        return;
    }
    // A copy is queued because waiting events are changed later: the cancelling methods set new
    // times and statuses, which must not show in the sender's event.
    auto* copy = static_cast<PMidiEvent*>(event->clone());
    queue.insertByTime(copy);
    copy->release();
}

void PMidiOutSocket::sendNow(PMidiEvent*)
{
}

void PMidiOutSocket::flushOutput()
{
}

// Sends what is due in time order. The answer is kNothingPending once the queue is empty, else the
// time of the last event sent.
double PMidiOutSocket::dispatchDue(double now)
{
    if (queue.getFirst() == nullptr)
        return kNothingPending;
    FLock::Holder hold(lock);
    while (PEvent* first = queue.getFirstEvent()) {
        // The test is strict: with events at 1.0 and 2.0 and now at 2.0, only the first is sent
        // and the second waits for a later call.
        if (!(first->getTime() < now))
            break;
        lastSentTime = first->getTime();
        // Kept for the send; the queue lets go of its own.
        first->addRef();
        queue.unlink(first);
        sendNow(static_cast<PMidiEvent*>(first));
        first->release();
    }
    flushOutput();
    return queue.getFirst() ? lastSentTime : kNothingPending;
}

// Takes the events of one owner, or of all owners for key 0, out of the queue. Note-offs among
// them are sent instead of dropped, so that a sounding note is not left hanging; they are timed
// 0.1 after the last event sent, for example 4.1 after 4.0.
void PMidiOutSocket::cancelPending(int32 key)
{
    const double t = lastSentTime + 0.1;
    FLock::Holder hold(lock);
    PEvent* event = queue.getFirstEvent();
    while (event) {
        // Read before unlink, which takes the event out of the chain.
        auto* next = static_cast<PEvent*>(event->getNext());
        // The owner is compared at full pointer width: a key never matches
        // an owner by its low bits alone.
        const auto owner = reinterpret_cast<std::intptr_t>(event->getOwnerKey());
        if (key == 0 || owner == static_cast<std::intptr_t>(key)) {
            event->addRef();
            queue.unlink(event);
            auto* midi = static_cast<PMidiEvent*>(event);
            if (midi->getStatus() == kNoteOff) {
                midi->setTime(t);
                sendNow(midi);
            }
            event->release();
        }
        event = next;
    }
    flushOutput();
}

// Ends the notes already sounding and empties the queue. With the last event sent at 2.0 and a
// queue of note-off 60 at 3, note-on 60 at 4 and note-off 60 at 5, the first is sent at 2.1. The
// note-on is still waiting, so its own note-off is marked and neither of them is sent.
void PMidiOutSocket::sendPendingNoteOffs()
{
    const double t = lastSentTime + 0.1;
    FLock::Holder hold(lock);
    PEvent* event = queue.getFirstEvent();
    while (event) {
        auto* next = static_cast<PEvent*>(event->getNext());
        auto* midi = static_cast<PMidiEvent*>(event);
        if (midi->getStatus() == kNoteOn) {
            for (auto* later = next; later; later = static_cast<PEvent*>(later->getNext())) {
                auto* other = static_cast<PMidiEvent*>(later);
                // A marked note-off no longer matches here, so two waiting note-ons of the same
                // key mark two different note-offs.
                if (other->getStatus() == kNoteOff && other->getChannel() == midi->getChannel() &&
                    other->getData1() == midi->getData1()) {
                    other->setStatus(kCancelledStatus);
                    break;
                }
            }
        } else if (midi->getStatus() == kNoteOff) {
            midi->addRef();
            queue.unlink(midi);
            midi->setTime(t);
            sendNow(midi);
            midi->release();
        }
        event = next;
    }
    flushOutput();
    // Clears what the walk left behind: unsent note-ons, marked note-offs and all other waiting
    // events.
    queue.removeAll();
}

bool PMidiOutSocket::isScheduling()
{
    return true;
}
