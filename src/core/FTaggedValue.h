#pragma once
#include <cstddef>

#include "core/FUnknown.h"

// One value handed across a component interface (the attribute face, the
// script binding): a kind bit (kInt, kFloat, kText, kObject; none = empty)
// and, with kOwner, ownership of the payload: an owned text is a new[] array
// the record frees, an owned object a reference it releases. A script
// engine also marks texts it allocated through the host's memory allocator
// (kEngineText: the receiver frees them there; clear() leaves them alone)
// and function values (kFunction: the low 32 bits are the engine's handle).
// The layout is shared with engine modules: 12 bytes, the flag word first,
// the payload at byte 4, records packed one after another in lists.
// Copying (the copy constructor, copy, operator=) makes the copy own what it
// points to: a text is duplicated, an object gets a reference of its own.
// clear() gives back what the record owns and empties it; the destructor
// clears too. A record belongs to one thread at a time.
#pragma pack(push, 4)
struct FTaggedValue
{
    enum Flags : uint16
    {
        kInt = 0x01,
        kFloat = 0x02,
        kText = 0x04,
        kObject = 0x08,
        kOwner = 0x10,
        kKindMask = 0x0F,
        kEngineText = 0x100,
        kFunction = 0x200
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
    FTaggedValue(const FTaggedValue& other);
    FTaggedValue& operator=(const FTaggedValue& other) { return copy(other); }
    ~FTaggedValue() { clear(); }

    // Clears, then copies as the copy constructor; a record assigned to
    // itself stays as it is.
    FTaggedValue& copy(const FTaggedValue& other);
    void clear();

    uint16 kind() const { return flags & kKindMask; }
    // The engine's handle of a function value (kFunction), else 0.
    int32 functionHandle() const { return (flags & kFunction) ? static_cast<int32>(intValue & 0xFFFFFFFF) : 0; }
};
#pragma pack(pop)

static_assert(sizeof(FTaggedValue) == 12, "engine modules read tagged values as 12-byte records");
static_assert(offsetof(FTaggedValue, intValue) == 4, "the payload of a tagged value starts at byte 4");
