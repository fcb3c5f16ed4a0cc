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
// ones keep theirs and its connections). Main thread, except the read
// procedure, which runs on the MIDI thread and only touches its socket.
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

    // The endpoint lister shared by the process (made by the first
    // interface, rescanned on set-up changes).
    static tw::platform::MidiEndpointLister& getLister();

    tw::platform::MidiPortRef getInputPort() const { return inputPort; }
    tw::platform::MidiPortRef getOutputPort() const { return outputPort; }

    // The interface the initializer made, null when none.
    static POSXMidi* getInstance();

    static void midiNotifyProc(int32 messageId, void* refCon);
    static void midiReadProc(const tw::platform::MidiPacketList* list, void* readProcRefCon, void* sourceRefCon);

private:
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
// touches the parser state, which closeDriverPort resets only after the
// layer stopped delivering to it. Bad input is logged once per burst.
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

private:
    void parsePacket(double time, const uint8* data, int32 length);
    void deliver(PMidiEvent* event);
    void countBadInput(std::atomic<uint64>& counter, double time);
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
    double lastBadInputTime = -1.0e30;   // host seconds of the last bad input (burst logging)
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
