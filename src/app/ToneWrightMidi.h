#pragma once
#include <atomic>
#include <memory>

#include "app/ToneWrightMidiQueue.h"
#include "core/CmObject.h"
#include "core/FString.h"
#include "devices/IMidiEventReceiver.h"

class PMidiEvent;
class PMidiInput;
class PPort;
struct VstEvents;

// The player's MIDI input: the port "ToneWrightMidiIn" that openPort connects
// to the source stored under "ToneWrightMidi"/"MIDI Port" and savePort
// remembers. Incoming events are copied as plain messages into a lock-free
// queue; drainEvents takes them in time order into the caller's VstEvents
// block once per audio block, ending a sounding note before it starts again.
// One instance (instance()). Threads: events arrive on the MIDI thread (main
// thread for "Reset MIDI" and for the note-offs of a source that went away),
// the audio or render thread drains, the rest is main thread. The drain side
// (the time-ordered waiting list and the note table) belongs to the one
// draining thread; neither side allocates, frees or takes a lock. A full
// queue refuses an event and counts it (getDroppedEventCount).
class ToneWrightMidi : public CmObject, public IMidiEventReceiver
{
    CM_CLASS(ToneWrightMidi, CmObject)

public:
    static constexpr const char* kSettingsGroup = "ToneWrightMidi";
    static constexpr const char* kPortKey = "MIDI Port";
    static constexpr const char* kInputName = "ToneWrightMidiIn";

    // The instance, null while none exists. The constructor sets it, the
    // destructor clears it.
    static ToneWrightMidi* instance();

    ToneWrightMidi();
    ToneWrightMidi(const ToneWrightMidi&) = delete;
    ToneWrightMidi& operator=(const ToneWrightMidi&) = delete;
    ~ToneWrightMidi() override;

    // Opens the studio's devices and connects the input to the stored port
    // when it is present; otherwise the input stays unconnected until the
    // MIDI interface sees that source appear.
    void openPort();
    // Without a display nobody can choose an input (the first start's
    // dialog waits for one): with none chosen the input listens to every
    // MIDI source, the studio's "All MIDI Inputs", and says so on standard
    // error. It is stored as no choice, so that the first start with a
    // display still asks. False when there is nothing to listen through.
    bool listenToAllInputs();
    // Stores the connected port's system name, disconnects and releases the
    // input port and closes the studio's devices. Without a connection it
    // stores the source the input lost during the run or the stored one that
    // was missing (a fallback never replaces the user's choice), else the
    // empty string.
    void savePort();
    // Sends "Reset MIDI" to the input port: 7 reset events per channel go in
    // front of everything pending.
    void resetMidi();
    // Writes up to limit pending events into the block's preallocated
    // VstMidiEvent records and sets numEvents; answers the count written.
    // Note-offs (and velocity-0 note-ons) beyond the limit wait for the next
    // block; every other event beyond it is dropped. Audio or render thread.
    int32 drainEvents(VstEvents* block, int32 limit);
    // Forgets every sounding note (when audio starts or stops).
    void resetNoteTable();

    // IMidiEventReceiver: copies the event into the pending list, after
    // every pending event of the same or an earlier time.
    void onMidiEvent(int32 receiverId, PMidiEvent* event) override;

    // The input port's connections changed: "All MIDI Inputs" listens only
    // while it is the chosen source.
    void update(CmObject* subject, int32 message) override;

    // The input port; null after savePort.
    PMidiInput* getInputPort() const { return inputPort; }
    // Events queued or waiting in the drain side's list; exact while no
    // event arrives and nobody drains.
    int32 countPendingEvents() const;
    // Events refused because the queue was full.
    int64 getDroppedEventCount() const { return droppedEvents.load(std::memory_order_relaxed); }
    // The note table's entry (above 0: the note sounds). Tests and the
    // draining thread.
    int32 getNoteState(int32 channel, int32 note) const;

    // The queue holds kQueueCapacity events; the drain side's list as many.
    static constexpr int32 kQueueCapacity = 8192;

private:
    using Message = ToneWrightMidiQueue::Message;

    void releaseInputPort();
    // The studio's "All MIDI Inputs" listens to every source for whoever is
    // connected to it. Nobody but this input could be: unless it is the
    // chosen source it is closed, so that no source shows as connected to
    // the player (in JACK, say) while nothing plays it.
    void followMergedInput();
    // Moves what the queue holds into the waiting list, in time order.
    void takeQueuedEvents();

    ToneWrightMidiQueue queue{kQueueCapacity};
    // The drain side's list: events taken from the queue, ascending time
    // (equal times in arrival order); note releases that did not fit a block
    // stay here for the next one.
    std::unique_ptr<Message[]> waiting;
    int32 waitingCount = 0;
    std::atomic<int32> waitingVisible{0};  // waitingCount for other threads
    std::atomic<int32> noteTable[16][128] = {};
    std::atomic<int64> droppedEvents{0};
    PMidiInput* inputPort = nullptr;
    FString missingStoredPort;  // the stored choice openPort did not find
    PPort* unstoredChoice = nullptr;  // listenToAllInputs' port, never stored
};
