#pragma once
#include "gui/values/UIntValue.h"

class CmDate;

// A calendar day as its day number (CmDate), from 1 January 1601 to 31
// December 32767, today at construction; it moves in whole days (discrete).
// Its text is the date in the user's locale in the value's style (1 medium,
// 2 long, else short); the text input reads the locale's short form, and an
// unparsable text changes nothing. Main thread.
class UDateValue : public UIntValue
{
    CM_REGISTERED_CLASS(UDateValue, UIntValue)

public:
    explicit UDateValue(int32 style = 0);
    UDateValue(const UDateValue& other) = default;

    void getText(FString& text) const override;
    void setText(const char* text) override;

    // changed(1) when it differs.
    void setStyle(int32 newStyle);
    int32 getStyle() const { return style; }
    void setDate(const CmDate& date);

private:
    int32 style;
};
