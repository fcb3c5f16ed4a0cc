#include "gui/values/UColorValue.h"

#include <cstdlib>

#include "gui/graphics/UColor.h"

CM_REGISTER_CLASS(UColorValue, UIntValue, 0);

UColorValue::UColorValue() : UIntValue(0, 0x7FFFFFFF)
{
}

CmObject* UColorValue::clone() const
{
    return new UColorValue(*this);
}

void UColorValue::getText(FString& text) const
{
    text.format("#%06X", static_cast<unsigned>(getValue()));
}

void UColorValue::setText(const char* text)
{
    if (!text)
        return;
    const bool hex = text[0] == '#';
    const char* digits = hex ? text + 1 : text;
    char* end = nullptr;
    const long long number = std::strtoll(digits, &end, hex ? 16 : 10);
    if (end == digits)
        return;
    // -1 stands for "no colour": written as a decimal -1 or as the 32 bits of
    // it in hexadecimal.
    if (number == -1 || (hex && number == 0xFFFFFFFFLL))
        return;
    // Beyond the range (also beyond 64 bits) the nearest limit counts.
    edit(number > 0x7FFFFFFFLL ? 0x7FFFFFFF : (number < 0 ? 0 : static_cast<int32>(number)));
}

void UColorValue::setColor(const UColor& color)
{
    setValue(static_cast<int32>(color.getRGB() & 0x7FFFFFFF));
}

bool UColorValue::getColor(UColor& color) const
{
    color = UColor(static_cast<uint32>(getValue()));
    return true;
}
