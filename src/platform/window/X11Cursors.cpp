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

// Bits of a cursor resource come most significant first; X bitmaps take the
// least significant bit as the leftmost pixel.
unsigned char mirroredByte(uint8 byte)
{
    unsigned char mirrored = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (byte & (1u << bit))
            mirrored = static_cast<unsigned char>(mirrored | (0x80u >> bit));
    return mirrored;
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
    unsigned char data[32];
    unsigned char mask[32];
    for (int i = 0; i < 32; ++i) {
        data[i] = mirroredByte(resource[i]);
        mask[i] = mirroredByte(resource[32 + i]);
    }
    const int hotV = int(int16(uint16(resource[64] << 8 | resource[65])));
    const int hotH = int(int16(uint16(resource[66] << 8 | resource[67])));
    const Window root = DefaultRootWindow(display);
    const Pixmap source = XCreateBitmapFromData(display, root, reinterpret_cast<const char*>(data), 16, 16);
    const Pixmap shape = XCreateBitmapFromData(display, root, reinterpret_cast<const char*>(mask), 16, 16);
    XColor black{};
    XColor white{};
    white.red = white.green = white.blue = 0xFFFF;
    const Cursor cursor = XCreatePixmapCursor(display, source, shape, &black, &white,
                                              unsigned(hotH < 0 || hotH > 15 ? 0 : hotH),
                                              unsigned(hotV < 0 || hotV > 15 ? 0 : hotV));
    XFreePixmap(display, source);
    XFreePixmap(display, shape);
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
    Display* display = cursorDisplay();
    if (!display)
        return false;
    Window root = None;
    Window child = None;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int state = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &state))
        return false;
    modifiers = x11keys::macModifiers(state, x11keys::ModifierMasks{});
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
