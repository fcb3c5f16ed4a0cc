#pragma once
#include "containers/CmArray.h"
#include "gui/values/IController.h"

class CmObject;
class FAttributes;
class FDefaults;
class FString;
class UAliasValue;
class UFloatDefValue;
class UFloatValue;
class UIntDefValue;
class UIntValue;
class UStringListValue;
class UStringValue;
class UValueProxy;

// The usual way a dialog, panel or editor becomes a controller: it owns a
// named set of values, made by factories that set owner and tag in one call,
// answers the view factory's findValue by name (exact, case-sensitive), and
// offers shortcuts that address a value by its tag (the first one added
// with it) or its name; a shortcut whose value is missing does nothing and
// answers 0. The values can be kept in a settings group or an attribute set
// under their names. Owners are not counted. The container holds one
// reference on each value; a control that keeps a value holds its own.
// Being only an IController, it is a member or a base of the controller
// object that owns it. Main thread.
class UValueContainer : public IController
{
public:
    UValueContainer();
    UValueContainer(const UValueContainer&) = delete;
    UValueContainer& operator=(const UValueContainer&) = delete;
    // Releases the names, then the values.
    ~UValueContainer() override;

    // Takes over the caller's reference; with an owner, setController(owner,
    // tag), else setTag(tag). Answers the value (null for null).
    UValue* addValue(UValue* value, CmObject* owner, int32 tag, const char* name);
    // Any framework object under a name, owner and tag left alone.
    CmObject* addObject(CmObject* object, const char* name);

    UFloatDefValue* newFloatDefValue(float min, float max, float defaultValue, CmObject* owner, int32 tag,
                                     const char* name);
    UFloatValue* newFloatValue(float min, float max, CmObject* owner, int32 tag, const char* name);
    UIntDefValue* newIntDefValue(int32 min, int32 max, int32 defaultValue, CmObject* owner, int32 tag,
                                 const char* name);
    UIntValue* newIntValue(int32 min, int32 max, CmObject* owner, int32 tag, const char* name);
    UAliasValue* newAliasValue(CmObject* owner, int32 tag, const char* name);
    UValueProxy* newValueProxy(CmObject* owner, int32 tag, const char* name);
    UStringListValue* newStringListValue(CmObject* owner, int32 tag, const char* name);
    UStringValue* newStringValue(CmObject* owner, int32 tag, const char* name);
    UValue* newValue(CmObject* owner, int32 tag, const char* name);
    // A switch owned by the command the command manager knows by category
    // and name (no owner when it knows none); tag 0.
    UValue* newCommandValue(const char* category, const char* commandName, const char* name);

    void removeAll();
    int32 countValues() const;
    // Null outside the range.
    CmObject* valueAt(int32 index) const;
    // Null outside the range or for an empty name.
    const char* nameAt(int32 index) const;
    int32 indexOfValue(const CmObject* value) const;
    // "" for an empty name, null when the value is not here.
    const char* nameOf(const CmObject* value) const;
    const char* nameOfTag(int32 tag) const;

    // The value under a non-empty name; null when none (or when the object
    // under it is no value).
    UValue* findValue(const char* name) override;
    virtual UValue* findValueByTag(int32 tag);

    // ---- by tag ----
    int32 getValueByTag(int32 tag);
    // The program's change: the owner is not told.
    void setValueByTag(int32 tag, int32 value);
    // A user edit: the owner is told.
    void editValueByTag(int32 tag, int32 value);
    float getNormalizedByTag(int32 tag);
    void setNormalizedByTag(int32 tag, float x);
    void setEnabledByTag(int32 tag, bool state);
    void getTextByTag(int32 tag, FString& text);
    void setTextByTag(int32 tag, const char* text);
    void setTextNotifyByTag(int32 tag, const char* text, bool notify);
    void toggleByTag(int32 tag);
    UValueProxy* getProxyByTag(int32 tag);
    // -1.0 when there is no float value with the tag.
    float getFloatByTag(int32 tag);
    void setFloatByTag(int32 tag, float x);
    void setStringByTag(int32 tag, const char* text);

    // ---- by name ----
    int32 getValueByName(const char* name);
    void setValueByName(const char* name, int32 value);
    void editValueByName(const char* name, int32 value);
    void setEnabledByName(const char* name, bool state);
    void getTextByName(const char* name, FString& text);
    void setTextByName(const char* name, const char* text);
    void toggleByName(const char* name);
    // 0.0 when there is no float value of the name.
    float getFloatByName(const char* name);
    void setFloatByName(const char* name, float x);
    void setStringByName(const char* name, const char* text);

    void setAllEnabled(bool state);

    // ---- settings and attributes, each value under its name ----
    // Texts as strings, floats as floats, everything else as integers.
    bool storeToDefaults(FDefaults* defaults);
    // Every value present is restored as a user edit; false when any was
    // missing (the others are restored all the same).
    bool restoreFromDefaults(FDefaults* defaults);
    // The one value of that name, under key (the name when null); false for
    // an empty key, an unknown name or, restoring, nothing stored.
    bool storeValueToDefaults(const char* name, FDefaults* defaults, const char* key = nullptr);
    bool restoreValueFromDefaults(const char* name, FDefaults* defaults, const char* key = nullptr);
    bool storeValues(FAttributes& attributes);
    // Absent values are skipped; true.
    bool restoreValues(FAttributes& attributes);

private:
    UValue* valueWithTag(int32 tag) const;
    // The value of that name to keep under key (the name when null); null
    // without settings, with an empty key or for an unknown name.
    UValue* settingOf(const char* name, FDefaults* defaults, const char*& key);
    // addValue answering the value as its own class.
    template <typename Value>
    Value* keep(Value* value, CmObject* owner, int32 tag, const char* name);

    CmArray values;  // owned; normally UValues
    CmArray names;   // owned CmStrings, index for index
};
