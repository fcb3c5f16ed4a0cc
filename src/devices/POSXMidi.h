#pragma once
#include <atomic>
#include <vector>

#include "core/FString.h"
#include "devices/PMidiInterface.h"
#include "devices/PMidiSocket.h"
#include "platform/midi/MidiSystem.h"

class POSXMidiInSocket;
class POSXMidiOutSocket;
class PSysexEvent;

// The MIDI interface device of the system's MIDI layer (platform/midi):
// node "MIDI System", made once by the initializer "POSXMidi" and added to
// the studio. open makes a client with one input and one output port and a
// socket per endpoint (POSXMidiInSocket per source, POSXMidiOutSocket per
// destination), named by the endpoint's unique ID; set-up changes rebuild
// the sockets (new endpoints gain one, vanished ones lose theirs, renamed
// ones keep theirs and its connections). A source that goes away first ends
// every note it left sounding (note-offs sent from its socket on the main
// thread) and leaves its connected ports waiting: when a source of the same
// unique ID or endpoint name comes back, each waiting port that has no other
// connection by then is connected to it again. Bad input and events lost on
// the way are counted on the MIDI thread and reported on standard error from
// the main thread ("Idle", at most once a second). Main thread, except the
// read procedure, which runs on the MIDI thread and only touches its socket.
class POSXMidi : public PMidiInterface
{
    CM_REGISTERED_CLASS(POSXMidi, PMidiInterface)

public:
    POSXMidi();
    POSXMidi(const POSXMidi& other);
    ~POSXMidi() override;

    bool open() override;
    bool close() override;
    bool reopen() override { return true; }

    bool isAvailable() const { return available; }
    bool isOpen() const { return isOpenFlag; }

    void createSockets();
    void rebuildSockets();
    PPort* findSocket(tw::platform::MidiEndpointRef endpoint, const char* name, int32 uniqueID);
    PPort* createSocket(tw::platform::MidiEndpointRef endpoint, const char* name, int32 uniqueID, bool source);
    bool removeSocket(tw::platform::MidiEndpointRef endpoint);
    bool renameSocket(PPort* socket, const char* name);

    // "Idle" (main thread): reports what the MIDI thread counted.
    int32 notify(FMessage* message) override;
    void reportInputProblems();

    // Keeps port waiting for a source of this system name (its unique ID
    // text) or, when given, endpoint name; the source's socket is connected
    // to it when it appears. A port that is connected to something else by
    // then, or that nobody but this list holds any more, is let go.
    void awaitSource(PPort* port, const char* systemName, const char* endpointName);
    // The system name of the source port waits for; false when none.
    bool findAwaitedSource(PPort* port, FString& systemName) const;
    // Drops every wait of port (its owner is about to release it).
    void forgetAwaitedSources(PPort* port);

    // The endpoint lister shared by the process (made by the first
    // interface, rescanned on set-up changes).
    static tw::platform::MidiEndpointLister& getLister();

    tw::platform::MidiPortRef getInputPort() const { return inputPort; }
    tw::platform::MidiPortRef getOutputPort() const { return outputPort; }

    // The interface the initializer made (else the first one made while none
    // exists), null when none.
    static POSXMidi* getInstance();

    static void midiNotifyProc(int32 messageId, void* refCon);
    static void midiReadProc(const tw::platform::MidiPacketList* list, void* readProcRefCon, void* sourceRefCon);

private:
    struct AwaitedSource
    {
        FString systemName;
        FString endpointName;
        PPort* port = nullptr;  // referenced
    };

    // Ends the notes of a source socket that goes away, leaves its ports
    // waiting for it, and removes it.
    void retireSourceSocket(PPort* socket);
    void reconnectAwaited(POSXMidiInSocket* socket);
    void releaseAwaited();

    std::vector<AwaitedSource> awaited;
    uint64 reportedDrops = 0;
    double lastDropReport = -1.0e30;
    bool available = true;
    bool isOpenFlag = false;
    tw::platform::MidiClientRef client = 0;
    tw::platform::MidiPortRef inputPort = 0;
    tw::platform::MidiPortRef outputPort = 0;
};

// Counts of bad input from one source. Running status (data bytes without a
// status byte of their own), malformed and cut-off messages are dropped and
// counted, never sent with made-up data bytes; a system-exclusive message
// over kMaxSysexSize bytes (0xF0 and 0xF7 included) is dropped whole.
struct PMidiInputErrors
{
    std::atomic<uint64> strayData{0};      // data bytes outside a message (running status)
    std::atomic<uint64> cutOff{0};         // messages cut off by a packet's end or a status byte
    std::atomic<uint64> sysexCutOff{0};    // system-exclusive messages ended by another status byte
    std::atomic<uint64> sysexTooLarge{0};  // system-exclusive messages over the limit
    std::atomic<uint64> stray0xF7{0};      // end-of-exclusive bytes without a message
    uint64 total() const;
};

// The socket of one source of the MIDI layer: while driver-open its source
// is connected to the interface's input port with this socket as refCon, and
// onPacketList turns each packet into pooled MIDI events stamped with the
// packet's host time in seconds, flagged as from the driver, sent to every
// connected port. Its system name is the unique ID ("%d"), its display name
// the endpoint name. Threads: onPacketList runs on the MIDI thread (one call
// at a time per source) and allocates nothing for channel messages; it alone
// touches the parser state and the table of notes the source left sounding,
// which closeDriverPort resets (and releaseSoundingNotes reads) only after
// the layer stopped delivering to it. Bad input is counted; the interface
// reports it from the main thread.
class POSXMidiInSocket : public PMidiInSocket
{
    CM_REGISTERED_CLASS(POSXMidiInSocket, PMidiInSocket)

public:
    static constexpr int32 kMaxSysexSize = 1 << 20;

    POSXMidiInSocket();
    POSXMidiInSocket(CmObject* device, const char* systemName, tw::platform::MidiEndpointRef endpoint,
                     const char* endpointName);
    POSXMidiInSocket(const POSXMidiInSocket& other);
    ~POSXMidiInSocket() override;

    bool getUniqueID(FUID& out) override;
    FString& getSystemNameString() override { return endpointName; }
    bool openDriverPort() override;
    bool closeDriverPort() override;

    void onPacketList(const tw::platform::MidiPacketList* list);

    tw::platform::MidiEndpointRef getEndpoint() const { return endpoint; }
    void setEndpointName(const char* name) { endpointName.assign(name ? name : ""); }
    const PMidiInputErrors& getErrors() const { return errors; }

    // Main thread, after closeDriverPort: sends a note-off for every note
    // the source left sounding, then forgets them; the number sent.
    int32 releaseSoundingNotes();
    bool isNoteSounding(int32 channel, int32 note) const;
    // Main thread: a line on standard error when bad input arrived since
    // the last one and a second has passed.
    void reportBadInput(double now);

private:
    void parsePacket(double time, const uint8* data, int32 length);
    void deliver(PMidiEvent* event);
    void countBadInput(std::atomic<uint64>& counter);
    void noteSeen(uint8 status, uint8 key, uint8 velocity);
    void dropSysex();

    tw::platform::MidiEndpointRef endpoint = 0;
    // The system-exclusive message being assembled (it may span packets and
    // lists): its bytes grow geometrically and become one event at its end.
    std::vector<uint8> sysexBytes;
    double sysexTime = 0.0;
    bool inSysex = false;
    bool skippingSysex = false;  // an oversized message's bytes are being skipped
    FString endpointName;
    PMidiInputErrors errors;
    // Notes sounding by channel, a bit per note; MIDI thread while the
    // source is connected, main thread after.
    uint64 soundingNotes[16][2] = {};
    uint64 reportedBadInput = 0;      // main thread
    double lastBadInputReport = -1.0e30;  // main thread, host seconds
};

// The socket of one destination of the MIDI layer: sendNow packs an event
// into a packet list and sends it through the interface's output port
// (system-exclusive messages in pieces of at most 230 bytes). Events with a
// time carry it as the packet's host time. Threads as PMidiOutSocket:
// sendEvent runs under the socket's lock, which guards sysexOffset.
class POSXMidiOutSocket : public PMidiOutSocket
{
    CM_REGISTERED_CLASS(POSXMidiOutSocket, PMidiOutSocket)

public:
    static constexpr int32 kSysexPiece = 230;

    POSXMidiOutSocket();
    POSXMidiOutSocket(CmObject* device, const char* systemName, tw::platform::MidiEndpointRef endpoint,
                      const char* endpointName);
    POSXMidiOutSocket(const POSXMidiOutSocket& other);

    bool getUniqueID(FUID& out) override;
    FString& getSystemNameString() override { return endpointName; }
    bool openDriverPort() override;
    bool closeDriverPort() override;
    void sendNow(PMidiEvent* event) override { sendEvent(event); }
    using PMidiOutSocket::sendEvent;
    void sendEvent(PMidiEvent* event);

    tw::platform::MidiEndpointRef getEndpoint() const { return endpoint; }
    void setEndpointName(const char* name) { endpointName.assign(name ? name : ""); }

private:
    tw::platform::MidiEndpointRef endpoint = 0;
    int32 sysexOffset = 0;
    FString endpointName;
};
