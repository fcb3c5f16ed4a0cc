#include "archive/FDefaults.h"

FDefaults::FDefaults(const char* groupName, int32 groupVersion) : name(groupName), version(groupVersion) {}

FDefaults::~FDefaults() = default;

CmObject* FDefaults::clone() const
{
    return new FDefaults(*this);
}

bool FDefaults::isEqual(const CmObject* other) const
{
    return compare(other) == 0;
}

int32 FDefaults::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf("FDefaults"))
        return -1;
    return name.compareString(static_cast<const FDefaults*>(other)->name, 2);
}
