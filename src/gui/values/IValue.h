#pragma once
#include "core/FUID.h"
#include "core/FUnknown.h"

class CmObject;
class UValue;

// The faces under which components see the host's values. Every value
// carries one IValue2 face, which is also its IValue and its IParameter; the
// float values add IFloatValue, the string lists IStringList, the transform
// values IValueTransformTarget. Each operation calls the value's operation of
// the same name, so the value classes' own behaviour applies. addRef and
// release on any face count the value itself; the all-zero identifier asked
// of a face answers the value (no reference added). Main thread, like the
// values behind them.

// The plain parameter: text, integer position and range, and the component
// object that hears of user edits (setPlugTarget).
class IParameter : public FUnknown
{
public:
    // The text, cut to 127 characters, into a buffer of 128 bytes.
    virtual void getTextBuffer(char* buffer) = 0;
    // A user edit from text.
    virtual void setText(const char* text) = 0;
    virtual int32 getIntValue() = 0;
    // A user edit.
    virtual void edit(int32 value) = 0;
    virtual int32 getIntMin() = 0;
    virtual int32 getIntMax() = 0;
    // The target hears of user edits through IPlugValueTarget; null leaves
    // the value without an owner, with the tag.
    virtual void setPlugTarget(FUnknown* target, int32 tag) = 0;

    static const FUID iid;

protected:
    ~IParameter() = default;
};

class IValue : public IParameter
{
public:
    // 0 switch, 1 integer, 2 float, 3 text.
    virtual int32 getNumberType() = 0;
    virtual int32 getTag() = 0;
    virtual void enableChanges(bool state) = 0;
    virtual void setEnabled(bool state) = 0;
    virtual bool isEnabled() = 0;
    // true opens an edit gesture, false closes it.
    virtual void markEdit(bool begin) = 0;
    virtual bool isEditing() = 0;
    // With dst and size: at most *size - 1 characters and a NUL; dst alone:
    // the whole text and its NUL; size alone: the length plus one.
    virtual void copyText(char* dst, int32* size) = 0;
    virtual void setTextNotify(const char* text, bool notify) = 0;
    virtual void setValueNotify(int32 value, bool notify) = 0;
    virtual void setIntMin(int32 value) = 0;
    virtual void setIntMax(int32 value) = 0;
    virtual float getFloatValue() = 0;
    virtual void setFloatValue(float value, bool notify) = 0;
    virtual float getFloatMin() = 0;
    virtual float getFloatMax() = 0;
    virtual void setFloatMin(float value) = 0;
    virtual void setFloatMax(float value) = 0;
    virtual float getNormalized() = 0;
    virtual void setNormalizedNotify(float value, bool notify) = 0;

    static const FUID iid;

protected:
    ~IValue() = default;
};

class IValue2 : public IValue
{
public:
    // The value's owner (no reference added), or null.
    virtual FUnknown* getController() = 0;
    // False when the value has no default.
    virtual bool resetToDefault() = 0;
    virtual void setDefaultFloat(float value) = 0;
    virtual bool getDefaultFloat(float* value) = 0;
    // which 1: notify on edit; 2 and 4: markers; others false.
    virtual bool getEditFlag(int32 which) = 0;
    virtual void setEditFlag(int32 which, bool state) = 0;

    static const FUID iid;

protected:
    ~IValue2() = default;
};

// The display precision of a float value: the number of decimals shown.
class IFloatValue : public FUnknown
{
public:
    virtual void setPrecision(int32 decimals) = 0;
    virtual int32 getPrecision() = 0;

    static const FUID iid;

protected:
    ~IFloatValue() = default;
};

// The list of a string-list value.
class IStringList : public FUnknown
{
public:
    virtual void addString(const char* text) = 0;
    // A list of texts ended by a null pointer.
    virtual void addStrings(const char** texts) = 0;
    virtual bool setStringAt(int32 index, const char* text) = 0;
    // Null outside the list.
    virtual const char* getStringAt(int32 index) = 0;
    virtual void clearStrings() = 0;
    virtual bool removeStringAt(int32 index) = 0;
    virtual int32 countStrings() = 0;
    virtual bool containsString(const char* text) = 0;

    static const FUID iid;

protected:
    ~IStringList() = default;
};

// A mapping between plain and normalised positions that a component gives a
// transform value.
class IValueTransform : public FUnknown
{
public:
    virtual float toNormalized(float plain) = 0;
    virtual float toPlain(float normalized) = 0;

protected:
    ~IValueTransform() = default;
};

// The transform of a transform value; the value holds a reference on it.
class IValueTransformTarget : public FUnknown
{
public:
    // Lent, no reference added; null when none.
    virtual IValueTransform* getTransform() = 0;
    virtual void setTransform(IValueTransform* transform) = 0;

    static const FUID iid;

protected:
    ~IValueTransformTarget() = default;
};

// Asked of the component object given to setPlugTarget: when it answers, the
// value's edit gestures reach it bracketed by beginEdit and endEdit.
class IValueEditHandler : public FUnknown
{
public:
    virtual void beginEdit(IValue2* value) = 0;
    virtual void endEdit(IValue2* value) = 0;

    static const FUID iid;

protected:
    ~IValueEditHandler() = default;
};

// Asked of the component object given to setPlugTarget: each user edit of the
// value calls valueEdited with the value's face and tag. A target that does
// not answer this interface hears of no edits.
class IPlugValueTarget : public FUnknown
{
public:
    // The interface version the target implements (1).
    virtual int32 getTargetVersion() = 0;
    virtual void valueEdited(IValue2* value, int32 tag) = 0;

    static const FUID iid;

protected:
    ~IPlugValueTarget() = default;
};

// A host object as a value for a component, with one reference that passes
// to the caller: the wrapper the host-class table registers for the
// object's class (or an ancestor's) asked for IValue, else the value's own
// face. Null for null, for an object that is no value, and when a wrapper
// refuses IValue.
IValue* toIValue(CmObject* object);
