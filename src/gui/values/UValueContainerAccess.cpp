// The shortcuts of UValueContainer by tag and by name, and the values kept in
// settings groups and attribute sets.
#include "archive/FAttributes.h"
#include "archive/FDefaults.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValueContainer.h"
#include "gui/values/UValueProxy.h"

namespace {

// The kind check also lets classes derived from UFloatValue through; null and values of other
// kinds answer null, which callers treat as a missing value.
UFloatValue* asFloatValue(UValue* value)
{
    return value && value->isKindOf("UFloatValue") ? static_cast<UFloatValue*>(value) : nullptr;
}

// Works like asFloatValue; the store and restore code asks this one first, then asFloatValue, and
// takes what is left as an integer.
UStringValue* asStringValue(UValue* value)
{
    return value && value->isKindOf("UStringValue") ? static_cast<UStringValue*>(value) : nullptr;
}

// The shortcuts by tag and by name share these: a missing value does
// nothing and answers 0.
int32 integerOf(UValue* value)
{
    // A 0 can mean a missing value or a value that stands at 0; a caller that must tell them apart
    // has to look the value up itself.
    return value ? value->getValue() : 0;
}

void setIntegerOf(UValue* value, int32 newValue)
{
    if (value)
        value->setValue(newValue);
}

// Goes through edit where setIntegerOf uses setValue, and that is the whole difference between the
// edit and set shortcuts: the owner hears of this one.
void editIntegerOf(UValue* value, int32 newValue)
{
    if (value)
        value->edit(newValue);
}

void enableOf(UValue* value, bool state)
{
    if (value)
        value->setEnabled(state);
}

// A missing value leaves text as it was, so a caller that reuses a string should clear it first.
void textOf(UValue* value, FString& text)
{
    if (value)
        value->getText(text);
}

void setTextOf(UValue* value, const char* text)
{
    if (value)
        value->setText(text);
}

void toggle(UValue* value)
{
    // Any non-zero value counts as on: 0 becomes 1, while 1 or 5 becomes 0. It is made as an edit,
    // so the owner is told.
    if (value)
        value->edit(value->getValue() == 0 ? 1 : 0);
}

// The caller chooses the answer for a value that is missing or not a float: getFloatByTag passes
// -1.0 and getFloatByName 0.0.
float floatOf(UValue* value, float missing)
{
    UFloatValue* number = asFloatValue(value);
    return number ? number->getFloat() : missing;
}

void setFloatOf(UValue* value, float x)
{
    if (UFloatValue* number = asFloatValue(value))
        number->setFloat(x);
}

// Acts on string values only; setTextOf is the one that hands a text to a value of whatever kind.
void setStringOf(UValue* value, const char* text)
{
    if (UStringValue* string = asStringValue(value))
        string->setString(text);
}

// The value's settings form: a text, a float or an integer.
void storeSetting(UValue* value, FDefaults& defaults, const char* key)
{
    // restoreSetting tests the kinds in the same order, and the two must stay in step, or a value
    // would be written in one form and looked for in another.
    if (UStringValue* text = asStringValue(value)) {
        // The string's text can be null, and this keeps null from reaching the settings.
        defaults.setString(key, text->getString().text() ? text->getString().text() : "");
    } else if (UFloatValue* number = asFloatValue(value)) {
        defaults.setFloat(key, number->getFloat());
    } else {
        defaults.setInt(key, value->getValue());
    }
}

// Restores as a user edit; false when the settings hold nothing of the
// value's form under the key.
bool restoreSetting(UValue* value, FDefaults& defaults, const char* key)
{
    if (UStringValue* text = asStringValue(value)) {
        const char* stored = defaults.getString(key);
        // Leaves before the edit, so a value with nothing stored keeps its present text and its
        // owner hears nothing.
        if (!stored)
            return false;
        text->editString(stored);
        return true;
    }
    if (UFloatValue* number = asFloatValue(value)) {
        double stored = 0.0;
        if (!defaults.getFloat(key, stored))
            return false;
        // Settings keep floats as doubles; a number that came from getFloat was a float before, so
        // narrowing it again loses nothing.
        number->editFloat(static_cast<float>(stored));
        return true;
    }
    int64 stored = 0;
    if (!defaults.getInt64(key, stored))
        return false;
    // The detour through double costs no precision for what storeSetting wrote, since a double
    // holds every 32-bit integer exactly.
    value->edit(UValue::truncToInt(static_cast<double>(stored)));
    return true;
}

}  // namespace

// ---- by tag ----

int32 UValueContainer::getValueByTag(int32 tag)
{
    // Like the other shortcuts by tag, this looks the value up anew on each call, so it follows
    // values that were added, removed or given another tag in between.
    return integerOf(findValueByTag(tag));
}

void UValueContainer::setValueByTag(int32 tag, int32 newValue)
{
    setIntegerOf(findValueByTag(tag), newValue);
}

void UValueContainer::editValueByTag(int32 tag, int32 newValue)
{
    editIntegerOf(findValueByTag(tag), newValue);
}

// Answers 0.0 for a missing value, which is also what a value at the bottom of its range may
// report.
float UValueContainer::getNormalizedByTag(int32 tag)
{
    UValue* value = findValueByTag(tag);
    return value ? value->getNormalized() : 0.0f;
}

void UValueContainer::setNormalizedByTag(int32 tag, float x)
{
    if (UValue* value = findValueByTag(tag))
        value->setNormalized(x);
}

void UValueContainer::setEnabledByTag(int32 tag, bool state)
{
    enableOf(findValueByTag(tag), state);
}

void UValueContainer::getTextByTag(int32 tag, FString& text)
{
    textOf(findValueByTag(tag), text);
}

void UValueContainer::setTextByTag(int32 tag, const char* text)
{
    setTextOf(findValueByTag(tag), text);
}

// The caller decides here whether the owner is told, where setTextByTag leaves that to the value's
// own setText.
void UValueContainer::setTextNotifyByTag(int32 tag, const char* text, bool notify)
{
    if (UValue* value = findValueByTag(tag))
        value->setTextNotify(text, notify);
}

void UValueContainer::toggleByTag(int32 tag)
{
    toggle(findValueByTag(tag));
}

UValueProxy* UValueContainer::getProxyByTag(int32 tag)
{
    UValue* value = findValueByTag(tag);
    // A value of another kind under the tag answers null, just as a missing one does.
    return value && value->isKindOf("UValueProxy") ? static_cast<UValueProxy*>(value) : nullptr;
}

float UValueContainer::getFloatByTag(int32 tag)
{
    return floatOf(findValueByTag(tag), -1.0f);
}

void UValueContainer::setFloatByTag(int32 tag, float x)
{
    setFloatOf(findValueByTag(tag), x);
}

void UValueContainer::setStringByTag(int32 tag, const char* text)
{
    setStringOf(findValueByTag(tag), text);
}

// ---- by name ----

int32 UValueContainer::getValueByName(const char* name)
{
    // The shortcuts by name rest on findValue, so a null or empty name counts as a missing value.
    return integerOf(findValue(name));
}

void UValueContainer::setValueByName(const char* name, int32 newValue)
{
    setIntegerOf(findValue(name), newValue);
}

void UValueContainer::editValueByName(const char* name, int32 newValue)
{
    editIntegerOf(findValue(name), newValue);
}

void UValueContainer::setEnabledByName(const char* name, bool state)
{
    enableOf(findValue(name), state);
}

void UValueContainer::getTextByName(const char* name, FString& text)
{
    textOf(findValue(name), text);
}

void UValueContainer::setTextByName(const char* name, const char* text)
{
    setTextOf(findValue(name), text);
}

void UValueContainer::toggleByName(const char* name)
{
    toggle(findValue(name));
}

float UValueContainer::getFloatByName(const char* name)
{
    return floatOf(findValue(name), 0.0f);
}

void UValueContainer::setFloatByName(const char* name, float x)
{
    setFloatOf(findValue(name), x);
}

void UValueContainer::setStringByName(const char* name, const char* text)
{
    setStringOf(findValue(name), text);
}

// ---- settings and attributes ----

bool UValueContainer::storeToDefaults(FDefaults* defaults)
{
    if (!defaults)
        return false;
    const int32 count = countValues();
    for (int32 i = 0; i < count; ++i) {
        CmObject* object = valueAt(i);
        const char* name = nameAt(i);
        // Unnamed entries are skipped because the name serves as the key. The answer is still
        // true, and false only means that there were no settings.
        if (name && object && object->isKindOf("UValue"))
            storeSetting(static_cast<UValue*>(object), *defaults, name);
    }
    return true;
}

bool UValueContainer::restoreFromDefaults(FDefaults* defaults)
{
    if (!defaults)
        return false;
    // Every value that is there comes back, also after one that is not.
    bool all = true;
    const int32 count = countValues();
    for (int32 i = 0; i < count; ++i) {
        CmObject* object = valueAt(i);
        const char* name = nameAt(i);
        // restoreSetting must stay last in this condition, as it does the restoring and needs the
        // checks before it. With A, B and C in the container and only B missing from the settings,
        // A and C are edited and the answer is false; an empty container answers true.
        if (name && object && object->isKindOf("UValue") &&
            !restoreSetting(static_cast<UValue*>(object), *defaults, name))
            all = false;
    }
    return all;
}

// Settles the key for both callers through the reference: name "gain" with a null key leaves key
// at "gain". A null name without a key leaves key null and ends in null here.
UValue* UValueContainer::settingOf(const char* name, FDefaults* defaults, const char*& key)
{
    if (!key)
        key = name;
    return defaults && key && *key ? findValue(name) : nullptr;
}

bool UValueContainer::storeValueToDefaults(const char* name, FDefaults* defaults, const char* key)
{
    UValue* value = settingOf(name, defaults, key);
    if (!value)
        return false;
    // A value from settingOf implies that defaults is set and key is filled in, so both can be
    // used without another check.
    storeSetting(value, *defaults, key);
    return true;
}

bool UValueContainer::restoreValueFromDefaults(const char* name, FDefaults* defaults, const char* key)
{
    UValue* value = settingOf(name, defaults, key);
    // False covers both an unknown value and a stored entry that is absent; the order of the two
    // operands keeps the null value out of restoreSetting.
    return value && restoreSetting(value, *defaults, key);
}

// Writes the same three forms as storeSetting, but an unnamed value is not skipped here.
bool UValueContainer::storeValues(FAttributes& attributes)
{
    const int32 count = countValues();
    for (int32 i = 0; i < count; ++i) {
        CmObject* object = valueAt(i);
        if (!object || !object->isKindOf("UValue"))
            continue;
        auto* value = static_cast<UValue*>(object);
        const char* name = nameAt(i) ? nameAt(i) : "";
        if (UStringValue* text = asStringValue(value))
            attributes.setString(name, text->getString());
        else if (UFloatValue* number = asFloatValue(value))
            attributes.setFloat(name, number->getFloat());
        else
            attributes.setInt(name, value->getValue());
    }
    return true;
}

// Unlike restoreFromDefaults, this does not report absent values: they keep their state and the
// answer stays true.
bool UValueContainer::restoreValues(FAttributes& attributes)
{
    const int32 count = countValues();
    for (int32 i = 0; i < count; ++i) {
        CmObject* object = valueAt(i);
        if (!object || !object->isKindOf("UValue"))
            continue;
        auto* value = static_cast<UValue*>(object);
        const char* name = nameAt(i) ? nameAt(i) : "";
        if (UStringValue* text = asStringValue(value)) {
            // An edit is made only for an attribute that is there, so owners hear nothing about
            // absent ones.
            if (const char* stored = attributes.getString(name))
                text->editString(stored);
        } else if (UFloatValue* number = asFloatValue(value)) {
            double stored = 0.0;
            if (attributes.getFloat(name, stored))
                number->editFloat(static_cast<float>(stored));
        } else {
            int64 stored = 0;
            if (attributes.getInt(name, stored))
                value->edit(UValue::truncToInt(static_cast<double>(stored)));
        }
    }
    return true;
}
