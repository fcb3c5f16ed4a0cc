#pragma once
#include "archive/FAttributeValue.h"
#include "core/FString.h"

// A value with a name: the entry of attribute lists, message attributes and
// settings groups. Two entries are equal, and order, by their names compared
// byte-wise and case-sensitively; an empty name sorts after every other, so
// a list sorted by compare finds names by binary search. One thread at a time.
class FStringIDAttribute : public FAttributeValue
{
    CM_REGISTERED_CLASS(FStringIDAttribute, FAttributeValue)

public:
    FStringIDAttribute();
    // marks as for FAttributeValue.
    explicit FStringIDAttribute(const char* name, int32 marks = 0);
    FStringIDAttribute(const FStringIDAttribute& other);
    ~FStringIDAttribute() override;

    const FString& getName() const { return name; }

    bool isEqual(const CmObject* other) const override;
    int32 compare(const CmObject* other) const override;

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;

private:
    FString name;
};
