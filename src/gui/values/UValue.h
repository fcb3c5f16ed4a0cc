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
// The owner (setController) is told update(value, 1) of user edits only
// (edit, notifyOwner); it is a back pointer, counted only when set owned.
// TODO: the edit protocol ("BeginEdit"/"EndEdit"), defaults, persistence
// and the component face come with the values layer.
class UValue : public CmObject
{
    CM_REGISTERED_CLASS(UValue, CmObject)

public:
    static constexpr uint32 kKindMask = 0xF;
    static constexpr uint32 kOwned = 0x20;
    static constexpr uint32 kState = 0x100;
    static constexpr uint32 kEnabled = 0x200;
    static constexpr uint32 kEditing = 0x400;
    static constexpr uint32 kChangesOff = 0x800;
    static constexpr uint32 kImmediate = 0x1000;
    static constexpr uint32 kNotifyOnEdit = 0x2000;
    static constexpr uint32 kEditFlag2 = 0x4000;
    static constexpr uint32 kDiscrete = 0x8000;

    UValue() = default;
    // Copies the flag word, tag and owner; an owned owner gets a reference
    // of the copy's own.
    UValue(const UValue& other);
    ~UValue() override;

    // Drops a held owner, stores owner and tag; owned (with an owner) means
    // the value takes over the caller's reference. Answers owned.
    virtual bool setController(CmObject* newOwner, int32 newTag, bool owned = false);
    virtual CmObject* getController() const { return owner; }
    // A user edit: setValue, then the owner hears update(this, 1).
    virtual void edit(int32 value);
    virtual void notifyOwner();
    virtual void setNotifyOnEdit(bool state) { setFlag(kNotifyOnEdit, state); }
    virtual bool isNotifyOnEdit() const { return (flags & kNotifyOnEdit) != 0; }
    virtual void setDiscrete(bool state) { setFlag(kDiscrete, state); }
    virtual bool isDiscrete() const { return (flags & kDiscrete) != 0; }
    // The editing bit only: no message, no owner call.
    virtual void setEditing(bool state) { setFlag(kEditing, state); }
    virtual bool isEditing() const { return (flags & kEditing) != 0; }
    // which 1: notify on edit; 2: edit flag 2; others: false / nothing.
    virtual bool getEditFlag(int32 which) const;
    virtual void setEditFlag(int32 which, bool state);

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
    void setFlag(uint32 mask, bool state) { flags = state ? (flags | mask) : (flags & ~mask); }

private:
    uint32 flags = 0x201;
    int32 tag = 0;
    CmObject* owner = nullptr;
};
