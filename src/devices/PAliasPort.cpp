#include "devices/PAliasPort.h"

#include "devices/PPortDescriptor.h"
#include "devices/PPortID.h"
#include "devices/PPortRegistry.h"
#include "frame/UTranslatableString.h"

CM_REGISTER_CLASS(PAliasPort, PPort, 0);

namespace {
UTranslatableString kTextMissing("Missing: ");
}

PAliasPort::PAliasPort() : PPort()
{
    setFlags(kMulti);
}

PAliasPort::PAliasPort(PPortDescriptor* stored, PPortRegistry* owner) : PPort(), descriptor(stored), registry(owner)
{
    setFlags(kMulti);
    if (!descriptor)
        return;
    descriptor->addRef();
    FString name;
    // The name is taken from the stored ID; when the ID yields none, the system name is left as
    // the base constructor made it.
    if (descriptor->getID().getName(name))
        setSystemName(name.text());
    // Straight to the field: a new alias tells the registry nothing.
    getUserName().assignString(descriptor->getUserName());
    if (!descriptor->getID().isOutputID())
        setFlags(kInput);
}

// The copy shares the descriptor with the original, so it needs a reference of its own to balance
// the release in the destructor.
PAliasPort::PAliasPort(const PAliasPort& other) : PPort(other), descriptor(other.descriptor), registry(other.registry)
{
    if (descriptor)
        descriptor->addRef();
}

PAliasPort::~PAliasPort()
{
    if (descriptor)
        descriptor->release();
}

CmObject* PAliasPort::clone() const
{
    return new PAliasPort(*this);
}

const char* PAliasPort::getTypeName()
{
    return descriptor ? descriptor->getType().text() : "";
}

const char* PAliasPort::getSubtypeName()
{
    return "alias";
}

// Answering with the missing port's stored ID lets the alias be identified as that port.
bool PAliasPort::getPortID(PPortID& out)
{
    if (descriptor && descriptor->getID().isValid()) {
        out.assignString(descriptor->getID());
        return true;
    }
    return PPort::getPortID(out);
}

bool PAliasPort::getDeviceName(FString& out)
{
    return descriptor && descriptor->getID().getDevice(out);
}

FString& PAliasPort::getSystemNameString()
{
    if (descriptor && !descriptor->getSysName().isEmpty())
        return descriptor->getSysName();
    return getSystemName();
}

void PAliasPort::getDisplayName(FString& out)
{
    FString shown;
    PPort::getDisplayName(shown);
    out.assign(kTextMissing.getText());
    out.appendString(shown);
}

bool PAliasPort::removeConnection(PPort* other)
{
    const bool removed = PPort::removeConnection(other);
    // The count is read after the base class has removed the connection, so only the removal that
    // leaves none posts the check. A call that removed nothing posts nothing.
    if (removed && getConnectionCount() == 0) {
        PPortRegistry* owner = registry ? registry : PPortRegistry::existingInstance();
        if (owner)
            owner->postCheckAliasPort(this);
    }
    return removed;
}

PPortMapping::PPortMapping(PAliasPort* port) : alias(port)
{
    if (alias)
        alias->addRef();
}

PPortMapping::PPortMapping(const PPortMapping& other)
    : CmObject(other), alias(other.alias), target(other.target), mapAlways(other.mapAlways)
{
    if (alias)
        alias->addRef();
    if (target)
        target->addRef();
}

PPortMapping::~PPortMapping()
{
    if (target)
        target->release();
    if (alias)
        alias->release();
}

void PPortMapping::setTarget(PPort* port)
{
    if (port == target)
        return;
    // The new port is referenced before the old one is released, so the field never holds a port
    // without a reference.
    if (port)
        port->addRef();
    if (target)
        target->release();
    target = port;
}

CmObject* PPortMapping::clone() const
{
    return new PPortMapping(*this);
}

bool PPortMapping::apply(PPortRegistry& registry)
{
    // A port that went while the row was shown takes nothing: its device
    // let it go, and connections to it would lead nowhere.
    if (!alias || !target || !target->hasFlag(PPort::kRegistered))
        return false;
    target->takeConnections(alias);
    // The mapping is recorded only if both ports yield an ID. If one does not, the connections
    // have still moved and the answer is still true.
    if (mapAlways) {
        PPortID aliasID;
        PPortID targetID;
        if (alias->getPortID(aliasID) && target->getPortID(targetID))
            registry.addMapping(aliasID.text(), targetID.text());
    }
    return true;
}
