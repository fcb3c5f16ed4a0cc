#pragma once
#include <atomic>

#include "containers/CmArray.h"
#include "core/CmObject.h"
#include "core/FLock.h"
#include "devices/IMidiEventReceiver.h"

class PMidiEvent;
class PMidiInput;
struct VstEvents;

// The player's MIDI input: the port "ToneWrightMidiIn" that openPort connects
// to the source stored under "ToneWrightMidi"/"MIDI Port" and savePort
// remembers. Incoming events are copied into pooled events and wait in time
// order; drainEvents moves them into the caller's VstEvents block once per
// audio block, ending a sounding note before it starts again. One instance
// (instance()). Threads: events arrive on the MIDI thread (main thread for
// "Reset MIDI"), the audio or render thread drains, the rest is main thread;
// the queue and note table are touched only under the lock, held for one
// insertion or one drain. Draining allocates nothing.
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
    // when it is present; otherwise the input stays unconnected.
    void openPort();
    // Stores the connected port's system name (empty when none), disconnects
    // and releases the input port and closes the studio's devices.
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

    // The input port; null after savePort.
    PMidiInput* getInputPort() const { return inputPort; }
    int32 countPendingEvents() const { return pendingCount.load(std::memory_order_acquire); }
    // The note table's entry (above 0: the note sounds). Tests and the
    // draining thread.
    int32 getNoteState(int32 channel, int32 note);

private:
    void releaseInputPort();

    CmArray pending{0, 10};  // owned PMidiEvent, ascending time
    FLock lock;
    int32 noteTable[16][128] = {};
    PMidiInput* inputPort = nullptr;
    // The pending count for the lock-free emptiness test of drainEvents.
    std::atomic<int32> pendingCount{0};
};
