#pragma once
#include "platform/window/WindowGeometry.h"

namespace tw::platform {

// What the window system knows about the user's input devices beyond the
// events themselves: the current keyboard layout asked for the character of
// a key without modifiers, the pointer's global position, the buttons held
// and the double-click interval. Key codes are the layer's virtual key codes
// (the numbering of EventCodes.h's keyboard events). Main thread.

// The character the current layout gives `keyCode` with no modifier held;
// 0 when the key gives none (function and arrow keys, unknown codes).
// Answers false when no layout is available, so callers fall back to the
// event's own character.
bool translateKeyUnmodified(uint32 keyCode, char& character);

// The pointer's position in global coordinates, as of the latest input.
ShortPoint getGlobalMouse();

// The buttons held now: bit 0 primary, bit 1 secondary, bit 2 third.
uint16 getCurrentEventButtonState();

// The longest time between the clicks of a double click, in 60 Hz ticks.
uint32 getDoubleClickTime();

// Balanced hiding of the pointer: each hidePointer is undone by one
// showPointer, and the pointer shows again when the last is undone (on X11
// through XFixes on the program's windows; headless it is recorded only).
// A showPointer without a hidePointer before it does nothing. Moving the
// pointer (warpPointer) works while it is hidden.
void hidePointer();
void showPointer();
// How many hidePointer calls are not undone yet.
int32 getPointerHiddenDepth();

}  // namespace tw::platform
