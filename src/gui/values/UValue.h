#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

// The observable value of the user interface: one integer state with a
// range, a flag word and a tag. Dependents registered through addDependent
// hear of every change with code 1, deferred to the main loop unless the
// value is immediate, and of its destruction with code 2. The base class is a
// switch (range 0 to 1) whose state lives in the flag word; UIntValue,
// UStringValue and UStringListValue derive from it.
// Main thread; only the queuing of a deferred change is safe elsewhere.
// TODO: owners and the edit protocol ("BeginEdit"/"EndEdit"), defaults,
// persistence and the component face come with the values layer.
class UValue : public CmObject
{
    CM_REGISTERED_CLASS(UValue, CmObject)

public:
    static constexpr uint32 kKindMask = 0xF;
    static constexpr uint32 kState = 0x100;
    static constexpr uint32 kEnabled = 0x200;
    static constexpr uint32 kChangesOff = 0x800;
    static constexpr uint32 kImmediate = 0x1000;

    UValue() = default;
    UValue(const UValue& other) = default;
    ~UValue() override;

    virtual void setTag(int32 value) { tag = value; }
    virtual int32 getTag() const { return tag; }

    virtual void setValue(int32 value);
    virtual int32 getValue() const;
    virtual int32 getMin() const { return 0; }
    virtual void setMin(int32) {}
    virtual int32 getMax() const { return 1; }
    virtual void setMax(int32) {}
    // The argument clamped to the range.
    virtual int32 limit(int32 value) const;
    // The position as a fraction 0 to 1 of the range; 0 for an empty range.
    virtual float getNormalized() const;
    // Sets min + (max - min) * x, truncated toward zero.
    virtual void setNormalized(float x);
    virtual void setEnabled(bool state);
    virtual bool isEnabled() const { return (flags & kEnabled) != 0; }
    // false: changes are made silently and never announced later.
    virtual void enableChanges(bool state);
    virtual void setImmediate(bool state);
    // The translated word "On" or "Off".
    virtual void getText(FString& text) const;
    // "On" (translated, exact case) switches on; any other text off.
    virtual void setText(const char* text);
    virtual void setKind(int32 kind) { flags = (flags & ~kKindMask) | (static_cast<uint32>(kind) & kKindMask); }
    virtual int32 getKind() const { return static_cast<int32>(flags & kKindMask); }

    // Queued for the main loop, or at once when the value is immediate;
    // nothing while changes are off.
    void changed(int32 message) override;

    uint32 getFlags() const { return flags; }

protected:
    void setFlags(uint32 value) { flags = value; }

private:
    uint32 flags = 0x201;
    int32 tag = 0;
};
