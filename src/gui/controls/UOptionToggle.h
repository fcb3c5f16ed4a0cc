#pragma once
#include "gui/controls/UTextDisplay.h"

// A text display that steps its value on every click: a value at its
// maximum wraps to its minimum, a boolean toggles, any other value advances
// by one. Over a string-list value a click walks through the entries. It
// shows the value's text as the text display does and takes the display's
// style words. Without a value it makes a boolean of its own. A value that
// asks for edit messages gets one bracket lasting until every button is up.
// Main thread.
class UOptionToggle : public UTextDisplay
{
    CM_CLASS(UOptionToggle, UTextDisplay)

public:
    UOptionToggle(const URect& frame, int32 style, UValue* value, const char* name, int32 textWidth);
    UOptionToggle(const UOptionToggle&) = delete;
    UOptionToggle& operator=(const UOptionToggle&) = delete;
    ~UOptionToggle() override;

    bool onMouseDown(const UPoint& where) override;
    bool isEditable() const override { return true; }
};
