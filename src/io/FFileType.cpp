#include "io/FFileType.h"

#include <cstring>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "containers/CmTArray.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(FFileType, CmObject, 0);

namespace {

// Built on first use, so units may register from their static initialisers
// whatever the order of initialisation; the arrays borrow what they hold.
CmTArray<FFileType*>& typeRegistry()
{
    static CmTArray<FFileType*> types(0, 10);
    return types;
}

CmTArray<FFileType::Detector>& detectorList()
{
    static CmTArray<FFileType::Detector> detectors(0, 10);
    return detectors;
}

void assignLowerCase(FString& field, const char* text)
{
    field = text ? text : "";
    field.toLower();
}

bool sameText(const FString& a, const FString& b)
{
    return !a.isEmpty() && !b.isEmpty() && a == b;
}

}  // namespace

FFileType::FFileType(const char* typeName, const char* macTypeText, const char* dosExtension,
                     const char* unixExtension, const char* mime, const char* altMime)
    : macType(makeMacType(macTypeText))
{
    setDosType(dosExtension);
    setUnixType(unixExtension);
    setMimeTypes(mime, altMime);
    setName(typeName);
}

FFileType::FFileType(const FFileType& other)
    : CmObject(other),
      macType(other.macType),
      dosType(other.dosType),
      unixType(other.unixType),
      mimeType(other.mimeType),
      altMimeType(other.altMimeType),
      name(other.name)
{
}

FFileType& FFileType::operator=(const FFileType& other)
{
    macType = other.macType;
    dosType = other.dosType;
    unixType = other.unixType;
    mimeType = other.mimeType;
    altMimeType = other.altMimeType;
    name = other.name;
    return *this;
}

CmObject* FFileType::clone() const
{
    return new FFileType(*this);
}

uint32 FFileType::makeMacType(const char* text)
{
    uint32 code = 0;
    for (int32 i = 0; i < 4; ++i) {
        const uint8 byte = (text && *text) ? static_cast<uint8>(*text++) : 0;
        code = (code << 8) | byte;
    }
    return code;
}

void FFileType::setDosType(const char* extension)
{
    assignLowerCase(dosType, extension);
}

void FFileType::setUnixType(const char* extension)
{
    assignLowerCase(unixType, extension);
}

void FFileType::setMimeTypes(const char* mime, const char* altMime)
{
    assignLowerCase(mimeType, mime);
    assignLowerCase(altMimeType, altMime);
}

void FFileType::clear()
{
    macType = 0;
    dosType = "";
    unixType = "";
    mimeType = "";
    altMimeType = "";
    name = "";
}

bool FFileType::isDefined() const
{
    return !dosType.isEmpty() || !unixType.isEmpty() || !mimeType.isEmpty() || macType != 0;
}

bool FFileType::operator==(const FFileType& other) const
{
    return sameText(dosType, other.dosType) || (macType != 0 && macType == other.macType) ||
           sameText(unixType, other.unixType) || sameText(mimeType, other.mimeType) ||
           sameText(altMimeType, other.altMimeType) || sameText(mimeType, other.altMimeType) ||
           sameText(altMimeType, other.mimeType);
}

bool FFileType::isEqual(const CmObject* other) const
{
    return other && other->isKindOf("FFileType") && *this == *static_cast<const FFileType*>(other);
}

// The binary form: int32 Mac type, DOS extension, Unix extension, name, each
// text in the FString stream form. The MIME types are not part of it, so a
// type read back has none. Texts are kept as read, not lower-cased: the
// record says what was written, and a round trip must not change it.
bool FFileType::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    // Read whole before anything changes: a truncated record leaves the type
    // as it was rather than half replaced.
    int32 code = 0;
    FString dos, unixText, description;
    if (!stream->readInt32(code) || !dos.readStream(*stream) || !unixText.readStream(*stream) ||
        !description.readStream(*stream)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    clear();
    macType = static_cast<uint32>(code);
    dosType = dos;
    unixType = unixText;
    name = description;
    return archive.getError() == FArchive::kNoError;
}

bool FFileType::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    if (!stream->writeInt32(static_cast<int32>(macType)) || !dosType.writeStream(*stream) ||
        !unixType.writeStream(*stream) || !name.writeStream(*stream))
        archive.setError(FArchive::kStreamFailed);
    return archive.getError() == FArchive::kNoError;
}

// Each key only when it says something; restoring leaves the field of an
// absent key alone and, like the binary form, keeps texts as read. The MIME
// types are not part of this form either.
bool FFileType::storeAttributes(FAttributes& attributes)
{
    if (macType != 0)
        attributes.setInt("MacType", static_cast<int64>(macType));
    if (!dosType.isEmpty())
        attributes.setString("DosType", dosType);
    if (!unixType.isEmpty())
        attributes.setString("UnixType", unixType);
    if (!name.isEmpty())
        attributes.setString("Name", name);
    return true;
}

bool FFileType::restoreAttributes(FAttributes& attributes)
{
    attributes.getInt("MacType", macType);
    attributes.getString("DosType", dosType);
    attributes.getString("UnixType", unixType);
    attributes.getString("Name", name);
    return true;
}

void FFileType::registerType(FFileType* type)
{
    if (type)
        typeRegistry().add(type);
}

void FFileType::registerDetector(Detector detector)
{
    if (detector)
        detectorList().add(detector);
}

FFileType* FFileType::findByExtension(const char* text)
{
    if (!text || !*text)
        return nullptr;
    const FFileType probe(nullptr, text, text, text, text, nullptr);
    const CmTArray<FFileType*>& types = typeRegistry();
    for (int32 i = 0; i < types.getCount(); ++i) {
        if (*types.at(i) == probe)
            return types.at(i);
    }
    return nullptr;
}

FFileType* FFileType::detect(FStream* stream)
{
    if (!stream)
        return nullptr;
    unsigned char bytes[kDetectSize] = {};
    const int64 count = stream->readRaw(bytes, kDetectSize);
    if (count <= 0)
        return nullptr;
    const CmTArray<Detector>& detectors = detectorList();
    for (int32 i = 0; i < detectors.getCount(); ++i) {
        if (FFileType* found = detectors.at(i)(bytes, static_cast<int32>(count)))
            return found;
    }
    return nullptr;
}
