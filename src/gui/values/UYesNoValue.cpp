#include "gui/values/UYesNoValue.h"

#include <cstring>

#include "frame/UTranslator.h"

CmObject* UYesNoValue::clone() const
{
    return new UYesNoValue(*this);
}

void UYesNoValue::getText(FString& text) const
{
    text = getValue() != 0 ? kTextYes.getText() : kTextNo.getText();
}

void UYesNoValue::setText(const char* text)
{
    // The value must read back the words it shows.
    if (text && std::strcmp(text, kTextYes.getText()) == 0)
        edit(1);
    else
        UValue::setText(text);
}
