#pragma once
#include "gui/values/UIntValue.h"

// A count of seconds (0 to 0x7FFFFFFF) shown as a time of day in the user's
// locale, with seconds ("1:02:05 AM" for 3725); the text input parses the
// locale's time forms, and an unparsable text changes nothing. The style
// given at construction is kept for the value's users. Main thread.
class USecondsValue : public UIntValue
{
    CM_REGISTERED_CLASS(USecondsValue, UIntValue)

public:
    explicit USecondsValue(int32 style = 0);
    USecondsValue(const USecondsValue& other) = default;

    // The time of day of the count, on the standard clock: a count of
    // seconds has no summer hour.
    void getText(FString& text) const override;
    void setText(const char* text) override;

    int32 getStyle() const { return style; }

private:
    int32 style;
};
