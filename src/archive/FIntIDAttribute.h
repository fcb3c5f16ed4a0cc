#pragma once
#include "archive/FAttributeValue.h"

// A value with a numeric key, as a rule a four-character code: the entry of
// lists keyed by identifier. Two entries are equal when their ids are, and
// order by the ids as unsigned 32-bit numbers, so 0x80000000 sorts after
// 0x7FFFFFFF. Stored as the id (uint32) followed by the value's binary form.
// One thread at a time.
class FIntIDAttribute : public FAttributeValue
{
    CM_REGISTERED_CLASS(FIntIDAttribute, FAttributeValue)

public:
    FIntIDAttribute();
    // marks as for FAttributeValue.
    explicit FIntIDAttribute(uint32 id, int32 marks = 0);
    FIntIDAttribute(const FIntIDAttribute& other);
    ~FIntIDAttribute() override;

    uint32 getID() const { return id; }

    bool isEqual(const CmObject* other) const override;
    int32 compare(const CmObject* other) const override;

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;

private:
    uint32 id;
};
