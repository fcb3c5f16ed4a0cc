/*
 * Fills port descriptors from a live port or an address, writes and reads them as attributes, and
 * decides whether a live port is the one described. The ID is the one mandatory part: storing
 * needs a valid ID, and restoring fails without one. matches applies its strict conditions first
 * (direction, type, subtype) and then accepts the first identity that agrees, from port name
 * through user name and system-name string to audio role.
 */
#include "devices/PPortDescriptor.h"

#include "app/PPortAddress.h"
#include "archive/FAttributes.h"
#include "devices/IPortRole.h"
#include "devices/PPort.h"

CM_REGISTER_CLASS(PPortDescriptor, CmObject, 0);

namespace {

const char* orEmpty(const char* text)
{
    return text ? text : "";
}

// The role text of a port's IPortRole face; empty when it has none.
void readRole(PPort* port, FString& out)
{
    // Cleared first, so a port without the face does not keep the role of an earlier fill.
    out.assign("");
    void* face = nullptr;
    if (port->queryInterface(IPortRole::iid.bytes(), &face) != 0 || !face)
        return;
    auto* role = static_cast<IPortRole*>(face);
    // The text is read before the release, which may drop the last reference to the face.
    out.assign(orEmpty(role->getRole()));
    role->release();
}

bool equalTexts(const FString& a, const FString& b)
{
    return a.compareString(b, 0) == 0;
}

}  // namespace

CmObject* PPortDescriptor::clone() const
{
    return new PPortDescriptor(*this);
}

bool PPortDescriptor::restoreAttributes(FAttributes& attributes)
{
    // Only a missing ID fails the restore. The other texts are optional, because storeAttributes
    // leaves out the empty ones.
    if (!attributes.getString("ID", id))
        return false;
    attributes.getString("Type", type);
    attributes.getString("Subtype", subtype);
    attributes.getString("SysName", sysName);
    attributes.getString("UserName", userName);
    attributes.getString("Role", role);
    return true;
}

bool PPortDescriptor::storeAttributes(FAttributes& attributes)
{
    if (!id.isValid())
        return false;
    attributes.setString("ID", id, true);
    const struct
    {
        const char* key;
        const FString& value;
    } optional[] = {{"Type", type}, {"Subtype", subtype}, {"SysName", sysName}, {"UserName", userName}, {"Role", role}};
    for (const auto& entry : optional)
        if (!entry.value.isEmpty())
            attributes.setString(entry.key, entry.value, true);
    return true;
}

void PPortDescriptor::setFromPort(PPort* port)
{
    if (!port)
        return;
    id.makeFromPort(port);
    const FString& nameString = port->getSystemNameString();
    // The string is kept only when it differs from the system name, which the ID already holds;
    // matches skips an empty one.
    if (equalTexts(nameString, port->getSystemName()))
        sysName.assign("");
    else
        sysName.assignString(nameString);
    userName.assignString(port->getUserName());
    type.assign(orEmpty(port->getTypeName()));
    subtype.assign(orEmpty(port->getSubtypeName()));
    readRole(port, role);
}

bool PPortDescriptor::setFromAddress(const PPortAddress& address, const char* typeName, bool isOutput)
{
    // An address of another kind is refused before anything changes, so the descriptor keeps its
    // contents.
    if (address.kind != PPortAddress::kDeviceAndPort)
        return false;
    id.makeFromAddress(address, isOutput);
    type.assign(orEmpty(typeName));
    sysName.assign("");
    userName.assign("");
    subtype.assign("");
    return true;
}

bool PPortDescriptor::matches(PPort* port) const
{
    if (!port || !id.isValid())
        return false;
    // Up to the subtype test, one mismatch ends the match; after it, one agreement is enough.
    if (port->isOutput() != id.isOutputID())
        return false;
    if (!port->isOfType(type.text()))
        return false;
    // A descriptor without a subtype accepts ports of any subtype.
    if (!subtype.isEmpty() && !port->isOfSubtype(subtype.text()))
        return false;

    FString name;
    // Only the name part of the ID counts, not the device: "I|DevA|Left" also accepts an output
    // port "Left" of DevB.
    if (id.getName(name) && equalTexts(name, port->getSystemName()))
        return true;
    if (!userName.isEmpty() && equalTexts(userName, port->getUserName()))
        return true;
    if (!sysName.isEmpty() && equalTexts(sysName, port->getSystemNameString()))
        return true;
    // The role is the last resort and serves audio ports only.
    if (type.compare("audio", 0) == 0 && !role.isEmpty()) {
        void* face = nullptr;
        if (port->queryInterface(IPortRole::iid.bytes(), &face) == 0 && face) {
            auto* portRole = static_cast<IPortRole*>(face);
            const bool same = role.compare(orEmpty(portRole->getRole()), 0) == 0;
            portRole->release();
            if (same)
                return true;
        }
    }
    return false;
}

PPortDescriptorList::PPortDescriptorList() : descriptors(0, 10)
{
    descriptors.setOwnership(CmContainer::kOwned);
}

PPortDescriptorList::PPortDescriptorList(const PPortDescriptorList& other) : CmObject(other), descriptors(other.descriptors)
{
}

CmObject* PPortDescriptorList::clone() const
{
    return new PPortDescriptorList(*this);
}

bool PPortDescriptorList::add(PPortDescriptor* descriptor)
{
    if (!descriptor)
        return false;
    if (!descriptors.add(descriptor)) {
        // The caller's reference was taken over on entry, so a failed add must drop it here or the
        // descriptor leaks.
        descriptor->release();
        return false;
    }
    return true;
}

PPortDescriptor* PPortDescriptorList::at(int32 index) const
{
    return static_cast<PPortDescriptor*>(descriptors.at(index));
}

PPortDescriptor* PPortDescriptorList::findByID(const FString& text) const
{
    for (int32 i = 0; i < descriptors.getCount(); ++i) {
        auto* descriptor = static_cast<PPortDescriptor*>(descriptors.at(i));
        if (descriptor && equalTexts(descriptor->getID(), text))
            return descriptor;
    }
    return nullptr;
}
