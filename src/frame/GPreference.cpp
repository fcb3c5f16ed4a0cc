/*
 * Moves a setting between the program, the settings and the editor. A value preference holds up to
 * three values: the live one, the default cloned at construction, and a working copy that exists
 * only while the editor is open. Edits of the copy wait for apply, which edits the live value;
 * that comes back through update and reaches the program by callback or bool. Settings are written
 * from the program's state, while attributes prefer the working copy when there is one.
 */
#include "frame/GPreference.h"

#include <cstring>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValue.h"

CM_REGISTER_CLASS(GPreference, GModel, 1);
CM_REGISTER_CLASS(GPreferenceValue, GPreference, 1);
CM_REGISTER_CLASS(GPrefBoolValue, GPreferenceValue, 1);

namespace {

// The settings group of a preference, made when missing; null when the pool
// cannot give one (a locked pool).
FDefaults* settingsGroup(const FString& group)
{
    return FDefaultPool::instance()->getGroup(group.text(), 0, true);
}

// An exact class match, unlike isFloatValue, which accepts derived classes too.
bool isTextValue(const UValue* value)
{
    return std::strcmp(value->getClassName(), "UStringValue") == 0;
}

bool isFloatValue(const UValue* value)
{
    return value->isKindOf("UFloatValue");
}

UValue* cloneValue(const UValue* value)
{
    return value ? static_cast<UValue*>(value->clone()) : nullptr;
}

void releaseValue(UValue*& value)
{
    if (value)
        value->release();
    value = nullptr;
}

}  // namespace

// ---- GPreference ----

CmObject* GPreference::clone() const
{
    return nullptr;  // a preference is bound to one place in one tree
}

GPreference::GPreference() = default;

GPreference::GPreference(const char* name) : GModel(name) {}

GPreference::~GPreference() = default;

void GPreference::resetToDefault() {}

void GPreference::apply() {}

UView* GPreference::createView(const URect&)
{
    return nullptr;
}

void GPreference::closeView() {}

bool GPreference::isLeaf() const
{
    return false;
}

void GPreference::setSortKey(const char* text)
{
    sortKey = text ? text : "";
}

const FString& GPreference::getSortKey() const
{
    return sortKey;
}

void GPreference::setDefaultsKey(const char* groupName, const char* keyName)
{
    group = groupName ? groupName : "";
    key = keyName ? keyName : "";
}

// Joins the texts without a separator: group "Audio" and key "Rate" give "AudioRate". A key alone
// is enough; a group alone is not.
bool GPreference::getIdentifier(FString& identifier) const
{
    identifier = "";
    if (key.isEmpty())
        return false;
    identifier = group;
    identifier.appendString(key);
    return true;
}

void GPreference::setIdentifier(const char* keyName)
{
    group = "";
    key = keyName ? keyName : "";
}

void GPreference::storeToDefaults() {}

void GPreference::restoreFromDefaults() {}

// ---- GPreferenceValue ----

CmObject* GPreferenceValue::clone() const
{
    return nullptr;
}

GPreferenceValue::GPreferenceValue() = default;

GPreferenceValue::GPreferenceValue(int32 kind, const char* name, UValue* value)
    : GPreferenceValue(kind, name, GPreferenceCallback(), 0, value)
{
}

// Order matters: the callback loads the program's state before initDefault clones the value, so
// the default is the state found at construction. Without a callback the value's controller is
// left as it was.
GPreferenceValue::GPreferenceValue(int32 kindValue, const char* name, GPreferenceCallback function, int32 tag,
                                   UValue* initial)
    : GPreference(name), value(initial), kind(kindValue)
{
    // The number-like kinds get a range of 0 to 1000; a caller that needs other limits passes its
    // own value.
    if (!value)
    {
        switch (kind)
        {
        case kText:
        case kPassword:
            value = new UStringValue(getName().text());
            break;
        case kChoice:
        case kNumber:
        case kRange:
        case kFramedSlider:
            value = new UIntValue(0, 1000);
            break;
        default:
            value = new UValue;
            break;
        }
    }
    if (function)
    {
        callback = std::move(function);
        value->setController(this, tag);
        callCallback(value, 0);
    }
    initDefault();
}

GPreferenceValue::~GPreferenceValue()
{
    // Their owner goes: none of them may call back into a dead preference.
    for (UValue* held : {value, defaultValue, editValue})
    {
        if (held && held->getController() == this)
            held->setController(nullptr, held->getTag());
    }
    releaseValue(value);
    releaseValue(defaultValue);
    releaseValue(editValue);
}

void GPreferenceValue::initDefault()
{
    defaultValue = cloneValue(value);
    if (defaultValue)
        defaultValue->setController(this, kDefaultTag);
}

// Loads the program's state at once, but the default keeps what it cloned at construction.
void GPreferenceValue::setCallback(GPreferenceCallback function, int32 tag)
{
    callback = std::move(function);
    if (callback && value)
    {
        value->setController(this, tag);
        callCallback(value, 0);
    }
}

void GPreferenceValue::callCallback(UValue* target, int32 mode) const
{
    if (callback && target)
        callback(target, mode);
}

void GPreferenceValue::loadFromProgram()
{
    callCallback(value, 0);
}

void GPreferenceValue::copyQuietly(UValue* target, UValue* source)
{
    // With the controller taken off, editFrom has no one to notify; owner and tag go back
    // afterwards, so later edits are reported again.
    CmObject* owner = target->getController();
    const int32 tag = target->getTag();
    target->setController(nullptr, tag);
    target->editFrom(source);
    target->setController(owner, tag);
}

// A changed default moves the live value silently, and a changed live value goes into effect
// through the callback. A changed working copy is ignored here, except for an action: editing the
// live value then raises a second update, this time for value, which runs the callback.
void GPreferenceValue::update(CmObject* subject, int32 message)
{
    if (message != 1 || !subject)
        return;
    if (subject == defaultValue && value)
        copyQuietly(value, defaultValue);
    else if (subject == value)
        callCallback(value, 1);
    else if (subject == editValue && kind == kAction && value)
        value->editFrom(editValue);
}

// Changes the working copy only, so the default takes effect at apply. An action is left out
// because its copy acts on an edit.
void GPreferenceValue::resetToDefault()
{
    if (editValue && defaultValue && kind != kAction)
        editValue->editFrom(defaultValue);
}

// With a bound value at 3 and a copy at 5, editFrom sets 5, update sees the live value and the
// callback runs with mode 1. An action has already acted by then.
void GPreferenceValue::apply()
{
    if (editValue && value && kind != kAction)
        value->editFrom(editValue);
}

// Detached before release, so that a control still holding the copy cannot report to this
// preference.
void GPreferenceValue::closeView()
{
    if (editValue)
        editValue->setController(nullptr, kEditTag);
    releaseValue(editValue);
}

bool GPreferenceValue::isLeaf() const
{
    return true;
}

// Called again with a copy present, it overwrites edits not yet applied. The program's state is
// loaded first, so the copy starts from what is in force and not from a stale value.
void GPreferenceValue::prepareEditValue()
{
    if (!editValue)
    {
        editValue = cloneValue(value);
        if (!editValue)
            return;
        editValue->setController(this, kEditTag);
    }
    loadFromProgram();
    if (kind == kAction)
        copyQuietly(editValue, value);  // the copy must not act
    else
        editValue->editFrom(value);
}

// The maximum is tested first: a choice from 0 to 2 standing at 2 goes to 0 and answers 0. An open
// working copy blocks the step, because a later apply would overwrite it.
int32 GPreferenceValue::step()
{
    if (editValue || !value || (kind != kOnOff && kind != kChoice))
        return -1;
    if (value->getValue() == value->getMax())
        value->edit(value->getMin());
    else
        value->increment();
    return value->getValue();
}

void GPreferenceValue::setDefaultsKey(const char* groupName, const char* keyName)
{
    GPreference::setDefaultsKey(groupName, keyName);
    if (!value)
        return;
    writeToDefaults(true);
}

// Needs a value; both callers test for null first. The value's class picks the setting's type:
// text, float, or integer for the rest.
void GPreferenceValue::writeToDefaults(bool onlyWhenAbsent)
{
    loadFromProgram();
    FDefaults* defaults = settingsGroup(getGroup());
    if (!defaults)
        return;
    const char* k = getKey().text();
    if (isTextValue(value))
    {
        const char* text = static_cast<UStringValue*>(value)->getString().text();
        if (onlyWhenAbsent)
            defaults->setStringDefault(k, text);
        else
            defaults->setString(k, text);
    }
    else if (isFloatValue(value))
    {
        const double number = static_cast<UFloatValue*>(value)->getFloat();
        if (onlyWhenAbsent)
            defaults->setFloatDefault(k, number);
        else
            defaults->setFloat(k, number);
    }
    else if (onlyWhenAbsent)
        defaults->setIntDefault(k, value->getValue());
    else
        defaults->setInt(k, value->getValue());
}

void GPreferenceValue::storeToDefaults()
{
    if (!hasDefaultsPlace() || !value)
        return;
    writeToDefaults(false);
}

void GPreferenceValue::restoreFromDefaults()
{
    if (!hasDefaultsPlace() || !value)
        return;
    FDefaults* defaults = settingsGroup(getGroup());
    if (!defaults)
        return;
    const char* k = getKey().text();
    if (!hasCallback())
    {
        if (isTextValue(value))
            static_cast<UStringValue*>(value)->setString(defaults->getString(k));
        else if (isFloatValue(value))
            static_cast<UFloatValue*>(value)->setFloat(static_cast<float>(defaults->getFloat(k)));
        else
            value->setValue(static_cast<int32>(defaults->getInt64(k)));
        return;
    }
    // Bound to the program: the stored state goes into effect through a
    // scratch value, and the value then shows what the program made of it.
    UValue* stored = nullptr;
    if (isTextValue(value))
        stored = new UStringValue(defaults->getString(k));
    else
    {
        // The clone has the live value's class, so the cast below holds. It is detached so that
        // setting it cannot reach update.
        stored = cloneValue(value);
        if (!stored)
            return;
        stored->setController(nullptr, 0);
        if (isFloatValue(stored))
            static_cast<UFloatValue*>(stored)->setFloat(static_cast<float>(defaults->getFloat(k)));
        else
            stored->setValue(static_cast<int32>(defaults->getInt64(k)));
    }
    // The callback gets the tag it would see for a user edit, so a function shared by several
    // preferences can tell them apart. If the program accepts only 100 of a stored 500, the reload
    // leaves 100 in the value.
    stored->setTag(value->getTag());
    callCallback(stored, 1);
    stored->release();
    loadFromProgram();
}

// Saves what the editor holds while it is open, else the live value after a fresh load.
bool GPreferenceValue::storeAttributes(FAttributes& attributes)
{
    UValue* source = editValue;
    if (!source)
    {
        source = value;
        loadFromProgram();
    }
    if (source)
        source->storeAttributes(attributes);
    return true;
}

// With the editor open the restored state stays in the copy until apply; otherwise it goes into
// effect at once.
bool GPreferenceValue::restoreAttributes(FAttributes& attributes)
{
    if (editValue)
        editValue->restoreAttributes(attributes);
    else if (value)
    {
        value->restoreAttributes(attributes);
        callCallback(value, 1);
    }
    return true;
}

// ---- GPrefBoolValue ----

CmObject* GPrefBoolValue::clone() const
{
    return nullptr;
}

GPrefBoolValue::GPrefBoolValue() = default;

// The base gets no callback, so the bool is read here. The controller is set after the value has
// its state, so this first setting cannot come back through update.
GPrefBoolValue::GPrefBoolValue(const char* name, bool* targetBool)
    : GPreferenceValue(kOnOff, name, nullptr), target(targetBool)
{
    const int32 state = target && *target ? 1 : 0;
    if (getDefaultValue())
    {
        // The default follows without acting on the program.
        getDefaultValue()->setValue(state);
    }
    if (getValue())
    {
        getValue()->setValue(state);
        getValue()->setController(this, 0);
    }
}

// A callback, once set, takes the place of the write to the bool. Other subjects, such as the
// default, go to the base class.
void GPrefBoolValue::update(CmObject* subject, int32 message)
{
    if (subject == getValue() && message == 1)
    {
        if (hasCallback())
            callCallback(getValue(), 1);
        else if (target)
            *target = getValue()->getValue() != 0;
        return;
    }
    GPreferenceValue::update(subject, message);
}

// Passes over GPreferenceValue's version, because the bool and not the value is the source of what
// is stored.
void GPrefBoolValue::setDefaultsKey(const char* groupName, const char* keyName)
{
    GPreference::setDefaultsKey(groupName, keyName);
    if (!target)
        return;
    if (FDefaults* defaults = settingsGroup(getGroup()))
        defaults->setIntDefault(getKey().text(), *target ? 1 : 0);
}

void GPrefBoolValue::storeToDefaults()
{
    if (!hasDefaultsPlace() || !target)
        return;
    if (FDefaults* defaults = settingsGroup(getGroup()))
        defaults->setInt(getKey().text(), *target ? 1 : 0);
}

void GPrefBoolValue::restoreFromDefaults()
{
    if (!hasDefaultsPlace() || !target)
        return;
    FDefaults* defaults = settingsGroup(getGroup());
    if (!defaults)
        return;
    *target = static_cast<int32>(defaults->getInt64(getKey().text())) != 0;
    if (getValue())
        getValue()->setValue(*target ? 1 : 0);
}

bool GPrefBoolValue::storeAttributes(FAttributes& attributes)
{
    if (getEditValue())
        attributes.setInt("State", getEditValue()->getValue() != 0 ? 1 : 0);
    else if (target)
        attributes.setInt("State", *target ? 1 : 0);
    return true;
}

bool GPrefBoolValue::restoreAttributes(FAttributes& attributes)
{
    bool state = false;
    // Without a State nothing changes, and the answer is still true.
    if (!attributes.getInt("State", state))
        return true;
    if (getEditValue())
        getEditValue()->setValue(state ? 1 : 0);
    else
    {
        if (target)
            *target = state;
        if (getValue())
            getValue()->setValue(state ? 1 : 0);
    }
    return true;
}
