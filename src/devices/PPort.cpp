/*
 * Keeps the connections between device ports and carries events and routing walks along them.
 * connect and disconnect change both ends under the writer lock, using addConnection and
 * removeConnection, which by themselves change one end. Those build a new array and hand it to
 * publishConnections, which swaps it in and retires the old one, so a published array is not
 * edited. Readers load the pointer inside a ReadGuard and must not keep the array past it. The
 * kInput flag marks an input, and kMulti lets a port keep several connections.
 */
#include "devices/PPort.h"

#include <algorithm>
#include <vector>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "archive/FNode.h"
#include "core/FMessage.h"
#include "devices/PDevice.h"
#include "devices/PEvent.h"
#include "devices/PPortConnections.h"
#include "devices/PPortID.h"
#include "devices/PPortRegistry.h"
#include "io/FStream.h"

constinit const FUID IPort::iid(0xC7241571, 0x2D484403, 0x865285D9, 0xE162758D);

// The class is abstract: creation by name makes a plain object.
constinit FClass PPort::classRecord;
static FClassRegistration::Registrar PPortRegistrar(
    &PPort::classRecord, "PPort", &CmObject::classRecord, []() -> CmObject* { return new CmObject; },
    static_cast<int16>(sizeof(PPort)), 0);
CM_REGISTER_CLASS(PInput, PPort, 0);
CM_REGISTER_CLASS(POutput, PPort, 0);
CM_REGISTER_CLASS(PMultiInput, PInput, 0);
CM_REGISTER_CLASS(PMultiOutput, POutput, 0);

namespace {

// Numbers are given on the main thread, one after the other.
int32 lastPortNumber = 0;

using PPortConnections::ReadGuard;

// The ports a forwarding walk has reached, so that a cycle in the routing
// graph ends the walk instead of recursing without end. One per thread and
// outermost walk.
thread_local std::vector<const PPort*>* forwardingVisited = nullptr;

// Folds only A to Z, so other bytes must match exactly and the locale plays no part. "Midi" equals
// "MIDI"; "Mid" against "Midi" fails at the terminator.
bool caseInsensitiveEqual(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        char x = *a;
        char y = *b;
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
        if (x == 0)
            return true;
    }
}

}  // namespace

PPort::PPort() : PPort(nullptr, nullptr) {}

PPort::PPort(CmObject* d, const char* name)
    : device(d), connections(nullptr), flags(0), systemName(name ? name : ""), portNumber(-1)
{
}

// The connected ports are not told of the copy.
PPort::PPort(const PPort& other)
    : CmObject(other), IPort(other), device(other.device), connections(nullptr), flags(other.getFlags()),
      systemName(other.systemName), userName(other.userName), portNumber(other.portNumber)
{
    ReadGuard guard;
    if (PPortConnectionList* list = other.connections.load(std::memory_order_acquire))
        connections.store(new PPortConnectionList(*list), std::memory_order_release);
}

// Does not disconnect: the owner disconnects a port before releasing it. A
// walk that still reads the array finds it alive until collected.
PPort::~PPort()
{
    FLock::Holder hold(PPortConnections::writerLock());
    PPortConnections::retire(connections.exchange(nullptr));
    PPortConnections::collect();
}

void PPort::collectRetiredConnections()
{
    PPortConnections::collect();
}

// Takes ownership of list. An empty list is stored as null, the one stored form of having no
// connections. The exchange comes before retire: a retired array must no longer be reachable
// through the member, or a new walk could pick it up.
void PPort::publishConnections(PPortConnectionList* list)
{
    if (list && list->ports.empty()) {
        delete list;
        list = nullptr;
    }
    PPortConnections::retire(connections.exchange(list, std::memory_order_acq_rel));
    PPortConnections::collect();
}

int32 PPort::queryInterface(const uint8* iid, void** obj)
{
    // The parameter hides the static member of the same name, hence IPort::iid. The reference is
    // taken before the pointer goes out, and the caller releases it.
    if (obj && IPort::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IPort*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 PPort::addRef()
{
    return CmObject::addRef();
}

int32 PPort::release()
{
    return CmObject::release();
}

// Writes the system name, a 0, the connection count and two empty strings per connection: for 2
// connections, a 2 and four empty strings. readArchive expects the same order, so both must change
// together. A failed write does not end the method; the archive's error decides the result.
bool PPort::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    systemName.writeArchive(archive);
    if (!stream->writeInt32(0))
        archive.setError(FArchive::kStreamFailed);
    // Read once, so the number written and the pairs that follow agree even if connections change
    // meanwhile.
    const int32 count = getConnectionCount();
    if (!stream->writeInt32(count))
        archive.setError(FArchive::kStreamFailed);
    const FString empty;
    for (int32 i = 0; i < count; ++i) {
        empty.writeArchive(archive);
        empty.writeArchive(archive);
    }
    return archive.getError() == FArchive::kNoError;
}

bool PPort::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    systemName.readArchive(archive);
    int32 ignored = 0;
    int32 count = 0;
    // The tests run left to right, so count is checked only after it was read. In the loop below,
    // the error check stops a large count at the end of a short stream.
    if (!stream->readInt32(ignored) || !stream->readInt32(count) || count < 0)
        archive.setError(FArchive::kBadStream);
    // The pairs named connections once; nothing is connected from them.
    for (int32 i = 0; i < count && archive.getError() == FArchive::kNoError; ++i) {
        FString first;
        FString second;
        if (!first.readArchive(archive) || !second.readArchive(archive))
            archive.setError(FArchive::kBadStream);
    }
    return archive.getError() == FArchive::kNoError;
}

bool PPort::storeAttributes(FAttributes&)
{
    return true;
}

bool PPort::restoreAttributes(FAttributes&)
{
    return true;
}

bool PPort::isOutput()
{
    return !hasFlag(kInput);
}

// Null means the port has no type; isOfType is then false for every name until a subclass returns
// one.
const char* PPort::getTypeName()
{
    return nullptr;
}

bool PPort::isOfType(const char* type)
{
    const char* own = getTypeName();
    return own && type && caseInsensitiveEqual(own, type);
}

const char* PPort::getSubtypeName()
{
    return nullptr;
}

bool PPort::isOfSubtype(const char* subtype)
{
    const char* own = getSubtypeName();
    return own && subtype && caseInsensitiveEqual(own, subtype);
}

bool PPort::getPortID(PPortID& out)
{
    FString deviceName;
    if (!getDeviceName(deviceName)) {
        out.assign("");
        return false;
    }
    return out.make(deviceName.text(), getSystemName().text(), isOutput());
}

bool PPort::getUniqueID(FUID&)
{
    return false;
}

bool PPort::getDeviceName(FString& out)
{
    if (!device || !device->isKindOf("FNode"))
        return false;
    out = static_cast<FNode*>(device)->getName();
    return !out.isEmpty();
}

void PPort::setSystemName(const char* name)
{
    systemName.assign(name ? name : "");
}

FString& PPort::getSystemName()
{
    return systemName;
}

FString& PPort::getSystemNameString()
{
    return systemName;
}

FString& PPort::getUserName()
{
    return userName;
}

void PPort::setUserName(const char* name)
{
    // An unchanged name sends no notice. The notice follows the assignment, so a listener that
    // asks for the name gets the new one.
    if (userName.compare(name, 0) == 0)
        return;
    userName.assign(name ? name : "");
    if (PPortRegistry* registry = PPortRegistry::existingInstance())
        registry->notifyPortChange(this, 101);
}

void PPort::getDisplayName(FString& out)
{
    out = userName.isEmpty() ? getSystemNameString() : userName;
}

bool PPort::isVisible()
{
    return !hasFlag(kHidden);
}

void PPort::setVisible(bool visible)
{
    if (visible == isVisible())
        return;
    if (visible)
        clearFlags(kHidden);
    else
        setFlags(kHidden);
    if (PPortRegistry* registry = PPortRegistry::existingInstance())
        registry->notifyPortChange(this, 102);
}

bool PPort::open()
{
    return true;
}

bool PPort::close()
{
    return true;
}

void PPort::setEnabled(bool enabled)
{
    if (enabled)
        clearFlags(kDisabled);
    else
        setFlags(kDisabled);
    ReadGuard guard;
    if (PPortConnectionList* list = connections.load(std::memory_order_acquire)) {
        for (PPort* port : list->ports)
            port->onConnectionEnabled(this);
    }
}

void PPort::onConnectionEnabled(PPort*)
{
}

// Each side adds the other, and if the second add refuses, the first is undone so that no
// one-sided link stays. Connecting a port to itself ends this way: the second add finds the first
// and returns false. addConnection takes the writer lock again, so that lock must be re-entrant.
bool PPort::connect(PPort* other)
{
    if (!other)
        return false;
    FLock::Holder hold(PPortConnections::writerLock());
    if (!addConnection(other))
        return false;
    if (other->addConnection(this))
        return true;
    removeConnection(other);
    return false;
}

bool PPort::disconnect(PPort* other)
{
    if (!other)
        return false;
    FLock::Holder hold(PPortConnections::writerLock());
    if (!removeConnection(other))
        return false;
    other->removeConnection(this);
    return true;
}

bool PPort::disconnectAll()
{
    FLock::Holder hold(PPortConnections::writerLock());
    // The array stays alive while this runs: only this thread retires it
    // (under the writer lock), and retired arrays outlive this call.
    PPortConnectionList* list = connections.load(std::memory_order_acquire);
    if (!list)
        return true;
    // removeConnection publishes a new array on each turn, so the loop goes over a copy that does
    // not change under it.
    const std::vector<PPort*> former = list->ports;
    for (PPort* port : former) {
        removeConnection(port);
        port->removeConnection(this);
    }
    return true;
}

int32 PPort::getConnectionCount()
{
    ReadGuard guard;
    PPortConnectionList* list = connections.load(std::memory_order_acquire);
    return list ? static_cast<int32>(list->ports.size()) : 0;
}

// The list may have changed since getConnectionCount was called, so a caller must expect null for
// an index now out of range. The returned port is not referenced.
PPort* PPort::getConnection(int32 index)
{
    ReadGuard guard;
    PPortConnectionList* list = connections.load(std::memory_order_acquire);
    if (!list || index < 0 || index >= static_cast<int32>(list->ports.size()))
        return nullptr;
    return list->ports[static_cast<std::size_t>(index)];
}

// Walks the routing graph from this port to the connected ports, through their devices and on from
// there. Output A joined to input B leads to B's device, whose outputs continue the walk. The
// outermost call lends its vector to the nested ones through forwardingVisited, so a connected
// port is entered once per walk. The key is only passed along here.
void PPort::forwardToConnections(int32 key)
{
    std::vector<const PPort*> visited;
    const bool outermost = forwardingVisited == nullptr;
    if (outermost)
        forwardingVisited = &visited;
    {
        ReadGuard guard;
        if (PPortConnectionList* list = connections.load(std::memory_order_acquire)) {
            for (PPort* port : list->ports) {
                std::vector<const PPort*>& seen = *forwardingVisited;
                if (std::find(seen.begin(), seen.end(), port) != seen.end())
                    continue;  // reached before: a cycle or a second path
                seen.push_back(port);
                port->forwardToDevicePorts(key);
            }
        }
    }
    // visited is a local, so the pointer must be cleared before it goes, or the next walk on this
    // thread would use a dead vector.
    if (outermost)
        forwardingVisited = nullptr;
}

// A port that was reached continues on the other side of its device: an input leads to the
// outputs, an output to the inputs. A system socket, or a device that is no PDevice, ends the
// branch.
void PPort::forwardToDevicePorts(int32 key)
{
    if (hasFlag(kSystemSocket))
        return;
    if (!device || !device->isKindOf("PDevice"))
        return;
    auto* owner = static_cast<PDevice*>(device);
    if (isOutput()) {
        const int32 count = owner->countInputs();
        for (int32 i = 0; i < count; ++i) {
            if (PPort* port = owner->getInput(i))
                port->forwardToConnections(key);
        }
    } else {
        const int32 count = owner->countOutputs();
        for (int32 i = 0; i < count; ++i) {
            if (PPort* port = owner->getOutput(i))
                port->forwardToConnections(key);
        }
    }
}

void PPort::notifyConnections(FMessage* message)
{
    ReadGuard guard;
    if (PPortConnectionList* list = connections.load(std::memory_order_acquire)) {
        for (PPort* port : list->ports)
            port->notify(message);
    }
}

// No lock and no allocation: the array read here stays alive until this walk
// has left, however the connections change meanwhile.
void PPort::sendEvent(PEvent* event)
{
    ReadGuard guard;
    if (PPortConnectionList* list = connections.load(std::memory_order_acquire)) {
        for (PPort* port : list->ports)
            port->receiveEvent(event);
    }
}

int32 PPort::receiveEvent(PEvent*)
{
    return 0;
}

bool PPort::storePortAttributes(FAttributes& attributes)
{
    // A user name equal to the system name is not stored, so after a restore it comes back empty
    // and the display name falls back to the system name.
    if (!userName.isEmpty() && userName.compare(systemName.text(), 0) != 0)
        attributes.setString("UserName", userName.text(), true);
    if (hasFlag(kHidden))
        attributes.setInt("Hidden", 1);
    return true;
}

bool PPort::restorePortAttributes(FAttributes& attributes)
{
    FString name;
    // Sets the field without setUserName, so the registry gets no notice during a restore. If no
    // name was stored, an earlier one is cleared.
    if (attributes.getString("UserName", name))
        userName = name;
    else
        userName.assign("");
    if (attributes.getInt64("Hidden") > 0)
        setFlags(kHidden);
    else
        clearFlags(kHidden);
    return true;
}

// Changes this side only; connect adds the other. A repeat is refused, so a port is in the list at
// most once.
bool PPort::addConnection(PPort* other)
{
    if (!other)
        return false;
    FLock::Holder hold(PPortConnections::writerLock());
    if (isConnectedTo(other))
        return false;
    // A multi port with A and B that gets C ends with A, B, C; if C is exclusive, only C stays. An
    // exclusive connection held before also gives way to C, as does the single connection of a
    // port without kMulti. The dropped ports lose this port from their lists too.
    if (!hasFlag(kMulti) || other->hasFlag(kExclusive) || hasExclusiveConnection())
        disconnectAll();
    // Loaded after disconnectAll, which may have replaced the array. A copy is extended, because a
    // walk on another thread may be reading the current array without a lock.
    PPortConnectionList* current = connections.load(std::memory_order_acquire);
    auto* replacement = current ? new PPortConnectionList(*current) : new PPortConnectionList();
    replacement->ports.push_back(other);
    publishConnections(replacement);
    deferChanged(1);
    return true;
}

bool PPort::removeConnection(PPort* other)
{
    if (!other)
        return false;
    FLock::Holder hold(PPortConnections::writerLock());
    PPortConnectionList* current = connections.load(std::memory_order_acquire);
    if (!current)
        return false;
    auto found = std::find(current->ports.begin(), current->ports.end(), other);
    if (found == current->ports.end())
        return false;
    // Taking B out of A, B, C builds A, C, so the order of the others holds. The size is at least
    // 1 here, as other was found, so the reserve cannot wrap.
    auto* replacement = new PPortConnectionList();
    replacement->ports.reserve(current->ports.size() - 1);
    for (PPort* port : current->ports) {
        if (port != other)
            replacement->ports.push_back(port);
    }
    publishConnections(replacement);
    deferChanged(1);
    return true;
}

bool PPort::getPortIDString(IStringResult* out)
{
    if (!out)
        return false;
    PPortID id;
    if (!getPortID(id))
        return false;
    out->setText(id.text() ? id.text() : "");
    return true;
}

const char* PPort::getDeviceNameText()
{
    // Null here means that the device is missing or no FNode, while the system and display name
    // texts give an empty string at worst.
    if (!device || !device->isKindOf("FNode"))
        return nullptr;
    const char* text = static_cast<FNode*>(device)->getName().text();
    return text ? text : "";
}

const char* PPort::getSystemNameText()
{
    const char* text = getSystemNameString().text();
    return text ? text : "";
}

const char* PPort::getDisplayNameText()
{
    const char* text = userName.isEmpty() ? getSystemNameString().text() : userName.text();
    return text ? text : "";
}

bool PPort::rename(const char* name)
{
    setUserName(name);
    return true;
}

bool PPort::isConnected()
{
    return getConnectionCount() > 0;
}

void PPort::assignPortId()
{
    // The first port gets 1. Asking again keeps the number, and a copy of a numbered port keeps
    // the number it was copied with.
    if (portNumber == -1)
        portNumber = ++lastPortNumber;
}

bool PPort::isConnectedTo(const PPort* other) const
{
    if (!other)
        return false;
    ReadGuard guard;
    PPortConnectionList* list = connections.load(std::memory_order_acquire);
    return list && std::find(list->ports.begin(), list->ports.end(), other) != list->ports.end();
}

void PPort::takeConnections(PPort* from)
{
    if (!from || from == this)
        return;
    FLock::Holder hold(PPortConnections::writerLock());
    std::vector<PPort*> moved;
    {
        ReadGuard guard;
        if (PPortConnectionList* list = from->connections.load(std::memory_order_acquire))
            moved = list->ports;
    }
    // Holds each port across the gap between disconnectAll and connect, so that a release in
    // between cannot destroy it. The writer lock is held throughout, which keeps other writers out
    // of that gap.
    for (PPort* port : moved)
        port->incRef();
    from->disconnectAll();
    for (PPort* port : moved) {
        // If this port lacks kMulti, each connect replaces the one before and only the last port
        // stays.
        connect(port);
        port->decRef();
    }
}

PPort* PPort::findRegisteredConnection(const PPort* port) const
{
    if (!port)
        return nullptr;
    ReadGuard guard;
    if (PPortConnectionList* list = connections.load(std::memory_order_acquire)) {
        for (PPort* connection : list->ports) {
            if (connection->hasFlag(kRegistered))
                return connection;
        }
    }
    return nullptr;
}

bool PPort::hasExclusiveConnection() const
{
    ReadGuard guard;
    PPortConnectionList* list = connections.load(std::memory_order_acquire);
    // Looking at the front is enough: addConnection empties the list before an exclusive port goes
    // in and before another port would join one, so an exclusive port stands alone. This needs
    // kExclusive to be set before connecting.
    return list && !list->ports.empty() && list->ports.front()->hasFlag(kExclusive);
}

bool PPort::hasEnabledConnection() const
{
    ReadGuard guard;
    if (PPortConnectionList* list = connections.load(std::memory_order_acquire)) {
        for (PPort* connection : list->ports) {
            if (!connection->hasFlag(kDisabled))
                return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------

PInput::PInput() : PInput(nullptr, nullptr) {}

PInput::PInput(CmObject* d, const char* name) : PPort(d, name)
{
    // isOutput looks at this flag alone; POutput sets none and so counts as an output.
    setFlags(kInput);
}

CmObject* PInput::clone() const
{
    return new PInput(*this);
}

POutput::POutput() : POutput(nullptr, nullptr) {}

POutput::POutput(CmObject* d, const char* name) : PPort(d, name) {}

CmObject* POutput::clone() const
{
    return new POutput(*this);
}

PMultiInput::PMultiInput() : PMultiInput(nullptr, nullptr) {}

PMultiInput::PMultiInput(CmObject* d, const char* name) : PInput(d, name)
{
    // setFlags adds to what PInput set, giving 0x01 | 0x02 = 0x03, so the port stays an input.
    setFlags(kMulti);
}

CmObject* PMultiInput::clone() const
{
    return new PMultiInput(*this);
}

PMultiOutput::PMultiOutput() : PMultiOutput(nullptr, nullptr) {}

PMultiOutput::PMultiOutput(CmObject* d, const char* name) : POutput(d, name)
{
    setFlags(kMulti);
}

CmObject* PMultiOutput::clone() const
{
    return new PMultiOutput(*this);
}
