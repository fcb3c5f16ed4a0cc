#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

struct FTaggedValue;
class UValue;

// The framework's tagged value: nothing, a 64-bit integer, a double, an
// 8-bit text or a framework object, converting between these forms on
// request ("12abc" reads 12, a text without a number reads 0), comparing,
// persisting itself as attributes and pushing itself into a value. The skin
// loader keeps its variables in variants; the expression parser evaluates
// to them.
// Ownership: an owned text (flags 0x18) was copied by the variant and is
// freed by it; an owned object (0x12) holds one reference that the variant
// gives back. Without the owned bit a text or object is borrowed: the
// variant neither frees nor releases it, and its owner keeps it alive. A
// copy (assign, clone) owns a copy of a text and a clone of an object.
// One thread at a time.
class CmVariant : public CmObject
{
    CM_REGISTERED_CLASS(CmVariant, CmObject)

public:
    enum Kind : uint16
    {
        kEmpty = 0,
        kInteger = 1,
        kObject = 2,
        kReal = 4,
        kText = 8,
        kKindMask = 0x0F,
        kOwned = 0x10
    };

    CmVariant();
    CmVariant(const CmVariant& other);
    CmVariant& operator=(const CmVariant& other);
    ~CmVariant() override;

    // Value equality with another variant, identity otherwise.
    bool isEqual(const CmObject* other) const override;
    int32 compare(const CmObject* other) const override;
    // "type" (the flag word), then by kind "fValue", "str", "obj" (only with
    // an object) or "lValue".
    bool storeAttributes(FAttributes& attributes) override;
    // False, and the variant empty, without a "type" naming a known kind.
    bool restoreAttributes(FAttributes& attributes) override;

    uint16 getFlags() const { return flags; }
    uint16 getKind() const { return flags & kKindMask; }
    bool isOwned() const { return (flags & kOwned) != 0; }
    // The text of a text variant (null for none or another kind); lent.
    const char* getString() const { return getKind() == kText ? payload.text : nullptr; }

    // Frees an owned text, releases an owned object; empty afterwards.
    void clear();
    // A copy of the other: its text copied, its object cloned (owned).
    void assign(const CmVariant& other);
    void setInt64(int64 value);
    void setReal(double value);
    // With copy, an owned copy of the text; otherwise the pointer borrowed.
    void setString(const char* text, bool copy);
    // A borrowed text becomes an owned copy; nothing else changes.
    void makeOwned();
    // Sets or clears the owned bit and nothing else.
    void setOwned(bool state);
    // The framework object behind a component interface, borrowed; a foreign
    // object is wrapped (CmDelegatingUnknown, owned, one reference on the
    // interface). Null holds no object.
    void setObject(FUnknown* unknown);

    int64 getInt64() const;
    double getDouble() const;
    // The object when it is one of that class; lent.
    CmObject* getObject(const char* className) const;
    // The text form; false, text unchanged, for values without one.
    bool toString(FString& text) const;
    // Pushes the variant into a value (which must not be null).
    void writeTo(UValue* value) const;

    // The component model's form: texts and objects shared, not owned.
    FTaggedValue toTaggedValue() const;
    void toTaggedValue(FTaggedValue& tagged) const;
    void assignTaggedValue(const FTaggedValue& tagged);

    bool equals(const CmVariant& other) const;
    // Texts by strcmp, objects by compare, everything else as numbers; 1,
    // 0 or -1.
    int32 compareValue(const CmVariant& other) const;

private:
    double asReal() const;

    uint16 flags = 0;
    union
    {
        int64 integer;
        double real;
        char* text;
        CmObject* object;
    } payload{};
};
