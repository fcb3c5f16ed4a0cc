#pragma once
#include "gui/controls/UControl.h"

class UStringListValue;

// A text display over a string-list value that steps to the list's next
// entry on each click. It takes a reference to the value (or makes its own
// without one). Main thread.
// TODO: the base controls complete it: drawing of the entry text, the
// click that steps the value, the style bits and the text width argument.
class UOptionToggle : public UControl
{
    CM_CLASS(UOptionToggle, UControl)

public:
    UOptionToggle(const URect& frame, int32 style, UStringListValue* value, const char* name, int32 textWidth);
    UOptionToggle(const UOptionToggle&) = delete;
    UOptionToggle& operator=(const UOptionToggle&) = delete;
    ~UOptionToggle() override;

    int32 getTextWidth() const { return textWidth; }

private:
    int32 textWidth;
};
