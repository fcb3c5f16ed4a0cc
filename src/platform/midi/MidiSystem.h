#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/FTypes.h"

namespace tw::platform {

// The MIDI layer: one process-wide set of endpoints (sources that send to us,
// destinations we send to) gathered from every backend that is present (JACK
// MIDI, the ALSA sequencer, and the virtual backend that is always there;
// TONEWRIGHT_PLATFORM=headless, as read when the first client opens and at
// each endpoint scan, keeps only the virtual one). A client gets a
// set-up-changed notification whenever endpoints come, go or are renamed; an
// input port connects to sources and receives their bytes as packet lists
// stamped with host time (platform/system/HostTime.h, the audio layer's
// clock); an output port sends packet lists to destinations.
//
// Threads: clients and ports are created and disposed on the main thread,
// where the notifications arrive too (through the platform event queue, see
// kEventClassMidi; whoever runs the event loop delivers them). Read
// procedures run on the layer's MIDI thread (virtual injections may also run
// them on the injecting thread). Sending may happen on any thread. Names are
// UTF-8. Failures answer a status, never throw.

using MidiClientRef = uint32;    // 0 = none; never reused
using MidiPortRef = uint32;      // 0 = none; never reused
using MidiEndpointRef = uint32;  // 0 = none; one endpoint keeps its ref while the process runs
using MidiStatus = int32;

inline constexpr MidiStatus kMidiOk = 0;
inline constexpr MidiStatus kMidiInvalidClient = -1;
inline constexpr MidiStatus kMidiInvalidPort = -2;
inline constexpr MidiStatus kMidiWrongEndpointType = -3;  // a source where a destination is wanted, or the reverse
inline constexpr MidiStatus kMidiNoConnection = -4;       // disconnecting a source that is not connected
inline constexpr MidiStatus kMidiUnknownEndpoint = -5;    // never listed, or gone
inline constexpr MidiStatus kMidiBadArgument = -6;
inline constexpr MidiStatus kMidiBackendFailed = -7;      // the backend refused (JACK connect, ALSA subscribe)

enum class MidiEndpointKind : uint8
{
    Source = 0,
    Destination = 1,
};

// Notification message ids handed to a client's notify procedure.
inline constexpr int32 kMidiMsgSetupChanged = 1;

// The event class of the queue events that carry notifications to the main
// thread; handled on the application event target.
inline constexpr uint32 kEventClassMidi = fourCharCode("twMI");
inline constexpr uint32 kEventMidiNotify = 1;

// --- Packet lists ---
//
// A packet list is a count followed by that many packets; a packet is a
// host-time stamp (0: now), a byte count and the bytes. Packets lie one after
// the other, each starting at the next 4-byte boundary after the previous
// packet's bytes (midiPacketNext). A packet holds bytes of one or more whole
// messages, or a piece of a system-exclusive message. The declared data size
// is the smallest list: a buffer of sizeof(MidiPacketList) holds one packet
// of up to 256 bytes; larger buffers hold more. timeStamp lies on a 4-byte
// boundary only: read it by value, never bind a reference to it.
#pragma pack(push, 4)
struct MidiPacket
{
    uint64 timeStamp;
    uint16 length;
    uint8 data[256];
};
struct MidiPacketList
{
    uint32 numPackets;
    MidiPacket packet[1];
};
#pragma pack(pop)
static_assert(sizeof(MidiPacketList) == 272);

inline constexpr size_t kMidiPacketHeaderSize = offsetof(MidiPacket, data);  // 10
inline constexpr size_t kMidiPacketMaxLength = 65535;

const MidiPacket* midiPacketNext(const MidiPacket* packet);
MidiPacket* midiPacketNext(MidiPacket* packet);
// Empties the list; answers where the first packet goes.
MidiPacket* midiPacketListInit(MidiPacketList* list);
// Appends `length` bytes (at most kMidiPacketMaxLength) at `time` as a new
// packet after `current` to the list held in `listSize` bytes. Answers the
// packet written, or null when the bytes do not fit (nothing is written then).
// `current` is the last answer, or the answer of midiPacketListInit.
MidiPacket* midiPacketListAdd(MidiPacketList* list, size_t listSize, MidiPacket* current, uint64 time,
                              size_t length, const uint8* data);

// --- Clients and ports ---

using MidiNotifyProc = void (*)(int32 messageId, void* clientRefCon);
// Called with one packet list of one source; sourceRefCon is what the
// connection was made with.
using MidiReadProc = void (*)(const MidiPacketList* list, void* portRefCon, void* sourceRefCon);

// The client opens the system backends under `name` (the JACK client's name,
// the sequencer client's name). It always succeeds when the arguments do:
// without any system endpoint it says so once per process on standard error.
MidiStatus midiClientCreate(const char* name, MidiNotifyProc notify, void* refCon, MidiClientRef* out);
// Disposes the client's ports too; returns after a read call of them in
// flight has ended, and none follows. Pending notifications are dropped.
MidiStatus midiClientDispose(MidiClientRef client);

MidiStatus midiInputPortCreate(MidiClientRef client, const char* name, MidiReadProc readProc, void* refCon,
                               MidiPortRef* out);
MidiStatus midiOutputPortCreate(MidiClientRef client, const char* name, MidiPortRef* out);
// Disconnects an input port's sources first (see midiPortDisconnectSource).
MidiStatus midiPortDispose(MidiPortRef port);

// Bytes of the source reach the port's read procedure with sourceRefCon.
// Connecting again only replaces sourceRefCon.
MidiStatus midiPortConnectSource(MidiPortRef port, MidiEndpointRef source, void* sourceRefCon);
// Returns after a read call of this connection in flight has ended (unless
// called from that read call); none follows.
MidiStatus midiPortDisconnectSource(MidiPortRef port, MidiEndpointRef source);

// Sends the list's packets to the destination, each at its time stamp (0 or a
// time passed: at once). Any thread.
MidiStatus midiSend(MidiPortRef port, MidiEndpointRef destination, const MidiPacketList* list);

// Events lost since the process started because a backend's ring to the MIDI
// thread was full (or a send found its ring full). The MIDI thread only
// counts them; the MIDI interface device reports them from the main thread.
uint64 midiDroppedEventCount();

// --- Endpoints ---

struct MidiEndpointEntry
{
    MidiEndpointRef endpoint = 0;
    std::string name;    // display name
    int32 uniqueId = 0;  // positive; stable across runs (a hash of the full port name), kept across renames
};

// A snapshot of the endpoints of every backend, taken at construction and at
// each rescan, sources and destinations apart, each in a stable order (by
// backend, then by the backend's own order). Main thread.
class MidiEndpointLister
{
public:
    MidiEndpointLister();
    void rescan();
    const std::vector<MidiEndpointEntry>& list(MidiEndpointKind kind) const;

private:
    std::vector<MidiEndpointEntry> sources, destinations;
};

// The unique ID of a full port name: 31 bits of its hash, never 0.
int32 midiUniqueIdForName(const std::string& fullName);

// --- The virtual backend ---
//
// Tests make endpoints, rename and remove them (each change notifies clients
// as the system's set-up changes would) and feed bytes from a virtual source.
// Sends to a virtual destination are captured. Any thread, except that
// notifications still arrive on the main thread.

enum class MidiDelivery
{
    CallingThread,  // the read procedures run before inject returns
    MidiThread,     // queued to the MIDI thread, like bytes from a system backend
};

struct VirtualMidiSent
{
    MidiEndpointRef destination = 0;
    uint64 timeStamp = 0;
    std::vector<uint8> bytes;  // one packet's bytes
};

class VirtualMidi
{
public:
    static MidiEndpointRef addSource(const std::string& name);
    static MidiEndpointRef addDestination(const std::string& name);
    static bool rename(MidiEndpointRef endpoint, const std::string& name);
    static bool remove(MidiEndpointRef endpoint);  // disconnects it from every port first
    static void removeAll();                       // also drops captured sends

    // The bytes become one packet at hostTime (split in pieces when longer
    // than a packet can be). False for an unknown or removed source.
    static bool inject(MidiEndpointRef source, uint64 hostTime, const std::vector<uint8>& bytes,
                       MidiDelivery delivery = MidiDelivery::CallingThread);
    static bool injectList(MidiEndpointRef source, const MidiPacketList* list,
                           MidiDelivery delivery = MidiDelivery::CallingThread);
    // Returns after everything queued to the MIDI thread so far was delivered.
    static void waitForMidiThread();

    // The packets sent to virtual destinations, oldest first; taking empties it.
    static std::vector<VirtualMidiSent> takeSent();
};

}  // namespace tw::platform
