#pragma once
#include "platform/window/EventCodes.h"
#include "platform/window/WindowGeometry.h"

namespace tw::platform {

// The pointer's shape and position, the modifier keys and mouse buttons held
// as the desktop shows them, and the system's idle clock. Theme cursors keep
// the numbers the framework stores (the published theme cursor numbering);
// the X11 backend shows the cursor theme's cursor of the matching name on
// every window of the program, the headless backend only records what it
// was asked to show. Main thread.
inline constexpr uint32 kThemeArrowCursor = 0;
inline constexpr uint32 kThemeCopyArrowCursor = 1;
inline constexpr uint32 kThemeAliasArrowCursor = 2;
inline constexpr uint32 kThemeContextualMenuArrowCursor = 3;
inline constexpr uint32 kThemeIBeamCursor = 4;
inline constexpr uint32 kThemeCrossCursor = 5;
inline constexpr uint32 kThemePlusCursor = 6;
inline constexpr uint32 kThemeWatchCursor = 7;
inline constexpr uint32 kThemeClosedHandCursor = 8;
inline constexpr uint32 kThemeOpenHandCursor = 9;
inline constexpr uint32 kThemePointingHandCursor = 10;
inline constexpr uint32 kThemeCountingUpHandCursor = 11;
inline constexpr uint32 kThemeCountingDownHandCursor = 12;
inline constexpr uint32 kThemeCountingUpAndDownHandCursor = 13;
inline constexpr uint32 kThemeSpinningCursor = 14;
inline constexpr uint32 kThemeResizeLeftCursor = 15;
inline constexpr uint32 kThemeResizeRightCursor = 16;
inline constexpr uint32 kThemeResizeLeftRightCursor = 17;
inline constexpr uint32 kThemeNotAllowedCursor = 18;
inline constexpr uint32 kThemeResizeUpCursor = 19;
inline constexpr uint32 kThemeResizeDownCursor = 20;
inline constexpr uint32 kThemeResizeUpDownCursor = 21;
inline constexpr uint32 kThemePoofCursor = 22;
// getShownCursor's answer while a resource cursor is shown.
inline constexpr uint32 kResourceCursorShown = 0xFFFF;
// A cursor resource: 16 rows of 16 one-bit pixels (most significant bit
// leftmost), as many of mask, then the hot spot's v and h as big-endian
// 16-bit values. Shown as an image: data and mask black, mask alone white,
// neither transparent, data alone (inverting) black; a hot spot outside
// the image counts as its nearest pixel.
inline constexpr int32 kCursorResourceSize = 68;

// An unknown number shows the arrow.
void setThemeCursor(uint32 theme);
// False, changing nothing, for a resource of fewer bytes.
bool setResourceCursor(const uint8* resource, int32 size);
void setCursorVisible(bool visible);
uint32 getShownCursor();
// The record of the resource cursor shown last (kCursorResourceSize bytes);
// false while no resource cursor was shown.
bool getShownCursorResource(uint8* out);
bool isCursorVisible();
// The cursor theme's name for a theme number ("left_ptr", "watch", ...);
// the X11 backend also gives its cursors these names.
const char* themeCursorName(uint32 theme);

// Moves the pointer to a global point, as the user would: a mouse-moved
// event follows.
void warpPointer(ShortPoint global);
// The modifier keys held now, in the modifier bits of the key events
// (cmdKey, shiftKey, optionKey, controlKey).
uint32 getCurrentKeyModifiers();
// The mouse buttons held now, in the bits of getCurrentEventButtonState
// (InputState.h), which answers from the latest input the program read: on
// X11 this one asks the server, so it also holds while no event is read.
uint16 getCurrentButtonState();
// The user is active: the screen saver starts its wait again.
void resetScreenSaver();
uint32 countScreenSaverResets();
// Blocks the calling thread, or moves the headless backend's virtual clock
// on when a test made it virtual.
void sleepOnEventClock(EventTime seconds);

}  // namespace tw::platform
