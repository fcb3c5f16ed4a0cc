#include "archive/FIntIDAttribute.h"

#include "archive/FArchive.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(FIntIDAttribute, FAttributeValue, 0);

FIntIDAttribute::FIntIDAttribute() : id(0) {}

FIntIDAttribute::FIntIDAttribute(uint32 newId, int32 marks) : FAttributeValue(marks), id(newId) {}

FIntIDAttribute::FIntIDAttribute(const FIntIDAttribute& other) : FAttributeValue(other), id(other.id) {}

FIntIDAttribute::~FIntIDAttribute() = default;

CmObject* FIntIDAttribute::clone() const
{
    return new FIntIDAttribute(*this);
}

bool FIntIDAttribute::isEqual(const CmObject* other) const
{
    return other && other->isKindOf("FIntIDAttribute") && static_cast<const FIntIDAttribute*>(other)->id == id;
}

int32 FIntIDAttribute::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf("FIntIDAttribute"))
        return -1;
    const uint32 otherId = static_cast<const FIntIDAttribute*>(other)->id;
    return id == otherId ? 0 : id > otherId ? 1 : -1;
}

bool FIntIDAttribute::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream || !stream->readUInt32(id)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    return FAttributeValue::readArchive(archive);
}

bool FIntIDAttribute::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    return stream && stream->writeUInt32(id) && FAttributeValue::writeArchive(archive);
}
