#pragma once
#include <string>

#include "core/FTypes.h"
#include "platform/window/WindowGeometry.h"

namespace tw::platform {

// The X11 side of Cursors.h, on the backend's connection; each answers
// false (doing nothing) without one. Internal to the window layer.
class X11Cursors
{
public:
    // Defines the named cursor (from the cursor theme, else the core cursor
    // font) on every server window of the program.
    static bool showNamed(const char* name);
    // A 16 by 16 bitmap cursor in the Cursors.h resource layout.
    static bool showBitmap(const uint8* resource);
    static bool setVisible(bool visible);
    static bool warp(ShortPoint global);
    static bool keyModifiers(uint32& modifiers);
    // The mouse buttons held, in the bits of getCurrentEventButtonState.
    static bool heldButtons(uint16& buttons);
    static bool resetScreenSaver();
    // A server window made after a cursor change takes the cursor shown
    // now, and its hiding.
    static void defineOnNewWindow(unsigned long window);
};

}  // namespace tw::platform
