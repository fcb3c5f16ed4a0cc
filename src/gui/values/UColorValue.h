#pragma once
#include "gui/values/UIntValue.h"

class UColor;

// A colour packed as 0x00RRGGBB (0 to 0x7FFFFFFF). Its text is "#RRGGBB";
// the text input reads "#" and hexadecimal digits, or a decimal number, and
// changes nothing for a text without a number or for -1. Main thread.
class UColorValue : public UIntValue
{
    CM_REGISTERED_CLASS(UColorValue, UIntValue)

public:
    UColorValue();
    UColorValue(const UColorValue& other) = default;

    void getText(FString& text) const override;
    void setText(const char* text) override;

    // The high byte of each 16-bit channel, packed, through setValue.
    void setColor(const UColor& color);
    bool getColor(UColor& color) const;
};
