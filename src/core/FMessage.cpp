#include "core/FMessage.h"

#include "archive/FArchive.h"
#include "archive/FAttributeList.h"
#include "archive/FStringIDAttribute.h"
#include "containers/CmOrderedArray.h"
#include "core/FHostClasses.h"
#include "core/IMessageReceiver.h"
#include "core/IMessenger.h"
#include "io/FStream.h"

// The message unit makes the identifiers of messages and of the messenger.
constinit const FUID IMessage::iid(0x9B3554AA, 0x04E94449, 0x9034D05B, 0x61F454F0);
constinit const FUID IMessenger::iid(0xC3BB1A7E, 0x4A0042AB, 0x95143F8E, 0x6042499D);
constinit const FUID IMessageReceiver::iid(0x47082185, 0x6D5D4217, 0x928DE11D, 0xB0418A03);

namespace {

// Components ask the host-class table for a new, empty message: the face
// comes with the caller's reference.
FUnknown* provideNewMessage()
{
    return static_cast<IMessage*>(new FMessage);
}

const bool messageOffered = [] {
    addStartupFunction([] { FHostClasses::addClass(IMessage::iid, provideNewMessage); });
    return true;
}();

}  // namespace

CM_REGISTER_CLASS(FMessage, CmObject, 0);

FMessage::FMessage() : attributes(nullptr) {}

FMessage::FMessage(const char* newId) : id(newId), attributes(nullptr) {}

FMessage::FMessage(const FMessage& other) : CmObject(other), IMessage(), id(other.id), attributes(nullptr)
{
    if (other.attributes)
        FAttributeList::copyFrom(&attributes, other.attributes);
}

FMessage::~FMessage()
{
    FAttributeList::copyFrom(&attributes, nullptr);
}

CmObject* FMessage::clone() const
{
    return new FMessage(*this);
}

int32 FMessage::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IMessage::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IMessage*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 FMessage::addRef()
{
    return CmObject::addRef();
}

int32 FMessage::release()
{
    return CmObject::release();
}

bool FMessage::is(const char* text) const
{
    return id.compare(text, 0) == 0;
}

bool FMessage::hasAttr(const char* name) const
{
    return FAttributeList::find(&attributes, name) != nullptr;
}

bool FMessage::removeAttr(const char* name)
{
    return FAttributeList::remove(&attributes, name);
}

bool FMessage::setIntAttr(const char* name, int64 value)
{
    return FAttributeList::setInt(&attributes, name, value);
}

int64 FMessage::getIntAttr(const char* name) const
{
    const FStringIDAttribute* entry = FAttributeList::find(&attributes, name);
    return entry ? entry->getInt() : 0;
}

bool FMessage::setFloatAttr(const char* name, double value)
{
    return FAttributeList::setFloat(&attributes, name, value);
}

double FMessage::getFloatAttr(const char* name) const
{
    const FStringIDAttribute* entry = FAttributeList::find(&attributes, name);
    return entry ? entry->getFloat() : 0.0;
}

bool FMessage::setStringAttr(const char* name, const char* text)
{
    return FAttributeList::setString(&attributes, name, text);
}

const char* FMessage::getStringAttr(const char* name) const
{
    const FStringIDAttribute* entry = FAttributeList::find(&attributes, name);
    return entry ? entry->getString() : nullptr;
}

bool FMessage::setObjectAttr(const char* name, CmObject* object, int32 mode)
{
    return FAttributeList::setObject(&attributes, name, object, mode);
}

CmObject* FMessage::getObjectAttr(const char* name) const
{
    const FStringIDAttribute* entry = FAttributeList::find(&attributes, name);
    if (!entry)
        return nullptr;
    if (CmObject* object = entry->getObject())
        return object;
    FUnknown* unknown = entry->getInterface();
    if (!unknown)
        return nullptr;
    // The zero identifier yields the framework object behind a foreign face
    // without a reference.
    void* behind = nullptr;
    if (unknown->queryInterface(FUID().bytes(), &behind) != 0 || !behind)
        return nullptr;
    auto* object = static_cast<CmObject*>(behind);
    return object->isKindOf("CmObject") ? object : nullptr;
}

bool FMessage::setPointerAttr(const char* name, void* pointer)
{
    return FAttributeList::setPointer(&attributes, name, pointer);
}

void* FMessage::getPointerAttr(const char* name) const
{
    const FStringIDAttribute* entry = FAttributeList::find(&attributes, name);
    return entry ? entry->getPointer() : nullptr;
}

bool FMessage::hasID(const char* text)
{
    return is(text);
}

const char* FMessage::getID()
{
    return id.text();
}

int32 FMessage::setID(const char* text)
{
    id.assign(text);
    return 0;
}

int32 FMessage::setInt(const char* name, int64 value)
{
    return setIntAttr(name, value) ? 0 : 1;
}

int32 FMessage::getInt(const char* name, int64& value)
{
    const FStringIDAttribute* entry = FAttributeList::find(&attributes, name);
    value = entry ? entry->getInt() : 0;
    return entry ? 0 : 1;
}

int32 FMessage::setFloat(const char* name, double value)
{
    return setFloatAttr(name, value) ? 0 : 1;
}

int32 FMessage::getFloat(const char* name, double& value)
{
    const FStringIDAttribute* entry = FAttributeList::find(&attributes, name);
    value = entry ? entry->getFloat() : 0.0;
    return entry ? 0 : 1;
}

int32 FMessage::setString(const char* name, const char* text)
{
    return setStringAttr(name, text) ? 0 : 1;
}

const char* FMessage::getString(const char* name)
{
    return getStringAttr(name);
}

namespace {

// Transient and pointer values stay out of archives: a pointer means nothing
// in another process, a transient value by definition is not stored.
bool isArchived(const FStringIDAttribute* entry)
{
    return !(entry->getFlags() & (FAttributeValue::kTransient | FAttributeValue::kPointer));
}

}  // namespace

// Reading: the id, then the int32 count; a count of 0 or less keeps the
// attributes as they are. Otherwise the list is emptied and each entry read
// into a nameless FStringIDAttribute; entries whose class or reference cannot
// be resolved (archive error -98) or whose data failed (-97) are dropped and
// the error cleared; any other error fails the read, and so does an entry
// that failed without consuming a byte (the data has ended).
bool FMessage::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream || !id.readArchive(archive))
        return false;
    int32 count = 0;
    if (!stream->readInt32(count)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    if (count <= 0)
        return true;
    FAttributeList::copyFrom(&attributes, nullptr);
    for (int32 i = 0; i < count; ++i) {
        const int64 before = stream->tell();
        auto* entry = new FStringIDAttribute;
        if (entry->readArchive(archive)) {
            // At most one attribute per name: a repeated name replaces.
            FAttributeList::remove(&attributes, entry->getName().text());
            if (!attributes) {
                attributes = new CmOrderedArray(0, 10);
                attributes->setOwnership(CmContainer::kOwned);
            }
            if (!attributes->add(entry))
                entry->release();
            continue;
        }
        entry->release();
        const int32 error = archive.getError();
        if ((error != FArchive::kBadStream && error != FArchive::kObjectRefused) || stream->tell() <= before)
            return false;
        archive.clearError();
    }
    return true;
}

bool FMessage::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream || !id.writeArchive(archive))
        return false;
    const int32 total = attributes ? attributes->getCount() : 0;
    int32 count = 0;
    for (int32 i = 0; i < total; ++i)
        if (isArchived(static_cast<FStringIDAttribute*>(attributes->at(i))))
            ++count;
    if (!stream->writeInt32(count))
        return false;
    for (int32 i = 0; i < total; ++i) {
        auto* entry = static_cast<FStringIDAttribute*>(attributes->at(i));
        if (isArchived(entry) && !entry->writeArchive(archive))
            return false;
    }
    return archive.getError() == FArchive::kNoError;
}
