/*
 * Holds a name, one counted object and two flag bits, and carries them through copying, sorting
 * and two storage forms. The binary form is name, object, raw flags, and the reader must take them
 * in the order the writer put them. The attribute form stores the flags inverted, as keys written
 * when a bit is clear. Objects that are read back enter through adoptObject, which takes over a
 * reference instead of adding one.
 */
#include "archive/FPreset.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(FPreset, CmObject, 0);

namespace {

// Archives that name the old class "PPreset" read as FPreset. The record has
// no parent and no size: it only creates, and FPreset stays the stored name.
constinit FClass presetOldNameRecord;
FClassRegistration::Registrar presetOldNameRegistrar(
    &presetOldNameRecord, "PPreset", nullptr, []() -> CmObject* { return new FPreset; }, 0, 0);

}  // namespace

FPreset::FPreset() = default;

FPreset::FPreset(CmObject* presetObject, const char* presetName)
    : name(presetName ? presetName : ""), object(presetObject), flags(kModifiable)
{
}

FPreset::FPreset(const FPreset& other) : CmObject(other), name(other.name), object(other.object), flags(other.flags)
{
    if (object)
        object->incRef();
}

FPreset::~FPreset()
{
    if (object)
        object->decRef();
}

CmObject* FPreset::clone() const
{
    return new FPreset(*this);
}

void FPreset::adoptObject(CmObject* newObject)
{
    // Adopting the object already held also works, provided the caller brings a further reference:
    // the old one is dropped and the new one keeps the object alive.
    if (object)
        object->decRef();
    object = newObject;
}

void FPreset::setName(const char* newName)
{
    if (!isModifiable())
        return;
    assignName(newName);
    flags |= kRenamed;
}

void FPreset::setModifiable(bool state)
{
    flags = state ? (flags | kModifiable) : (flags & ~kModifiable);
}

void FPreset::setRenamed(bool state)
{
    flags = state ? (flags | kRenamed) : (flags & ~kRenamed);
}

int32 FPreset::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf("FPreset"))
        return CmObject::compare(other);
    return name.compareString(static_cast<const FPreset*>(other)->name, 0);
}

bool FPreset::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    if (!name.readArchive(archive))
        return false;
    // Up to here only the name has changed, so an error now leaves the old object and flags in
    // place. Null without an error is accepted and means a preset with no object.
    CmObject* read = archive.readObject("CmObject");
    if (archive.getError() != FArchive::kNoError) {
        if (read)
            read->release();
        return false;
    }
    adoptObject(read);
    uint32 readFlags = 0;
    if (!stream->readUInt32(readFlags))
        archive.setError(FArchive::kBadStream);
    else
        flags = readFlags;
    return archive.getError() == FArchive::kNoError;
}

bool FPreset::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    if (!name.writeArchive(archive) || !archive.writeObject(object))
        return false;
    if (!stream->writeUInt32(flags))
        archive.setError(FArchive::kStreamFailed);
    return archive.getError() == FArchive::kNoError;
}

bool FPreset::storeAttributes(FAttributes& attributes)
{
    attributes.setString("Name", name);
    if (object)
        attributes.setObject("Object", object, false);
    // Flags 0x03 write neither key, 0x01 writes just "Unrenamed", and 0x00 writes both.
    if (!isModifiable())
        attributes.setInt("No Modify", 1);
    if (!isRenamed())
        attributes.setInt("Unrenamed", 1);
    return true;
}

bool FPreset::restoreAttributes(FAttributes& attributes)
{
    attributes.getString("Name", name);
    // A set without "Object" leaves the present object where it is.
    if (CmObject* restored = attributes.getObject("Object", "CmObject"))
        adoptObject(restored);
    int64 value = 0;
    // A missing key and a stored 0 mean the same: the flag gets set. Only a nonzero value clears
    // it.
    setModifiable(!(attributes.getInt("No Modify", value) && value != 0));
    value = 0;
    setRenamed(!(attributes.getInt("Unrenamed", value) && value != 0));
    return true;
}
