/*
 * Connects the program to CoreMIDI. POSXMidi owns the client with its input and output port and
 * makes sockets for the endpoints its lister reports; a set-up change rescans them and rebuilds
 * the sockets. Incoming packets run on the MIDI thread from midiReadProc through onPacketList and
 * parsePacket to deliver, while outgoing events become packets in sendEvent. The MIDI thread only
 * counts bad input, and the idle handler prints the counts. Ports that listened to a vanished
 * source wait in a list and are connected again when it returns.
 */
#include "devices/POSXMidi.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/FInitializer.h"
#include "core/FUID.h"
#include "core/FMessage.h"
#include "devices/PMidiEvent.h"
#include "devices/PMidiEventPool.h"
#include "devices/PPortRegistry.h"
#include "devices/PStudio.h"
#include "devices/PSysexEvent.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/views/UAlert.h"
#include "platform/system/HostTime.h"

using namespace tw::platform;

CM_REGISTER_CLASS(POSXMidi, PMidiInterface, 0);
CM_REGISTER_CLASS(POSXMidiInSocket, PMidiInSocket, 0);
CM_REGISTER_CLASS(POSXMidiOutSocket, PMidiOutSocket, 0);

namespace {

UTranslatableString kTextNoMidi("Could not connect to CoreMIDI. You should restart your System.");

constexpr const char* kFallbackClientName = "Korvalund MIDI Client";
constexpr const char* kUnregisteredEndpoint = "Time Base";
// Problems counted on the MIDI thread are reported at most this often (host
// seconds), so a stream of bad input makes one line a second.
constexpr double kReportInterval = 1.0;

// Holds no reference; the destructor of the object it points to clears it.
POSXMidi* theInterface = nullptr;
// One lister serves all POSXMidi objects. listerUsers counts those objects, and the destructor of
// the last one deletes the lister.
MidiEndpointLister* lister = nullptr;
int32 listerUsers = 0;

// This decimal text is the system name of an endpoint's socket; findSocket compares it and
// uniqueIdOfSystemName reads it back.
FString idText(int32 uniqueID)
{
    FString text;
    text.format("%d", uniqueID);
    return text;
}

// Reads a decimal system name as the FUID of 32 zero-padded digits.
bool uniqueIdOfSystemName(const FString& systemName, FUID& out)
{
    int value = 0;
    // Endpoint ids may be negative. Such a name has no FUID, as a minus sign is no hexadecimal
    // digit.
    if (std::sscanf(systemName.text(), "%d", &value) != 1 || value < 0)
        return false;
    char digits[48];
    // The decimal digits are taken over as hexadecimal ones: 1234 becomes 28 zeros followed by
    // 1234.
    std::snprintf(digits, sizeof digits, "%032d", value);
    return out.parseHex(digits);
}

double hostSeconds(uint64 hostTime)
{
    return double(hostTimeToNanoseconds(hostTime)) / 1e9;
}

// Expects positive seconds, which sendEvent makes sure of, since a negative value has no defined
// conversion to an unsigned integer.
uint64 hostTimeOfSeconds(double seconds)
{
    const double nanos = seconds * 1e9;
    // Written as a negated test so that NaN is caught along with values too large for 64 bits; the
    // cast below would be undefined for both.
    if (!(nanos < 18446744073709551615.0))
        return UINT64_MAX;
    return nanosecondsToHostTime(static_cast<uint64>(nanos));
}

// Data bytes a channel or system common message takes after its status;
// -1 for a status that makes no event.
int dataBytesOf(uint8 status)
{
    // The low four bits of a channel message are its channel, so 0x93 is looked up as 0x90. The
    // system messages differ in just those bits and need the second switch on the full byte.
    switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0:
        return 2;
    case 0xC0:
    case 0xD0:
        return 1;
    default:
        break;
    }
    switch (status) {
    case 0xF2:
        return 2;
    case 0xF1:
    case 0xF3:
    case 0xF5:
        return 1;
    default:
        // 0xF6 ends up here, so it makes no event. 0xF0 and 0xF7 do too, but parsePacket deals
        // with them before it asks.
        return -1;
    }
}

bool isRealTimeEvent(uint8 b)
{
    // 0xF9, 0xFD and 0xFF are missing from the list, so parsePacket passes over them without an
    // event.
    return b == 0xF8 || b == 0xFA || b == 0xFB || b == 0xFC || b == 0xFE;
}

// Answers true even when MIDI is unavailable or the studio refuses the device, so start-up goes on
// without it.
bool addMidiInterface()
{
    if (UApplication* application = UApplication::getApplication())
        application->setSplashText("CoreMIDI");
    auto* midi = new POSXMidi;
    theInterface = midi;
    PStudio* studio = PStudio::getStudio();
    if (midi->isAvailable() && studio && studio->addDevice(midi, PStudio::kFixedDevice | 0x002))
        return true;
    // Cleared before the release, so that getInstance does not hand out an interface that is being
    // destroyed.
    theInterface = nullptr;
    midi->release();
    return true;
}

bool nothingToDo()
{
    return true;
}

FInitializer midiInitializer(addMidiInterface, "POSXMidi", nullptr);
FTerminator midiTerminator(nothingToDo, "POSXMidi");

}  // namespace

// ---- POSXMidi ----

POSXMidi::POSXMidi() : PMidiInterface("MIDI System")
{
    unusedInterval = 0.1;
    // The process's interface: the initializer's, or else the first one made.
    if (!theInterface)
        theInterface = this;
    if (listerUsers++ == 0 && !lister)
        lister = new MidiEndpointLister;
}

POSXMidi::POSXMidi(const POSXMidi& other) : PMidiInterface(other), available(other.available)
{
    // The destructor counts down for copies as well, so a copy has to count itself; otherwise the
    // lister would be deleted while another object still uses it.
    ++listerUsers;
}

POSXMidi::~POSXMidi()
{
    // The client is tested too, because open sets it well before isOpenFlag.
    if (isOpenFlag || client != 0)
        close();
    releaseAwaited();
    if (theInterface == this)
        theInterface = nullptr;
    if (--listerUsers == 0) {
        delete lister;
        lister = nullptr;
    }
}

CmObject* POSXMidi::clone() const
{
    return new POSXMidi(*this);
}

POSXMidi* POSXMidi::getInstance()
{
    return theInterface;
}

MidiEndpointLister& POSXMidi::getLister()
{
    if (!lister)
        lister = new MidiEndpointLister;
    return *lister;
}

// The order matters: sockets connect their sources to the input port and refuse while it is 0, so
// the client and ports come before the sockets and the base class's open. If no client can be
// made, the user is told and nothing else is set up.
bool POSXMidi::open()
{
    client = 0;
    const FString& title = UController::getApplicationTitle();
    const char* name = title.isEmpty() ? kFallbackClientName : title.text();
    if (midiClientCreate(name, &POSXMidi::midiNotifyProc, this, &client) != kMidiOk) {
        client = 0;
        UAlert::show(kTextNoMidi.getText());
        return false;
    }
    midiInputPortCreate(client, "Input", &POSXMidi::midiReadProc, this, &inputPort);
    midiOutputPortCreate(client, "Output", &outputPort);
    createSockets();
    PMidiInterface::open();
    isOpenFlag = true;
    if (UController* controller = UController::getController())
        controller->addIdleHandler(this);
    return true;
}

bool POSXMidi::close()
{
    if (UController* controller = UController::getController())
        controller->removeIdleHandler(this);
    // Done while the input port still exists, because a socket needs it to disconnect its source.
    if (isOpenFlag)
        PMidiInterface::close();
    isOpenFlag = false;
    releaseAwaited();
    if (inputPort != 0)
        midiPortDispose(inputPort);
    inputPort = 0;
    if (outputPort != 0)
        midiPortDispose(outputPort);
    outputPort = 0;
    // The client goes after the ports that were made from it. Each handle is set to 0 once
    // disposed of, so a second close does not dispose of it again.
    if (client != 0)
        midiClientDispose(client);
    client = 0;
    return true;
}

void POSXMidi::createSockets()
{
    MidiEndpointLister& endpoints = getLister();
    for (const MidiEndpointEntry& entry : endpoints.list(MidiEndpointKind::Source))
        createSocket(entry.endpoint, entry.name.c_str(), entry.uniqueId, true);
    for (const MidiEndpointEntry& entry : endpoints.list(MidiEndpointKind::Destination))
        createSocket(entry.endpoint, entry.name.c_str(), entry.uniqueId, false);
}

// Null means either that the endpoint already has a socket or that the new one was not accepted. A
// source becomes an output of this device, as its events come out of it, and a destination becomes
// an input.
PPort* POSXMidi::createSocket(MidiEndpointRef endpoint, const char* name, int32 uniqueID, bool source)
{
    if (findSocket(endpoint, name, uniqueID))
        return nullptr;
    const FString systemName = idText(uniqueID);
    const char* endpointName = name ? name : "";
    // An endpoint with this name still gets a socket, but it is added with registerPort false.
    const bool registerPort = std::strcmp(endpointName, kUnregisteredEndpoint) != 0;
    if (source) {
        auto* socket = new POSXMidiInSocket(this, systemName.text(), endpoint, endpointName);
        return addOutput(socket, registerPort) ? socket : nullptr;
    }
    auto* socket = new POSXMidiOutSocket(this, systemName.text(), endpoint, endpointName);
    return addInput(socket, registerPort) ? socket : nullptr;
}

// The endpoint reference and the id must both match; the name is ignored, so a renamed endpoint
// still finds its socket. The same id under a new endpoint reference counts as a different socket.
PPort* POSXMidi::findSocket(MidiEndpointRef endpoint, const char*, int32 uniqueID)
{
    const FString text = idText(uniqueID);
    for (int32 i = 0; i < countInputs(); ++i) {
        PPort* port = getInput(i);
        if (port && port->isKindOf("POSXMidiOutSocket") &&
            static_cast<POSXMidiOutSocket*>(port)->getEndpoint() == endpoint &&
            port->getSystemName().compareString(text, 0) == 0)
            return port;
    }
    for (int32 i = 0; i < countOutputs(); ++i) {
        PPort* port = getOutput(i);
        if (port && port->isKindOf("POSXMidiInSocket") &&
            static_cast<POSXMidiInSocket*>(port)->getEndpoint() == endpoint &&
            port->getSystemName().compareString(text, 0) == 0)
            return port;
    }
    return nullptr;
}

// Brings the sockets in line with the lister: known endpoints keep their socket and take the
// current name, new ones get a socket, and sockets not met on the way are removed at the end.
void POSXMidi::rebuildSockets()
{
    MidiEndpointLister& endpoints = getLister();
    CmArray keptSources(0, 10), keptDestinations(0, 10);
    keptSources.setOwnership(CmContainer::kShared);
    keptDestinations.setOwnership(CmContainer::kShared);
    for (const MidiEndpointEntry& entry : endpoints.list(MidiEndpointKind::Source)) {
        PPort* socket = findSocket(entry.endpoint, entry.name.c_str(), entry.uniqueId);
        if (socket && socket->isKindOf("POSXMidiInSocket")) {
            renameSocket(socket, entry.name.c_str());
        } else {
            socket = createSocket(entry.endpoint, entry.name.c_str(), entry.uniqueId, true);
            // A new socket joins an open interface as open: its source is
            // connected once a port listens to it.
            if (socket && isOpenFlag)
                socket->open();
            // Follows open on purpose: addConnection starts the driver side only on an opened
            // socket, so a port reconnected here receives data at once.
            if (socket)
                reconnectAwaited(static_cast<POSXMidiInSocket*>(socket));
        }
        if (socket)
            keptSources.add(socket);
    }
    for (const MidiEndpointEntry& entry : endpoints.list(MidiEndpointKind::Destination)) {
        PPort* socket = findSocket(entry.endpoint, entry.name.c_str(), entry.uniqueId);
        if (socket && socket->isKindOf("POSXMidiOutSocket")) {
            renameSocket(socket, entry.name.c_str());
        } else {
            socket = createSocket(entry.endpoint, entry.name.c_str(), entry.uniqueId, false);
            if (socket && isOpenFlag)
                socket->open();
        }
        if (socket)
            keptDestinations.add(socket);
    }
    // Runs backwards because removeInput shifts the ports behind the removed one.
    for (int32 i = countInputs() - 1; i >= 0; --i) {
        PPort* port = getInput(i);
        if (port && port->isKindOf("POSXMidiOutSocket") && keptDestinations.indexOf(port) < 0) {
            port->disconnectAll();
            removeInput(port);
        }
    }
    for (int32 i = countOutputs() - 1; i >= 0; --i) {
        PPort* port = getOutput(i);
        if (port && port->isKindOf("POSXMidiInSocket") && keptSources.indexOf(port) < 0)
            retireSourceSocket(port);
    }
}

void POSXMidi::retireSourceSocket(PPort* port)
{
    auto* socket = static_cast<POSXMidiInSocket*>(port);
    // No more reads of the source after this: its note table is ours.
    socket->closeDriverPort();
    // The listeners must still be connected here, or the note-offs reach nobody and the notes keep
    // sounding.
    socket->releaseSoundingNotes();
    // The listeners are noted before disconnectAll, which empties the list they are read from.
    const int32 count = socket->getConnectionCount();
    for (int32 i = 0; i < count; ++i)
        if (PPort* connected = socket->getConnection(i))
            awaitSource(connected, socket->getSystemName().text(), socket->getSystemNameString().text());
    socket->disconnectAll();
    removeOutput(socket);
}

// Keeps one entry for each pair of port and source, so a port may wait for several sources. The
// reference keeps the port valid until its entry is removed.
void POSXMidi::awaitSource(PPort* port, const char* systemName, const char* endpointName)
{
    if (!port || !systemName)
        return;
    for (AwaitedSource& wait : awaited)
        if (wait.port == port && wait.systemName.compareString(FString(systemName), 0) == 0)
            return;
    port->addRef();
    awaited.push_back({FString(systemName), FString(endpointName ? endpointName : ""), port});
}

// Gives the first source the port waits for; systemName is left unchanged when there is none.
bool POSXMidi::findAwaitedSource(PPort* port, FString& systemName) const
{
    for (const AwaitedSource& wait : awaited)
        if (wait.port == port) {
            systemName = wait.systemName;
            return true;
        }
    return false;
}

void POSXMidi::forgetAwaitedSources(PPort* port)
{
    for (auto it = awaited.begin(); it != awaited.end();) {
        if (it->port == port) {
            it->port->release();
            // erase returns the entry after the removed one, so the loop must not step on as well.
            it = awaited.erase(it);
        } else {
            ++it;
        }
    }
}

void POSXMidi::releaseAwaited()
{
    for (AwaitedSource& wait : awaited)
        wait.port->release();
    awaited.clear();
}

// Connects the ports that waited for this source. The id or a non-empty name is enough, so a
// source that comes back with another id but its old name is still found. A matching entry is
// removed whether its port was connected or not.
void POSXMidi::reconnectAwaited(POSXMidiInSocket* socket)
{
    const FString& systemName = socket->getSystemName();
    const FString& endpointName = socket->getSystemNameString();
    for (auto it = awaited.begin(); it != awaited.end();) {
        const bool matches = it->systemName.compareString(systemName, 0) == 0 ||
                             (!it->endpointName.isEmpty() && it->endpointName.compareString(endpointName, 0) == 0);
        if (!matches) {
            ++it;
            continue;
        }
        // A port chosen for something else meanwhile, or one only this list
        // still holds, is not connected again.
        PPort* port = it->port;
        if (port->getRefCount() > 1 && port->getConnectionCount() == 0)
            port->connect(socket);
        // Gives back the list's reference, which awaitSource took; after connect, so the port
        // stays valid during the call.
        port->release();
        it = awaited.erase(it);
    }
}

int32 POSXMidi::notify(FMessage* message)
{
    if (message && message->is("Idle")) {
        reportInputProblems();
        return 1;
    }
    return PMidiInterface::notify(message);
}

// Called while the program is idle, so the MIDI thread does not have to print anything itself.
void POSXMidi::reportInputProblems()
{
    const double now = hostSeconds(currentHostTime());
    for (int32 i = 0; i < countOutputs(); ++i) {
        PPort* port = getOutput(i);
        if (port && port->isKindOf("POSXMidiInSocket"))
            static_cast<POSXMidiInSocket*>(port)->reportBadInput(now);
    }
    const uint64 drops = midiDroppedEventCount();
    // reportedDrops changes only when a line is printed. Drops inside the interval therefore stay
    // open and appear in the total of a later line.
    if (drops != reportedDrops && now - lastDropReport >= kReportInterval) {
        std::fprintf(stderr, "MIDI: %" PRIu64 " events lost so far: a MIDI input ring was full\n", drops);
        reportedDrops = drops;
        lastDropReport = now;
    }
    // Heap blocks the audio thread gave back to the event pool.
    PMidiEventPool::instance().releaseReturnedBlocks();
}

// Answers false for null and for ports of any other kind. The registry is told only if one exists
// already; a rename does not create it.
bool POSXMidi::renameSocket(PPort* socket, const char* name)
{
    if (!socket)
        return false;
    if (socket->isKindOf("POSXMidiInSocket"))
        static_cast<POSXMidiInSocket*>(socket)->setEndpointName(name);
    else if (socket->isKindOf("POSXMidiOutSocket"))
        static_cast<POSXMidiOutSocket*>(socket)->setEndpointName(name);
    else
        return false;
    if (PPortRegistry* registry = PPortRegistry::existingInstance())
        registry->notifyPortChange(socket, 101);
    return true;
}

// Removes the first socket found for the endpoint. A source goes through retireSourceSocket, so
// its listeners get their note-offs and wait for its return, while a destination is simply
// disconnected.
bool POSXMidi::removeSocket(MidiEndpointRef endpoint)
{
    for (int32 i = 0; i < countInputs(); ++i) {
        PPort* port = getInput(i);
        if (port && port->isKindOf("POSXMidiOutSocket") &&
            static_cast<POSXMidiOutSocket*>(port)->getEndpoint() == endpoint) {
            port->disconnectAll();
            removeInput(port);
            return true;
        }
    }
    for (int32 i = 0; i < countOutputs(); ++i) {
        PPort* port = getOutput(i);
        if (port && port->isKindOf("POSXMidiInSocket") &&
            static_cast<POSXMidiInSocket*>(port)->getEndpoint() == endpoint) {
            retireSourceSocket(port);
            return true;
        }
    }
    return false;
}

void POSXMidi::midiNotifyProc(int32 messageId, void* refCon)
{
    if (messageId != kMidiMsgSetupChanged || !refCon)
        return;
    // The rescan has to come first, because rebuildSockets works from the lister's entries.
    getLister().rescan();
    static_cast<POSXMidi*>(refCon)->rebuildSockets();
}

// sourceRefCon is the socket that openDriverPort passed when connecting the source, so a socket
// must be disconnected before it is destroyed.
void POSXMidi::midiReadProc(const MidiPacketList* list, void*, void* sourceRefCon)
{
    if (sourceRefCon && list)
        static_cast<POSXMidiInSocket*>(sourceRefCon)->onPacketList(list);
}

// ---- PMidiInputErrors ----

uint64 PMidiInputErrors::total() const
{
    return strayData.load() + cutOff.load() + sysexCutOff.load() + sysexTooLarge.load() + stray0xF7.load();
}

// ---- POSXMidiInSocket ----

POSXMidiInSocket::POSXMidiInSocket() = default;

POSXMidiInSocket::POSXMidiInSocket(CmObject* d, const char* systemName, MidiEndpointRef e, const char* name)
    : PMidiInSocket(d, systemName), endpoint(e), endpointName(name ? name : "")
{
}

POSXMidiInSocket::POSXMidiInSocket(const POSXMidiInSocket& other)
    : PMidiInSocket(other), endpoint(other.endpoint), endpointName(other.endpointName)
{
}

POSXMidiInSocket::~POSXMidiInSocket()
{
    // Must happen in this destructor: once the base class's destructor runs, a virtual call no
    // longer reaches this version and the source would stay connected to a dead socket.
    if (driverOpen)
        POSXMidiInSocket::closeDriverPort();
}

CmObject* POSXMidiInSocket::clone() const
{
    return new POSXMidiInSocket(*this);
}

bool POSXMidiInSocket::getUniqueID(FUID& out)
{
    return uniqueIdOfSystemName(getSystemName(), out);
}

// Connects the source to the interface's input port. On failure driverOpen stays false and the
// reason is printed, so a later connection to the socket tries again.
bool POSXMidiInSocket::openDriverPort()
{
    if (driverOpen)
        return true;
    auto* midi = device && device->isKindOf("POSXMidi") ? static_cast<POSXMidi*>(device) : nullptr;
    if (!midi || midi->getInputPort() == 0) {
        std::fprintf(stderr, "MIDI: source \"%s\" (%s) left unconnected: the MIDI interface is not open\n",
                     endpointName.text(), getSystemName().text());
        return false;
    }
    // Notes seen before the source was last closed are not this connection's.
    std::memset(soundingNotes, 0, sizeof soundingNotes);
    // Packets may arrive on the MIDI thread from this call on, which is why the note table is
    // cleared before it.
    const MidiStatus status = midiPortConnectSource(midi->getInputPort(), endpoint, this);
    if (status == kMidiOk) {
        driverOpen = true;
    } else {
        const char* reason = status == kMidiUnknownEndpoint      ? "the port is unknown or gone"
                             : status == kMidiWrongEndpointType  ? "the port is no source"
                             : status == kMidiBackendFailed      ? "the MIDI system refused the connection"
                                                                 : "the connection failed";
        std::fprintf(stderr, "MIDI: source \"%s\" (%s) left unconnected: %s (status %d)\n", endpointName.text(),
                     getSystemName().text(), reason, int(status));
    }
    return driverOpen;
}

// The note table is left as it is, because retireSourceSocket sends the note-offs from it
// afterwards.
bool POSXMidiInSocket::closeDriverPort()
{
    if (!driverOpen)
        return true;
    driverOpen = false;
    auto* midi = device && device->isKindOf("POSXMidi") ? static_cast<POSXMidi*>(device) : nullptr;
    // Returns after a read call in flight has ended: the parser state is ours afterwards.
    if (midi && midi->getInputPort() != 0)
        midiPortDisconnectSource(midi->getInputPort(), endpoint);
    dropSysex();
    skippingSysex = false;
    // This override does not call the base version, so it also drops the base class's pending
    // message.
    if (pendingSysex)
        pendingSysex->release();
    pendingSysex = nullptr;
    return true;
}

void POSXMidiInSocket::dropSysex()
{
    inSysex = false;
    // clear keeps the buffer's capacity for the next message; swapping with an empty vector is
    // what really frees it.
    sysexBytes.clear();
    // A very long message does not keep its memory.
    if (sysexBytes.capacity() > 65536)
        std::vector<uint8>().swap(sysexBytes);
}

// Takes over the caller's reference: the event must not be used after this call.
void POSXMidiInSocket::deliver(PMidiEvent* event)
{
    event->addFlags(PEvent::kFromDriver);
    sendEvent(event);
    event->release();
}

void POSXMidiInSocket::countBadInput(std::atomic<uint64>& counter)
{
    // Relaxed order is enough, because the number stands alone and no other data depends on it.
    counter.fetch_add(1, std::memory_order_relaxed);
}

// Prints running totals, not differences. After 3 errors printed at 10.0, 2 more at 10.4 stay
// silent until a call at 11.0 or later prints totals that add up to 5.
void POSXMidiInSocket::reportBadInput(double now)
{
    const uint64 total = errors.total();
    if (total == reportedBadInput || now - lastBadInputReport < kReportInterval)
        return;
    reportedBadInput = total;
    lastBadInputReport = now;
    std::fprintf(stderr,
                 "MIDI: bad input from source %s dropped (so far: %" PRIu64 " data bytes without status, %" PRIu64
                 " cut-off messages, %" PRIu64 " cut-off and %" PRIu64 " oversized system-exclusive messages, %" PRIu64
                 " stray end-of-exclusive bytes)\n",
                 getSystemName().text(), errors.strayData.load(), errors.cutOff.load(), errors.sysexCutOff.load(),
                 errors.sysexTooLarge.load(), errors.stray0xF7.load());
}

// Keeps one bit for each note, in two 64-bit words for each channel: key 60 is bit 60 of word 0
// and key 100 is bit 36 of word 1. A note-on with velocity 0 counts as a note-off, as MIDI defines
// it.
void POSXMidiInSocket::noteSeen(uint8 status, uint8 key, uint8 velocity)
{
    const int kind = status & 0xF0;
    if (kind != 0x80 && kind != 0x90)
        return;
    uint64& word = soundingNotes[status & 0x0F][key >> 6];
    const uint64 bit = uint64(1) << (key & 63);
    if (kind == 0x90 && velocity > 0)
        word |= bit;
    else
        word &= ~bit;
}

bool POSXMidiInSocket::isNoteSounding(int32 channel, int32 note) const
{
    // Keeps the indexes inside the 16 by 2 table.
    if (channel < 0 || channel > 15 || note < 0 || note > 127)
        return false;
    return (soundingNotes[channel][note >> 6] >> (note & 63)) & 1;
}

// Sends a note-off for each note still marked, clears the table and answers how many were sent.
// Call it only while the source is disconnected, since the MIDI thread otherwise writes the same
// table.
int32 POSXMidiInSocket::releaseSoundingNotes()
{
    const double now = hostSeconds(currentHostTime());
    int32 sent = 0;
    for (int channel = 0; channel < 16; ++channel)
        for (int note = 0; note < 128; ++note) {
            if (!isNoteSounding(channel, note))
                continue;
            auto* event = new PMidiEvent(0x80 | channel, note, 0);
            event->setTime(now);
            sendEvent(event);
            event->release();
            ++sent;
        }
    std::memset(soundingNotes, 0, sizeof soundingNotes);
    return sent;
}

void POSXMidiInSocket::onPacketList(const MidiPacketList* list)
{
    if (!list)
        return;
    const MidiPacket* packet = list->packet;
    // Packets vary in length, so the next one is found from the current one and not by an array
    // index.
    for (uint32 n = 0; n < list->numPackets; ++n, packet = midiPacketNext(packet)) {
        const uint64 stamp = packet->timeStamp;
        const uint16 length = packet->length;
        parsePacket(hostSeconds(stamp), reinterpret_cast<const uint8*>(packet) + kMidiPacketHeaderSize, length);
    }
    // The MIDI thread frees the pool's heap blocks that real-time threads
    // gave back.
    PMidiEventPool::instance().releaseReturnedBlocks();
}

// Turns one packet into events. A system-exclusive message may span packets, so its state lives in
// members; other messages are held in locals that end with the packet. Running status is not
// supported: 90 3C 64 3E 64 gives one note-on and two stray data bytes.
void POSXMidiInSocket::parsePacket(double t, const uint8* data, int32 length)
{
    // The channel or system common message being assembled; such messages
    // never span packets.
    uint8 status = 0;
    int need = 0;
    int have = 0;
    uint8 bytes[2] = {0, 0};

    // Counts a message as cut off only if data bytes were still due, then resets the assembly.
    auto dropCutOff = [&] {
        if (status != 0 && have < need)
            countBadInput(errors.cutOff);
        status = 0;
        need = have = 0;
    };

    for (int32 i = 0; i < length; ++i) {
        const uint8 b = data[i];
        if (b >= 0xF8) {
            // Real-time bytes may sit anywhere, also inside a message: they go
            // out alone and leave the message being assembled as it is.
            if (isRealTimeEvent(b)) {
                auto* event = new PMidiEvent(b, 0, 0);
                event->setTime(t);
                deliver(event);
            }
            continue;
        }
        if (b < 0x80) {
            if (inSysex) {
                // The limit includes the end byte. If it were 10, the buffer would take 9 bytes
                // with the 0xF0, and the 0xF7 would make 10; a tenth byte before the end drops the
                // message.
                if (sysexBytes.size() + 1 >= size_t(kMaxSysexSize)) {  // room for the 0xF7
                    dropSysex();
                    skippingSysex = true;
                    countBadInput(errors.sysexTooLarge);
                } else {
                    sysexBytes.push_back(b);
                }
            } else if (skippingSysex) {
                // the rest of an oversized message
            } else if (status != 0 && have < need) {
                bytes[have++] = b;
                if (have == need) {
                    // Recorded before delivery, so the table already includes a note when its
                    // listeners hear of it. One-byte messages pass 0 as the second value.
                    noteSeen(status, bytes[0], need > 1 ? bytes[1] : 0);
                    auto* event = new PMidiEvent(status, bytes[0], need > 1 ? bytes[1] : 0);
                    event->setTime(t);
                    status = 0;
                    need = have = 0;
                    deliver(event);
                }
            } else {
                countBadInput(errors.strayData);
            }
            continue;
        }
        // A status byte: it ends whatever message is unfinished.
        dropCutOff();
        if (b == 0xF7) {
            if (inSysex) {
                sysexBytes.push_back(0xF7);
                auto* message = new PSysexEvent(sysexBytes.data(), int32(sysexBytes.size()));
                // The event carries the time of its 0xF0, even if the end came in a later packet.
                message->setTime(sysexTime);
                dropSysex();
                deliver(message);
            } else if (skippingSysex) {
                // The end of an oversized message is expected and not counted again, as it was
                // counted when the limit was reached.
                skippingSysex = false;
            } else {
                countBadInput(errors.stray0xF7);
            }
            continue;
        }
        // Another status arrived before the 0xF7, so the collected part is counted and dropped.
        if (inSysex) {
            countBadInput(errors.sysexCutOff);
            dropSysex();
        }
        // A new status also ends the skipping, so the message after an oversized one is read even
        // if the 0xF7 was missing.
        skippingSysex = false;
        if (b == 0xF0) {
            inSysex = true;
            sysexTime = t;
            sysexBytes.push_back(0xF0);
            continue;
        }
        const int count = dataBytesOf(b);
        // For a status without an event, status stays 0, and data bytes after it are counted as
        // stray.
        if (count > 0) {
            status = b;
            need = count;
            have = 0;
        }
    }
    // A message still waiting for data when the packet ends is cut off as well.
    dropCutOff();
}

// ---- POSXMidiOutSocket ----

POSXMidiOutSocket::POSXMidiOutSocket() = default;

POSXMidiOutSocket::POSXMidiOutSocket(CmObject* d, const char* systemName, MidiEndpointRef e, const char* name)
    : PMidiOutSocket(d, systemName), endpoint(e), endpointName(name ? name : "")
{
}

POSXMidiOutSocket::POSXMidiOutSocket(const POSXMidiOutSocket& other)
    : PMidiOutSocket(other), endpoint(other.endpoint), endpointName(other.endpointName)
{
}

CmObject* POSXMidiOutSocket::clone() const
{
    return new POSXMidiOutSocket(*this);
}

bool POSXMidiOutSocket::getUniqueID(FUID& out)
{
    return uniqueIdOfSystemName(getSystemName(), out);
}

// Only the flag is needed, because a destination is not connected beforehand: sendEvent names the
// endpoint with each packet.
bool POSXMidiOutSocket::openDriverPort()
{
    driverOpen = true;
    return true;
}

bool POSXMidiOutSocket::closeDriverPort()
{
    driverOpen = false;
    return true;
}

void POSXMidiOutSocket::sendEvent(PMidiEvent* event)
{
    if (!event)
        return;
    // Also guards sysexOffset, so the pieces of two messages from different threads do not mix.
    FLock::Holder hold(lock);
    auto* midi = device && device->isKindOf("POSXMidi") ? static_cast<POSXMidi*>(device) : nullptr;
    const MidiPortRef port = midi ? midi->getOutputPort() : 0;
    alignas(8) uint8 storage[sizeof(MidiPacketList)] = {};
    auto* list = reinterpret_cast<MidiPacketList*>(storage);
    list->numPackets = 1;
    MidiPacket* packet = list->packet;
    // A time stamp of 0 tells CoreMIDI to send at once; events with a time of 0 or less use it.
    const uint64 stamp = event->getTime() > 0.0 ? hostTimeOfSeconds(event->getTime()) : 0;
    packet->timeStamp = stamp;
    auto send = [&] {
        // The port is 0 when the owner is no POSXMidi or is not open; the packet is then built but
        // not sent.
        if (port != 0)
            midiSend(port, endpoint, list);
    };
    const int status = event->getStatus();
    if (status == 0xF0) {
        auto* sysex = static_cast<PSysexEvent*>(event);
        const int32 size = sysex->getSize();
        const uint8* bytes = sysex->getData();
        // Long messages go out in pieces that share one time stamp: with a piece size of 256, 600
        // bytes are sent as 256, 256 and 88. An empty message runs through once and sends nothing.
        do {
            const int32 left = size - sysexOffset;
            const int32 piece = left < kSysexPiece ? left : kSysexPiece;
            if (piece > 0 && bytes)
                std::memcpy(packet->data, bytes + sysexOffset, size_t(piece));
            packet->length = static_cast<uint16>(piece > 0 ? piece : 0);
            sysexOffset += piece > 0 ? piece : 0;
            if (piece > 0)
                send();
        } while (sysexOffset < size);
        // The next message has to start from its first byte again.
        sysexOffset = 0;
        return;
    }
    uint16 length = 0;
    // The switch uses the status without its channel, while the packet needs the full byte: a
    // note-on on the third channel is looked up as 0x90 and sent as 0x92.
    const auto raw = static_cast<uint8>(event->getRawStatus());
    switch (status) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0:
    case 0xF2:
        packet->data[0] = raw;
        packet->data[1] = static_cast<uint8>(event->getData1());
        packet->data[2] = static_cast<uint8>(event->getData2());
        length = 3;
        break;
    case 0xC0:
    case 0xD0:
    case 0xF1:
    case 0xF3:
    case 0xF5:
        packet->data[0] = raw;
        packet->data[1] = static_cast<uint8>(event->getData1());
        length = 2;
        break;
    case 0xF8:
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFE:
        packet->data[0] = raw;
        length = 1;
        break;
    default:
        break;
    }
    packet->length = length;
    send();
}
