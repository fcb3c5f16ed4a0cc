#pragma once
#include <string>
#include <string_view>

#include "platform/window/NativeWindows.h"

namespace tw::platform {

// The help tag: one small pop-up window of the help class with a text, put
// just below the hot rectangle (global coordinates) the mouse rests on.
// Showing a tag replaces the one up; hiding removes it. The tag draws its
// text into the window's pixels, in the small system font on pale yellow
// inside a one-pixel frame, and is sized to the measured text: lines break
// at newlines and between words past a capped width. The window's title is
// the text as well. A display server shows it as a window without frame
// (override-redirect on X11). Main thread.
void displayHelpTag(std::string_view utf8Text, const ShortRect& hotRect);
void hideHelpTag();
// The tag's window, null while none is up, and its text.
WindowRef getHelpTagWindow();
std::string getHelpTagText();

}  // namespace tw::platform
