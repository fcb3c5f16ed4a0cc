#pragma once
#include "core/FLock.h"
#include "devices/PEventQueue.h"
#include "devices/PMidiInput.h"
#include "devices/PMidiOutput.h"

class PMidiEvent;
class PMidiOutSocket;
class PSysexEvent;

// The port through which data from a MIDI driver enters the system (a system
// socket, subtype "system"): events come out of it to every connected port.
// The driver side is open only while the device has opened the socket and at
// least one port is connected, so a source nobody listens to is never
// connected. Drivers derive from it and supply openDriverPort and
// closeDriverPort; receiveBytes assembles system-exclusive messages for
// drivers that deliver raw bytes.
// Threads: open, close and connections on the main thread; receiveBytes and
// sendEvent on the driver's thread, which alone touches the pending message
// (closeDriverPort drops it only after the driver stopped delivering).
class PMidiInSocket : public PMidiOutput
{
    CM_REGISTERED_CLASS(PMidiInSocket, PMidiOutput)

public:
    PMidiInSocket();
    PMidiInSocket(CmObject* device, const char* systemName);
    // A copy shares nothing: it starts closed, without a pending message.
    PMidiInSocket(const PMidiInSocket& other);
    ~PMidiInSocket() override;

    bool open() override;
    bool close() override;
    bool addConnection(PPort* other) override;
    bool removeConnection(PPort* other) override;

    virtual bool openDriverPort();
    virtual bool closeDriverPort();
    // The system offers no MIDI thru: all three answer false.
    virtual bool connectThru(PMidiOutSocket* out, int32 sourceChannel, int32 destinationChannel);
    virtual bool disconnectThru(PMidiOutSocket* out, int32 sourceChannel, int32 destinationChannel);
    virtual bool hasThru();

    void receiveBytes(double time, const uint8* data, int32 length);

    bool isDriverOpen() const { return driverOpen; }
    bool isOpened() const { return opened; }

protected:
    bool driverOpen = false;
    bool opened = false;
    PSysexEvent* pendingSysex = nullptr;
};

// The port through which the system's data goes out to a MIDI driver: a
// system socket that is an input (events go into it). Immediate events are
// handed to the driver at once (sendNow, flushOutput); events with a time
// wait in a time-ordered queue of copies until dispatchDue finds them due.
// A note-on with a length queues its own note-off; an immediate all-notes-off
// controller first sends the note-offs of the notes sounding.
// Threads: any thread may send; the recursive lock guards the queue and
// lastSentTime, and sendNow/flushOutput run under it.
class PMidiOutSocket : public PMidiInput
{
    CM_REGISTERED_CLASS(PMidiOutSocket, PMidiInput)

public:
    static constexpr double kNothingPending = 2592000.0;  // 30 days

    PMidiOutSocket();
    PMidiOutSocket(CmObject* device, const char* systemName);
    // A copy starts closed with an empty queue and a lock of its own.
    PMidiOutSocket(const PMidiOutSocket& other);
    ~PMidiOutSocket() override;

    bool open() override;
    bool close() override;
    void forwardToDevicePorts(int32 key) override;
    int32 receiveEvent(PEvent* event) override;
    bool addConnection(PPort* other) override;
    bool removeConnection(PPort* other) override;

    virtual bool openDriverPort();
    virtual bool closeDriverPort();
    virtual void scheduleEvent(PMidiEvent* event);
    virtual void sendNow(PMidiEvent* event);
    virtual void flushOutput();
    virtual double dispatchDue(double now);
    virtual void sendPendingNoteOffs();
    virtual bool isScheduling();

    void cancelPending(int32 key);

    bool isDriverOpen() const { return driverOpen; }
    bool isOpened() const { return opened; }
    double getLastSentTime() const { return lastSentTime; }
    int32 countQueued() const { return queue.getCount(); }

protected:
    bool driverOpen = false;
    bool opened = false;
    FLock lock;
    PEventQueue queue;
    double lastSentTime = 0.0;
};
