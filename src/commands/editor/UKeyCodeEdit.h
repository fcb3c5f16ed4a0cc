#pragma once
#include "gui/controls/UTextDisplay.h"
#include "gui/views/UKeyCode.h"

// The field of the key commands editors that records the key pressed into
// it, with its modifiers, instead of taking text: it shows the key's short
// text and tells its dependents (change 1) of every key captured. Tab,
// Shift+Tab, page keys, F1 and the modifier keys alone pass through, so
// that they keep their meaning; with modifiers they are captured too.
// While focused the field shows inverted colours. Setting the text from
// outside leaves the captured key alone. Main thread.
class UKeyCodeEdit : public UTextDisplay
{
    CM_CLASS(UKeyCodeEdit, UTextDisplay)

public:
    UKeyCodeEdit(const URect& frame, int32 style);

    // The key last captured; its character in upper case. All zero at first.
    const UKeyCode& getKeyCode() const { return captured; }
    // Whether the field lets the key pass instead of capturing it.
    static bool ignoresKey(const UKeyCode& key);

    bool onKeyDown(const UKeyCode& key) override;
    void onFocusGained() override;
    void onFocusLost() override;

private:
    // Font colour and brush colour change places.
    void swapColors();

    UKeyCode captured;
};
