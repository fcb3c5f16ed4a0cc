#include "archive/FStringIDAttribute.h"

CM_REGISTER_CLASS(FStringIDAttribute, FAttributeValue, 0);

FStringIDAttribute::FStringIDAttribute() = default;

FStringIDAttribute::FStringIDAttribute(const char* newName, int32 marks) : FAttributeValue(marks), name(newName) {}

FStringIDAttribute::FStringIDAttribute(const FStringIDAttribute& other) : FAttributeValue(other), name(other.name) {}

FStringIDAttribute::~FStringIDAttribute() = default;

CmObject* FStringIDAttribute::clone() const
{
    return new FStringIDAttribute(*this);
}

bool FStringIDAttribute::isEqual(const CmObject* other) const
{
    return other && other->isKindOf("FStringIDAttribute") &&
           name.compareString(static_cast<const FStringIDAttribute*>(other)->name, 1) == 0;
}

int32 FStringIDAttribute::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf("FStringIDAttribute"))
        return -1;
    return name.compareString(static_cast<const FStringIDAttribute*>(other)->name, 1);
}

// Binary form: the name in FString's stream form (int32 length counting the
// NUL, 0 for the empty name, then the bytes), then the value's own form.
bool FStringIDAttribute::readArchive(FArchive& archive)
{
    return name.readArchive(archive) && FAttributeValue::readArchive(archive);
}

bool FStringIDAttribute::writeArchive(FArchive& archive)
{
    return name.writeArchive(archive) && FAttributeValue::writeArchive(archive);
}
