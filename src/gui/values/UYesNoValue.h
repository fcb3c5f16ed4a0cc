#pragma once
#include "gui/values/UValue.h"

// A switch that reads "Yes" or "No" (translated). Its text input accepts the
// translated "Yes" as well as the switch's "On"; every other text is off.
// Main thread.
class UYesNoValue : public UValue
{
    CM_CLASS(UYesNoValue, UValue)

public:
    UYesNoValue() = default;
    UYesNoValue(const UYesNoValue& other) = default;

    void getText(FString& text) const override;
    void setText(const char* text) override;
};
