#include "gui/values/UStringValue.h"

#include "containers/CmContainer.h"
#include "core/CmString.h"

CM_REGISTER_CLASS(UStringValue, UValue, 0);
CM_REGISTER_CLASS(UStringListValue, UIntDefValue, 0);

UStringValue::UStringValue(const char* text) : string(text ? text : "")
{
}

CmObject* UStringValue::clone() const
{
    return new UStringValue(*this);
}

void UStringValue::setString(const char* text)
{
    if (string.compare(text ? text : "", 0) == 0)
        return;
    string = text ? text : "";
    changed(1);
}

int32 UStringValue::getValue() const
{
    return string.isEmpty() ? 0 : 1;
}

void UStringValue::getText(FString& text) const
{
    text = string;
}

void UStringValue::setText(const char* text)
{
    // TODO: the values layer tells the owner of the edit here.
    setString(text);
}

UStringListValue::UStringListValue(const char** texts) : UIntDefValue(-1, -1, 0)
{
    strings.setOwnership(1);
    if (texts)
        for (const char** text = texts; *text; ++text)
            addString(*text);
    setFlags(0x203);
}

UStringListValue::UStringListValue(const UStringListValue& other) : UIntDefValue(other), strings(other.strings)
{
}

CmObject* UStringListValue::clone() const
{
    return new UStringListValue(*this);
}

void UStringListValue::addString(const char* text)
{
    strings.append(new CmString(text ? text : ""));
    setMin(0);
    setMax(strings.getCount() - 1);
    changed(1);
}

void UStringListValue::removeAllStrings()
{
    strings.removeAll();
    setMin(-1);
    setMax(-1);
    changed(1);
}

int32 UStringListValue::countStrings() const
{
    return strings.getCount();
}

const char* UStringListValue::getStringAt(int32 index) const
{
    if (index < 0 || index >= strings.getCount())
        return nullptr;
    const auto* entry = static_cast<const CmString*>(strings.at(index));
    return entry ? entry->text() : "";
}

int32 UStringListValue::indexOfString(const char* text) const
{
    const int32 count = strings.getCount();
    for (int32 i = 0; i < count; ++i)
        if (static_cast<const CmString*>(strings.at(i))->compare(text ? text : "", 0) == 0)
            return i;
    return -1;
}

void UStringListValue::getText(FString& text) const
{
    const char* entry = getValue() >= getMin() ? getStringAt(getValue() - getMin()) : nullptr;
    text = entry ? entry : "";
}

void UStringListValue::setText(const char* text)
{
    if (getMax() < 0)
        return;
    for (int32 i = getMin(); i <= getMax(); ++i) {
        const char* entry = getStringAt(i);
        if (entry && FString(entry).compare(text ? text : "", 0) == 0) {
            // TODO: an edit that tells the owner once owners exist.
            setValue(i);
            return;
        }
    }
}
