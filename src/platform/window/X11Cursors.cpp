// Cursors, the pointer and the screen saver on the X11 backend's connection.
#include "platform/window/X11Cursors.h"

#include <map>
#include <string>

#include "platform/window/NativeWindows.h"
#include "platform/window/X11Keys.h"
#include "platform/window/X11Windowing.h"

// Xlib's headers define short macro names (None, Status): after ours.
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>

namespace tw::platform {

namespace {

struct CursorCache
{
    Display* display = nullptr;  // the connection the cursors belong to
    std::map<std::string, Cursor> named;
    Cursor bitmap = None;
    Cursor shown = None;
    bool hidden = false;
};

CursorCache& cursorCache()
{
    static CursorCache cache;
    return cache;
}

// The live connection; a new one (after a reconnect) starts a new cache.
Display* cursorDisplay()
{
    auto* display = static_cast<Display*>(X11Windowing::display());
    CursorCache& cache = cursorCache();
    if (display != cache.display) {
        // Cursors of a lost connection went with it.
        cache = CursorCache{};
        cache.display = display;
    }
    return display;
}

// The pointer's state mask now (the buttons and modifier keys held), asked
// of the server: it holds while the program reads no event.
bool pointerState(unsigned int& state)
{
    Display* display = cursorDisplay();
    if (!display)
        return false;
    Window root = None;
    Window child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    return XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &state) != 0;
}

// The core cursor font's shape for the theme names without a themed file.
unsigned int coreCursorShape(const std::string& name)
{
    static const std::map<std::string, unsigned int> shapes = {
        {"left_ptr", XC_left_ptr},     {"copy", XC_left_ptr},       {"alias", XC_left_ptr},
        {"context-menu", XC_left_ptr}, {"xterm", XC_xterm},         {"crosshair", XC_crosshair},
        {"cell", XC_plus},             {"watch", XC_watch},         {"grabbing", XC_fleur},
        {"openhand", XC_hand1},        {"hand2", XC_hand2},         {"left_side", XC_left_side},
        {"right_side", XC_right_side}, {"sb_h_double_arrow", XC_sb_h_double_arrow},
        {"not-allowed", XC_X_cursor},  {"top_side", XC_top_side},   {"bottom_side", XC_bottom_side},
        {"sb_v_double_arrow", XC_sb_v_double_arrow},                {"pirate", XC_pirate},
    };
    const auto found = shapes.find(name);
    return found != shapes.end() ? found->second : XC_left_ptr;
}

void defineOnEveryWindow(Display* display, Cursor cursor)
{
    for (WindowRef window : windowsFrontToBack())
        if (const unsigned long id = X11Windowing::windowId(window))
            XDefineCursor(display, Window(id), cursor);
    XFlush(display);
}

// The colour of one pixel of a cursor resource as a premultiplied ARGB
// cursor image pixel.
XcursorPixel resourcePixel(const uint8* resource, int x, int y)
{
    const int byte = y * 2 + x / 8;
    const uint8 bit = uint8(0x80u >> (x % 8));
    const bool data = (resource[byte] & bit) != 0;
    const bool mask = (resource[32 + byte] & bit) != 0;
    if (mask && !data)
        return 0xFFFFFFFFu;
    if (data)
        return 0xFF000000u;  // black, and where the mask is clear the inverting pixel
    return 0;
}

}  // namespace

bool X11Cursors::showNamed(const char* name)
{
    Display* display = cursorDisplay();
    if (!display || !name)
        return false;
    CursorCache& cache = cursorCache();
    Cursor cursor = None;
    const auto found = cache.named.find(name);
    if (found != cache.named.end()) {
        cursor = found->second;
    } else {
        cursor = XcursorLibraryLoadCursor(display, name);
        if (cursor == None)
            cursor = XCreateFontCursor(display, coreCursorShape(name));
        // The name lets other clients (and tests, through XFixes) tell the
        // cursor apart whichever way it was made.
        XFixesSetCursorName(display, cursor, name);
        cache.named.emplace(name, cursor);
    }
    cache.shown = cursor;
    defineOnEveryWindow(display, cursor);
    return true;
}

void X11Cursors::defineOnNewWindow(unsigned long window)
{
    Display* display = cursorDisplay();
    if (!display || window == 0)
        return;
    const CursorCache& cache = cursorCache();
    if (cache.shown != None)
        XDefineCursor(display, Window(window), cache.shown);
    if (cache.hidden)
        XFixesHideCursor(display, Window(window));
}

bool X11Cursors::showBitmap(const uint8* resource)
{
    Display* display = cursorDisplay();
    if (!display || !resource)
        return false;
    CursorCache& cache = cursorCache();
    XcursorImage* image = XcursorImageCreate(16, 16);
    if (!image)
        return false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image->pixels[y * 16 + x] = resourcePixel(resource, x, y);
    const int hotV = int(int16(uint16(resource[64] << 8 | resource[65])));
    const int hotH = int(int16(uint16(resource[66] << 8 | resource[67])));
    image->xhot = XcursorDim(hotH < 0 ? 0 : hotH > 15 ? 15 : hotH);
    image->yhot = XcursorDim(hotV < 0 ? 0 : hotV > 15 ? 15 : hotV);
    const Cursor cursor = XcursorImageLoadCursor(display, image);
    XcursorImageDestroy(image);
    if (cursor == None)
        return false;
    XFixesSetCursorName(display, cursor, "tonewright-record");
    if (cache.bitmap != None)
        XFreeCursor(display, cache.bitmap);
    cache.bitmap = cursor;
    cache.shown = cursor;
    defineOnEveryWindow(display, cursor);
    return true;
}

bool X11Cursors::setVisible(bool visible)
{
    Display* display = cursorDisplay();
    if (!display)
        return false;
    CursorCache& cache = cursorCache();
    if (visible == !cache.hidden)
        return true;
    cache.hidden = !visible;
    for (WindowRef window : windowsFrontToBack()) {
        const unsigned long id = X11Windowing::windowId(window);
        if (id == 0)
            continue;
        if (visible)
            XFixesShowCursor(display, Window(id));
        else
            XFixesHideCursor(display, Window(id));
    }
    XFlush(display);
    return true;
}

bool X11Cursors::warp(ShortPoint global)
{
    Display* display = cursorDisplay();
    if (!display)
        return false;
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, global.h, global.v);
    XFlush(display);
    return true;
}

bool X11Cursors::keyModifiers(uint32& modifiers)
{
    unsigned int state = 0;
    if (!pointerState(state))
        return false;
    modifiers = x11keys::macModifiers(state, x11keys::ModifierMasks{});
    return true;
}

bool X11Cursors::heldButtons(uint16& buttons)
{
    unsigned int state = 0;
    if (!pointerState(state))
        return false;
    // X numbers the middle button 2 and the right one 3.
    buttons =
        uint16(((state & Button1Mask) ? 1 : 0) | ((state & Button3Mask) ? 2 : 0) | ((state & Button2Mask) ? 4 : 0));
    return true;
}

bool X11Cursors::resetScreenSaver()
{
    Display* display = cursorDisplay();
    if (!display)
        return false;
    XResetScreenSaver(display);
    XFlush(display);
    return true;
}

}  // namespace tw::platform
