/*
 * Kind tests climb the parent chain from the record itself, and creation tries the record's own
 * create function before that of the record it aliases.
 */
#include "core/FClass.h"

#include <cstring>

bool FClass::isNamed(const char* name) const
{
    return name && className && std::strcmp(className, name) == 0;
}

bool FClass::isKindOf(const char* name) const
{
    for (const FClass* record = this; record; record = record->parent)
        if (record->isNamed(name))
            return true;
    return false;
}

CmObject* FClass::createInstance() const
{
    CreateFunction create = createFunction;
    if (!create && aliasOf)
        create = aliasOf->createFunction;
    return create ? create() : nullptr;
}
