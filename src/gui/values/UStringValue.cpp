#include "gui/values/UStringValue.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"

CM_REGISTER_CLASS(UStringValue, UValue, 0);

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

UStringValue& UStringValue::operator=(const char* text)
{
    setString(text);
    return *this;
}

void UStringValue::editString(const char* text)
{
    setString(text);
    notifyOwner();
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
    editString(text);
}

void UStringValue::editFrom(UValue* other)
{
    if (!other || !other->isKindOf("UStringValue"))
        return;
    const FString& text = static_cast<UStringValue*>(other)->getString();
    editString(text.text() ? text.text() : "");
}

bool UStringValue::writeArchive(FArchive& archive)
{
    string.writeArchive(archive);
    return archive.getError() == FArchive::kNoError;
}

bool UStringValue::readArchive(FArchive& archive)
{
    FString text;
    if (!text.readArchive(archive))
        return false;
    string = text;
    notifyOwner();
    changed(1);
    return archive.getError() == FArchive::kNoError;
}

bool UStringValue::storeAttributes(FAttributes& attributes)
{
    attributes.setString("String", string);
    return true;
}

bool UStringValue::restoreAttributes(FAttributes& attributes)
{
    const bool present = attributes.getString("String", string);
    changed(1);
    return present;
}
