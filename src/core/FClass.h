#pragma once
#include "core/FTypes.h"

class CmObject;

// The static meta record of one runtime class: its name, the name archives
// store it under, its parent's record, its size and version, and the function
// that creates a default instance. One record per class, filled once by the
// class's registration before main() and never freed. It is an aggregate with
// constant initialisation so that a registration running early in another unit
// never sees it overwritten later.
class FClass
{
public:
    using CreateFunction = CmObject* (*)();

    const char* className = nullptr;
    const char* persistentName = nullptr;
    FClass* parent = nullptr;
    int16 instanceSize = 0;
    int16 classVersion = 0;
    CreateFunction createFunction = nullptr;
    // For an alias record, the record it names: createInstance falls back to
    // that record's create function, so that an alias registered before its
    // class still creates instances. Null for ordinary records.
    FClass* aliasOf = nullptr;

    const char* getName() const { return className; }
    const char* getPersistentName() const { return persistentName; }
    FClass* getParent() const { return parent; }
    int16 getClassVersion() const { return classVersion; }
    bool isNamed(const char* name) const;   // byte-wise, case-sensitive
    bool isKindOf(const char* name) const;  // this record or a parent has the class name
    CmObject* createInstance() const;       // null when there is no create function
};
