// The pointer's shape and position, the modifier keys and buttons held and
// the idle clock on the selected window backend; the headless backend
// records them.
#include "platform/window/Cursors.h"

#include <array>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/window/InputState.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Cursors.h"

namespace tw::platform {

namespace {

struct ShownCursor
{
    uint32 shape = kThemeArrowCursor;
    bool visible = true;
    uint32 screenSaverResets = 0;
    std::array<uint8, kCursorResourceSize> resource{};
    bool resourceShown = false;
};

ShownCursor& shownCursor()
{
    static ShownCursor cursor;
    return cursor;
}

bool onX11()
{
    return selectedWindowBackend() == WindowBackendKind::X11;
}

// The names of the freedesktop cursor themes, by theme number.
constexpr std::array<const char*, 23> kThemeCursorNames = {
    "left_ptr",          // arrow
    "copy",              // copy arrow
    "alias",             // alias arrow
    "context-menu",      // contextual menu arrow
    "xterm",             // I-beam
    "crosshair",         // cross
    "cell",              // plus
    "watch",             // watch
    "grabbing",          // closed hand
    "openhand",          // open hand
    "hand2",             // pointing hand
    "hand2",             // counting up hand
    "hand2",             // counting down hand
    "hand2",             // counting up and down hand
    "watch",             // spinning
    "left_side",         // resize left
    "right_side",        // resize right
    "sb_h_double_arrow", // resize left and right
    "not-allowed",       // not allowed
    "top_side",          // resize up
    "bottom_side",       // resize down
    "sb_v_double_arrow", // resize up and down
    "pirate",            // poof
};

}  // namespace

const char* themeCursorName(uint32 theme)
{
    return theme < kThemeCursorNames.size() ? kThemeCursorNames[theme] : kThemeCursorNames[kThemeArrowCursor];
}

void setThemeCursor(uint32 theme)
{
    if (theme >= kThemeCursorNames.size())
        theme = kThemeArrowCursor;
    shownCursor().shape = theme;
    if (onX11())
        X11Cursors::showNamed(themeCursorName(theme));
}

bool setResourceCursor(const uint8* resource, int32 size)
{
    if (!resource || size < kCursorResourceSize)
        return false;
    shownCursor().shape = kResourceCursorShown;
    std::memcpy(shownCursor().resource.data(), resource, kCursorResourceSize);
    shownCursor().resourceShown = true;
    if (onX11())
        X11Cursors::showBitmap(resource);
    return true;
}

void setCursorVisible(bool visible)
{
    if (shownCursor().visible == visible)
        return;
    shownCursor().visible = visible;
    if (onX11())
        X11Cursors::setVisible(visible);
}

uint32 getShownCursor()
{
    return shownCursor().shape;
}

bool getShownCursorResource(uint8* out)
{
    if (!shownCursor().resourceShown || !out)
        return false;
    std::memcpy(out, shownCursor().resource.data(), kCursorResourceSize);
    return true;
}

bool isCursorVisible()
{
    return shownCursor().visible;
}

void warpPointer(ShortPoint global)
{
    if (onX11()) {
        X11Cursors::warp(global);
        return;
    }
    HeadlessWindowing::postMouse(kEventMouseMoved, global, 0, HeadlessWindowing::modifiersDown());
}

uint32 getCurrentKeyModifiers()
{
    uint32 modifiers = 0;
    if (onX11() && X11Cursors::keyModifiers(modifiers))
        return modifiers;
    return onX11() ? 0 : HeadlessWindowing::modifiersDown();
}

uint16 getCurrentButtonState()
{
    uint16 buttons = 0;
    return onX11() && X11Cursors::heldButtons(buttons) ? buttons : getCurrentEventButtonState();
}

void resetScreenSaver()
{
    ++shownCursor().screenSaverResets;
    if (onX11())
        X11Cursors::resetScreenSaver();
}

uint32 countScreenSaverResets()
{
    return shownCursor().screenSaverResets;
}

void sleepOnEventClock(EventTime seconds)
{
    if (seconds <= 0)
        return;
    if (!onX11() && HeadlessWindowing::isClockVirtual()) {
        HeadlessWindowing::advanceClock(seconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace tw::platform
