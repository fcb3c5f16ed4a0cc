#pragma once
#include <string>
#include <string_view>

#include "platform/window/NativeWindows.h"

namespace tw::platform {

// The help tag: one small pop-up window of the help class with a text, put
// just below the hot rectangle (global coordinates) the mouse rests on.
// Showing a tag replaces the one up; hiding removes it. Headless it is a
// window of that class whose title is the text; a display server shows it
// as a window without frame. Main thread.
void displayHelpTag(std::string_view utf8Text, const ShortRect& hotRect);
void hideHelpTag();
// The tag's window, null while none is up, and its text.
WindowRef getHelpTagWindow();
std::string getHelpTagText();

}  // namespace tw::platform
