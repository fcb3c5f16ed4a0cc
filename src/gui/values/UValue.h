#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "gui/values/IValue.h"
#include "gui/values/UObjectFace.h"

class UValue;

// The IValue2 face of a value: each operation calls the value's operation of
// the same name (enableChanges, markEdit and isEditing their *Flag forms).
class UValueFace final : public UObjectFace<IValue2>
{
public:
    explicit UValueFace(UValue* owner);

    // IParameter
    void getTextBuffer(char* buffer) override;
    void setText(const char* text) override;
    int32 getIntValue() override;
    void edit(int32 value) override;
    int32 getIntMin() override;
    int32 getIntMax() override;
    void setPlugTarget(FUnknown* target, int32 tag) override;
    // IValue
    int32 getNumberType() override;
    int32 getTag() override;
    void enableChanges(bool state) override;
    void setEnabled(bool state) override;
    bool isEnabled() override;
    void markEdit(bool begin) override;
    bool isEditing() override;
    void copyText(char* dst, int32* size) override;
    void setTextNotify(const char* text, bool notify) override;
    void setValueNotify(int32 value, bool notify) override;
    void setIntMin(int32 value) override;
    void setIntMax(int32 value) override;
    float getFloatValue() override;
    void setFloatValue(float value, bool notify) override;
    float getFloatMin() override;
    float getFloatMax() override;
    void setFloatMin(float value) override;
    void setFloatMax(float value) override;
    float getNormalized() override;
    void setNormalizedNotify(float value, bool notify) override;
    // IValue2
    FUnknown* getController() override;
    bool resetToDefault() override;
    void setDefaultFloat(float value) override;
    bool getDefaultFloat(float* value) override;
    bool getEditFlag(int32 which) override;
    void setEditFlag(int32 which, bool state) override;

private:
    UValue* value;
};

// The observable value of the user interface: one integer state with a
// range, a flag word, a tag and one owner. Two audiences hear of it:
// - dependents (addDependent: the controls showing it, linkers, proxies)
//   hear update(value, 1) after every change, deferred to the main loop's
//   step and coalesced unless the value is immediate, and update(value, 2)
//   synchronously when it dies; they must drop the value then;
// - the owner (setController, usually a controller that tells its values
//   apart by their tags) hears update(value, 1) of user edits only.
// The setters (setValue, setMin, setNormalized, setEnabled, ...) are the
// program's changes; the editors (edit, editFrom, increment, setText, the
// *Notify forms with notify, ...) are the user's and tell the owner. A
// gesture is bracketed by beginEdit and endEdit. The base class is a switch
// (range 0 to 1) whose state lives in the flag word; the numeric, text and
// list values derive from it. Components see it through its IValue2 face.
// Main thread; queuing a deferred change is safe from any thread, and an
// immediate value calls its dependents on the thread that changed it.
class UValue : public CmObject
{
    CM_REGISTERED_CLASS(UValue, CmObject)

public:
    static constexpr uint32 kKindMask = 0xF;
    static constexpr uint32 kQuiet = 0x10;
    static constexpr uint32 kOwned = 0x20;
    static constexpr uint32 kState = 0x100;
    static constexpr uint32 kEnabled = 0x200;
    static constexpr uint32 kEditing = 0x400;
    static constexpr uint32 kChangesOff = 0x800;
    static constexpr uint32 kImmediate = 0x1000;
    static constexpr uint32 kNotifyOnEdit = 0x2000;
    static constexpr uint32 kEditFlag2 = 0x4000;
    static constexpr uint32 kDiscrete = 0x8000;
    static constexpr uint32 kEditMessages = 0x10000;
    static constexpr uint32 kEditFlag4 = 0x20000;
    static constexpr uint32 kUserFlag = 0x40000;

    // Kinds (the low four bits of the flag word).
    static constexpr int32 kSwitchKind = 1;
    static constexpr int32 kRangeKind = 2;
    static constexpr int32 kStringListKind = 3;
    static constexpr int32 kChoiceListKind = 4;

    // Number types (getNumberType).
    static constexpr int32 kSwitchNumber = 0;
    static constexpr int32 kIntNumber = 1;
    static constexpr int32 kFloatNumber = 2;
    static constexpr int32 kTextNumber = 3;

    // A switch: flag word 0x201, tag 0, no owner.
    UValue();
    // Copies the flag word, tag and owner; an owned owner gets a reference
    // of the copy's own, so each value releases only what it took.
    UValue(const UValue& other);
    UValue& operator=(const UValue&) = delete;
    // Drops an owned owner, tells the dependents update(this, 2), then
    // forgets every registration and queued change of the value.
    ~UValue() override;

    // CmObject
    // IParameter, IValue and IValue2 give the value face, with a reference.
    int32 queryInterface(const uint8* iid, void** obj) override;
    // Clears the quiet bit, then registers the dependent.
    void addDependent(CmObject* dependent) override;
    // Nothing while quiet or changes are off; at once when immediate;
    // otherwise queued for the main loop (one entry per value and code).
    void changed(int32 message) override;
    // getValue as a 32-bit integer; reading calls setValue (0 on a short read).
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    // "Value", "Min" and "Max"; restoring sets the range before the value.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    // ---- the value's operations, in the order of its component slots ----
    // Drops a held owner, stores owner and tag; owned (with an owner) means
    // the value takes over the caller's reference. Answers owned.
    virtual bool setController(CmObject* newOwner, int32 newTag, bool owned = false);
    virtual void setTag(int32 value);
    virtual int32 getTag() const;
    virtual void setValue(int32 value);
    virtual int32 getValue() const;
    virtual int32 getMin() const;
    virtual void setMin(int32 value);
    virtual int32 getMax() const;
    virtual void setMax(int32 value);
    // The argument clamped to the range.
    virtual int32 limit(int32 value) const;
    // The position as a fraction of the range; 0 for an empty range.
    virtual float getNormalized() const;
    // min + (max - min) * x, truncated toward zero.
    virtual void setNormalized(float x);
    virtual void setEnabled(bool state);
    virtual bool isEnabled() const;
    // false: later changes are made silently and never announced after.
    virtual void enableChanges(bool state);
    virtual void setImmediate(bool state);
    virtual void decrement();
    virtual void increment();
    virtual void editFrom(UValue* other);
    // A user edit to the default, bracketed when notify-on-edit is set;
    // false when the value has none.
    virtual bool resetToDefault();
    virtual bool getDefault(int32& value) const;
    virtual bool setDefault(int32 value);
    // A user edit: setValue, then the owner hears update(this, 1).
    virtual void edit(int32 value);
    virtual void notifyOwner();
    // Opens a gesture: the editing bit, "BeginEdit" to the owner with the
    // edit-messages bit, and the owner's update with notify-on-edit.
    virtual void beginEdit();
    // Closes it: as beginEdit with "EndEdit"; the owner's update only for
    // range and choice-list kinds.
    virtual void endEdit();
    virtual void setNotifyOnEdit(bool state);
    virtual bool isNotifyOnEdit() const;
    virtual void setDiscrete(bool state);
    virtual bool isDiscrete() const;
    virtual void setUserFlag(bool state);
    virtual bool getUserFlag() const;
    virtual bool isEditing() const;
    // The editing bit only: no message, no owner call.
    virtual void setEditing(bool state);
    // The translated word "On" or "Off".
    virtual void getText(FString& text) const;
    // The text the value would show at v. The live value is never touched,
    // not even for a moment: a scratch copy is set instead.
    virtual void formatValue(int32 value, FString& text) const;
    virtual void formatNormalized(float x, FString& text) const;
    virtual void getDisplayText(FString& text) const;
    // A user edit from text: "On" (translated, exact case) edits to 1,
    // every other text to 0.
    virtual void setText(const char* text);
    virtual void setKind(int32 kind);
    virtual int32 getKind() const;
    virtual int32 getIntValue() const;
    // The text cut to 127 characters and a NUL, into 128 bytes.
    virtual void getTextBuffer(char* buffer) const;
    virtual int32 getIntMin() const;
    virtual int32 getIntMax() const;
    // Makes a component object the owner through a UPlugTarget; null
    // clears the owner and sets the tag.
    virtual void setPlugTarget(FUnknown* target, int32 tag);
    virtual float getFloatValue() const;
    virtual void setFloatValue(float x, bool notify);
    virtual float getFloatMin() const;
    virtual float getFloatMax() const;
    virtual void setFloatMin(float x);
    virtual void setFloatMax(float x);
    // 0 switch, 1 integer, 2 float, 3 text.
    virtual int32 getNumberType() const;
    virtual void enableChangesFlag(bool state);
    virtual void markEdit(bool begin);
    virtual bool isEditingFlag() const;
    virtual void copyText(char* dst, int32* size) const;
    // setText without telling the owner when notify is false; null does nothing.
    virtual void setTextNotify(const char* text, bool notify);
    virtual void setNormalizedNotify(float x, bool notify);
    virtual void setValueNotify(int32 value, bool notify);
    virtual void setIntMin(int32 value);
    virtual void setIntMax(int32 value);
    virtual CmObject* getController() const;
    virtual void setDefaultFloat(float x);
    virtual bool getDefaultFloat(float& x) const;
    // which 1: notify on edit; 2: edit flag 2; 4: edit flag 4; others false.
    virtual bool getEditFlag(int32 which) const;
    // which 1: notify on edit; 2: edit flag 2; others nothing.
    virtual void setEditFlag(int32 which, bool state);

    // The default as a normalised position; false without a default or for
    // an empty range.
    bool getDefaultNormalized(float& x) const;

    // The component face (lent, no reference added).
    IValue2* getFace() { return &face; }
    // The value behind any face of a value, or null (lent).
    static UValue* fromFace(FUnknown* face);

    uint32 getFlags() const { return flags; }

    // A float argument truncated toward zero into the 32-bit range (NaN 0).
    static int32 truncToInt(double x);

protected:
    void setFlags(uint32 value) { flags = value; }
    void setFlag(uint32 mask, bool state) { flags = state ? (flags | mask) : (flags & ~mask); }
    // A copy of this value that formatValue may set freely: no owner, no
    // dependents, changes off. Null when the class cannot be copied.
    UValue* makeScratchCopy() const;

private:
    // Sends "BeginEdit" or "EndEdit" to the owner.
    void sendEditMessage(const char* id);

    uint32 flags = 0x201;
    int32 tag = 0;
    CmObject* owner = nullptr;
    UValueFace face{this};
};
