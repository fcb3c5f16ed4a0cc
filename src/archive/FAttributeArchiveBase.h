#pragma once
#include <functional>

#include "core/FTypes.h"

class CmArray;
class CmObject;
class FAttributes;
class FStream;

// The common part of the attribute archives (XML and binary): the stream
// read or written (not owned: its creator closes it), the direction, and two
// lists of named root objects, one archived by reference (written once as an
// instance, reachable by ID) and one by value (attributes inline). Objects
// added for writing are not referenced: keep them alive until the write.
// A class filter, when set, tells readers which class names a document may
// create objects of; without one every registered class is allowed.
// One thread from construction to destruction; usually lives on the stack.
class FAttributeArchiveBase
{
public:
    // Answers whether a document may create objects of this class.
    using ClassFilter = std::function<bool(const char* className)>;

    FAttributeArchiveBase(FStream* stream, bool mode);
    FAttributeArchiveBase(const FAttributeArchiveBase&) = delete;
    FAttributeArchiveBase& operator=(const FAttributeArchiveBase&) = delete;
    virtual ~FAttributeArchiveBase();

    FStream* getStream() const { return stream; }
    // false: reading, true: writing.
    bool isWriting() const { return mode; }

    // Stores the object under the name (not referenced); null removes it.
    bool addRootReference(const char* name, CmObject* object);
    bool addRootObject(const char* name, CmObject* object);
    // After reading: lets the object restore itself from the set read under
    // the name among the root objects; false when there is none.
    bool restoreRootObject(const char* name, CmObject* object);
    // After reading: the object read under the name among the root
    // references, built on first access, with a reference for the caller;
    // null when absent, not buildable or not of className (when given).
    CmObject* getRootReference(const char* name, const char* className = nullptr);

    // An empty filter allows every registered class.
    void setClassFilter(ClassFilter filter) { classFilter = std::move(filter); }
    const ClassFilter& getClassFilter() const { return classFilter; }
    bool isClassAllowed(const char* className) const;

protected:
    // Attribute lists of FStringIDAttribute in insertion order; null until used.
    CmArray* rootReferences = nullptr;
    CmArray* rootObjects = nullptr;
    FStream* stream;
    bool mode;
    ClassFilter classFilter;
};
