/*
 * Builds, copies and compares port keys, and holds two helpers that read a port ID and check an
 * object's class. Copy construction, assignment and destruction pass the carried object through
 * setObject, so its references are counted in one place.
 */
#include "app/PPortKey.h"

#include "core/CmObject.h"
#include "core/FUID.h"

PPortKey::PPortKey(const char* name) : kind(kName), firstName(name ? name : "")
{
}

PPortKey::PPortKey(const char* name, int32 indexOfName)
    : kind(kNameAndIndex), firstName(name ? name : ""), index(indexOfName)
{
}

PPortKey::PPortKey(const char* deviceName, const char* portName)
    : kind(kDeviceAndPort), firstName(deviceName ? deviceName : ""), secondName(portName ? portName : "")
{
}

PPortKey::PPortKey(const PPortKey& other)
    : kind(other.kind), firstName(other.firstName), secondName(other.secondName), index(other.index)
{
    // The pointer is still null here, so setObject has no old object to give up; copying it in the
    // initialiser list would leave this key's later decRef unmatched.
    setObject(other.object);
}

PPortKey& PPortKey::operator=(const PPortKey& other)
{
    if (&other == this)
        return *this;
    kind = other.kind;
    index = other.index;
    firstName = other.firstName;
    secondName = other.secondName;
    setObject(other.object);
    return *this;
}

PPortKey::~PPortKey()
{
    setObject(nullptr);
}

bool PPortKey::operator==(const PPortKey& other) const
{
    // A kind 0 key never equals a kind 1 key, even when their names match.
    if (kind != other.kind || kind == kNone)
        return false;
    return firstName.compareString(other.firstName, 0) == 0 && secondName.compareString(other.secondName, 0) == 0;
}

void PPortKey::setObject(CmObject* newObject)
{
    if (newObject)
        newObject->incRef();
    if (object)
        object->decRef();
    object = newObject;
}

bool getPortIdSystemName(const FString& id, FString& out)
{
    const int32 first = id.findChar('|');
    const int32 last = id.findLastChar('|');
    // "I|Dev|Port" has its bars at 1 and 5 and gives "Port". "I|Dev" fails because first equals
    // last, "I|Dev|" because nothing follows the last bar.
    if (first < 0 || first >= last || last + 1 >= id.length())
        return false;
    out = id.subString(last + 1);
    return true;
}

CmObject* castUnknownToClass(FUnknown* object, const char* className)
{
    if (!object)
        return nullptr;
    // The all-zero identifier answers the CmObject itself without a reference.
    void* behind = nullptr;
    if (object->queryInterface(FUID().bytes(), &behind) != 0 || !behind)
        return nullptr;
    auto* framework = static_cast<CmObject*>(behind);
    return framework->isKindOf(className) ? framework : nullptr;
}
