#pragma once
#include "core/FTaggedValue.h"
#include "core/FUnknown.h"

// An attribute set as components see it: named integers, doubles, texts,
// objects and byte blocks, and named lists read one element after the other.
// Results: 0 success, 1 failure (countList and getBinarySize answer counts).
// Texts and objects handed out by getValue are lent (valid while the entry
// stays); nextFromList hands out values with kOwner that the caller clears.
// One thread at a time.
class IAttributes : public FUnknown
{
public:
    virtual int32 setValue(const char* name, FTaggedValue* value) = 0;
    virtual int32 appendToList(const char* name, FTaggedValue* value) = 0;
    virtual int32 setBinary(const char* name, const void* data, uint32 size, bool copy) = 0;
    virtual int32 getValue(const char* name, FTaggedValue* value) = 0;
    virtual int32 nextFromList(const char* name, FTaggedValue* value) = 0;
    virtual int32 countList(const char* name) = 0;
    virtual int32 rewindList(const char* name) = 0;
    virtual int32 resetAllLists() = 0;
    virtual int32 getBinary(const char* name, void* data, uint32 size) = 0;
    virtual int32 getBinarySize(const char* name) = 0;

    static const FUID iid;

protected:
    ~IAttributes() = default;
};

// Implemented by components whose state the host stores: their class
// identifier (16 bytes) and their state written to and read from an
// attribute set. Each answers 0 on success.
class IPersistentState : public FUnknown
{
public:
    virtual int32 getClassID(uint8* classId) = 0;
    virtual int32 saveState(IAttributes* attributes) = 0;
    virtual int32 loadState(IAttributes* attributes) = 0;

    static const FUID iid;

protected:
    ~IPersistentState() = default;
};
