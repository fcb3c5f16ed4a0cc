#pragma once
#include <atomic>

#include "containers/CmTDLinkedList.h"
#include "core/FLock.h"
#include "devices/IMidiEventReceiver.h"
#include "devices/PPort.h"

class PMidiEvent;

// A MIDI port that events go into (port type "midi"): every event it
// receives goes to its receiver, on the delivering thread, without a copy.
// The "Reset MIDI" message makes it feed the receiver controller, pressure
// and pitch-bend resets ("Channel" 1-16 or all, "Reduced": only reset-all-
// controllers and all-notes-off). The receiver is a plain pointer: it
// outlives the input or clears it first. Threads as PPort; receiveEvent may
// run on the MIDI thread while "Reset MIDI" runs on the main thread.
class PMidiInput : public PMultiInput
{
    CM_REGISTERED_CLASS(PMidiInput, PMultiInput)

public:
    PMidiInput();
    PMidiInput(CmObject* device, const char* systemName, const char* subtype, IMidiEventReceiver* receiver,
               int32 receiverId);
    PMidiInput(const PMidiInput& other);

    void setReceiver(IMidiEventReceiver* receiver);
    IMidiEventReceiver* getReceiver() const { return receiver.load(std::memory_order_acquire); }
    int32 getReceiverId() const { return receiverId; }

    int32 notify(FMessage* message) override;
    const char* getTypeName() override;
    const char* getSubtypeName() override;
    int32 receiveEvent(PEvent* event) override;

protected:
    bool resetMidi(FMessage* message);

    std::atomic<IMidiEventReceiver*> receiver;
    int32 receiverId;
    const char* subtype;
};

// A MIDI input that moves events from the delivering thread to the main
// thread: receiveEvent only queues the event (with a reference, under the
// queue's lock); the "Idle" message on the main thread hands everything
// queued to the receiver, outside that lock, in arrival order. It is an idle
// handler of the platform controller from construction to destruction.
class PDecoupledMidiInput : public PMidiInput
{
    CM_CLASS(PDecoupledMidiInput, PMidiInput)

public:
    PDecoupledMidiInput(CmObject* device, const char* systemName, IMidiEventReceiver* receiver, int32 receiverId);
    // A copy starts with an empty queue of its own.
    PDecoupledMidiInput(const PDecoupledMidiInput& other);
    ~PDecoupledMidiInput() override;

    int32 notify(FMessage* message) override;
    int32 receiveEvent(PEvent* event) override;

    int32 countPending();

private:
    CmTDLinkedList<void*> pending;  // referenced events, guarded by pendingLock
    FLock pendingLock;
};
