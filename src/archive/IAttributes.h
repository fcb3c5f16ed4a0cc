#pragma once
#include "core/FUnknown.h"

// One value handed across a component interface: a kind bit (kInt, kFloat,
// kText, kObject) and, with kOwner, ownership of the payload: an owned text
// is a new[] array the record frees, an owned object a reference it releases.
// clear() gives back what the record owns and empties it.
// TODO: the record belongs with the foreign-object wrapper (its copy forms
// arrive there); only what the attribute face needs is here.
struct FTaggedValue
{
    enum Flags : uint16
    {
        kInt = 0x01,
        kFloat = 0x02,
        kText = 0x04,
        kObject = 0x08,
        kOwner = 0x10,
        kKindMask = 0x0F
    };

    uint16 flags = 0;
    union
    {
        int64 intValue;
        double floatValue;
        const char* text;
        FUnknown* object;
    };

    FTaggedValue() : intValue(0) {}
    FTaggedValue(const FTaggedValue&) = delete;
    FTaggedValue& operator=(const FTaggedValue&) = delete;
    ~FTaggedValue() { clear(); }

    uint16 kind() const { return flags & kKindMask; }
    void clear()
    {
        if (flags & kOwner) {
            if (kind() == kText)
                delete[] text;
            else if (kind() == kObject && object)
                object->release();
        }
        flags = 0;
        intValue = 0;
    }
};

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
