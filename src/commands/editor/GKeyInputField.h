#pragma once
#include "gui/controls/UTextDisplay.h"
#include "gui/views/UKeyCode.h"

// The key input of the key commands editors: it keeps the last key pressed
// in it (character in upper case), shows the key's short text and tells its
// dependents (changed(1)) of each captured key. Setting the text from
// outside leaves the captured key as it is. Tab and Shift-Tab pass, so
// that the focus can leave the field. Main thread.
// TODO: the key-code capture field (UKeyCodeEdit: the full ignore table and
// the focus colours) replaces this field in both editors.
class GKeyInputField : public UTextDisplay
{
    CM_CLASS(GKeyInputField, UTextDisplay)

public:
    GKeyInputField(const URect& frame, int32 style);

    const UKeyCode& getKey() const { return key; }
    // Takes the key as if it had been pressed in the field.
    void capture(const UKeyCode& pressed);
    bool onKeyDown(const UKeyCode& pressed) override;

private:
    UKeyCode key;
};
