#pragma once
// The player as a process on an X server of the test's own (Xvfb), driven as
// a user would through XTest: the fixture starts the server (the test skips
// without one), starts the player with DISPLAY naming it and keeps a client
// connection of its own to find the player's windows, click, press keys,
// pick menu items and read pixels.
//
//     TEST_F(X11PlayerSession, ...)
//     {
//         start();
//         const Window editor = waitForWindow("plugin.vst");  // the editor's title
//         // The application menu (the strip's first): About, Preferences...
//         ASSERT_TRUE(pickMenuItem(editor, 0, 1));
//         const Window dialog = waitForWindow("Preferences");
//         ...
//     }
//
// The server has no window manager: a top-level window is a child of the
// root, where the player put it. Every wait polls with a generous limit and
// gives up early when the player has ended. Points given to click and the
// pop-up helpers are the window's own; clickContent and pickFromPopUp count
// from below the menu strip on a window that shows it (the document window).
// The test framework and the fixture come before Xlib: its macros None and
// Bool would otherwise rename their names (they are undefined at the end).
#include "PlayerProcess.h"
#include "WaitFor.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdint>
#include <functional>
#include <set>

#include "../platform/XvfbServer.h"

namespace tw::test {

class X11PlayerSession : public PlayerProcess
{
protected:
    // A window's place on the screen (root coordinates).
    struct Box
    {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // A window's pixels, 0xRRGGBB, row by row.
    struct Image
    {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;

        uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
        bool empty() const { return pixels.empty(); }
        // How many different colours the rectangle holds (a blank area has one).
        size_t colours(int left, int top, int right, int bottom) const
        {
            std::set<uint32_t> seen;
            for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
                for (int x = std::max(0, left); x < std::min(width, right); ++x)
                    seen.insert(at(x, y));
            return seen.size();
        }
        size_t colours() const { return colours(0, 0, width, height); }
        bool operator==(const Image&) const = default;
        // Whether the rectangle holds the same pixels in both.
        bool sameIn(const Image& other, int left, int top, int right, int bottom) const
        {
            if (width != other.width || height != other.height)
                return false;
            for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
                for (int x = std::max(0, left); x < std::min(width, right); ++x)
                    if (at(x, y) != other.at(x, y))
                        return false;
            return true;
        }
        // Written as a binary PPM file (to look at when a test fails).
        void save(const std::filesystem::path& path) const
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << "P6\n" << width << " " << height << "\n255\n";
            for (uint32_t pixel : pixels) {
                const char rgb[3] = {char(pixel >> 16), char(pixel >> 8), char(pixel)};
                out.write(rgb, 3);
            }
        }
    };

    void SetUp() override
    {
        PlayerProcess::SetUp();
        if (HasFatalFailure())
            return;
        if (std::string why = server.start(); !why.empty())
            GTEST_SKIP() << why;
        client = XOpenDisplay(server.displayName().c_str());
        ASSERT_NE(client, nullptr);
        // A window of the player may go between a look and the next request:
        // the error is no reason to end the test program.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(client, &event, &error, &major, &minor))
            GTEST_SKIP() << "the X server has no XTest";
        environmentAdded.push_back("DISPLAY=" + server.displayName());
    }
    void TearDown() override
    {
        PlayerProcess::TearDown();
        if (client)
            XCloseDisplay(client);
        client = nullptr;
        server.stop();
    }

    // ---- waiting -----------------------------------------------------------------------------

    // Polls the condition until it holds, the limit passes or the player ended.
    bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = tw::test::kNoProgress)
    {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() > giveUp || !running())
                return condition();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // ---- windows -----------------------------------------------------------------------------

    // The window's child windows, bottom to top (none when it is gone).
    std::vector<Window> childrenOf(Window window)
    {
        std::vector<Window> found;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(client, window, &root, &parent, &children, &count) && children)
            found.assign(children, children + count);
        if (children)
            XFree(children);
        return found;
    }
    // The shown top-level windows, bottom to top.
    std::vector<Window> topLevelWindows()
    {
        std::vector<Window> shown;
        for (Window child : childrenOf(DefaultRootWindow(client))) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(client, child, &attributes) && attributes.map_state == IsViewable)
                shown.push_back(child);
        }
        return shown;
    }
    // The window's title (_NET_WM_NAME, else WM_NAME), "" for none.
    std::string windowTitle(Window window)
    {
        const Atom name = XInternAtom(client, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(client, "UTF8_STRING", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(client, window, name, 0, 1024, False, utf8, &type, &format, &items, &after, &data) ==
                Success &&
            data) {
            title.assign(reinterpret_cast<const char*>(data), items);
            XFree(data);
            return title;
        }
        char* old = nullptr;
        if (XFetchName(client, window, &old) && old) {
            title = old;
            XFree(old);
        }
        return title;
    }
    // The shown top-level window of that title, 0 when none comes in time.
    Window waitForWindow(const std::string& title, std::chrono::milliseconds limit = tw::test::kNoProgress)
    {
        Window found = 0;
        waitUntil([&] { return (found = shownWindow(title)) != 0; }, limit);
        return found;
    }
    Window shownWindow(const std::string& title)
    {
        for (Window window : topLevelWindows())
            if (windowTitle(window) == title)
                return window;
        return 0;
    }
    // Waits until the window is no longer shown.
    bool waitForWindowGone(Window window, std::chrono::milliseconds limit = tw::test::kNoProgress)
    {
        return waitUntil(
            [&] {
                const std::vector<Window> shown = topLevelWindows();
                return std::find(shown.begin(), shown.end(), window) == shown.end();
            },
            limit);
    }
    // A shown top-level window that is not among those given (a menu, a
    // dialog, an alert that just opened), 0 when none comes in time.
    Window waitForNewWindow(const std::vector<Window>& before,
                            std::chrono::milliseconds limit = tw::test::kNoProgress)
    {
        Window found = 0;
        waitUntil(
            [&] {
                for (Window window : topLevelWindows())
                    if (std::find(before.begin(), before.end(), window) == before.end())
                        return (found = window) != 0;
                return false;
            },
            limit);
        return found;
    }
    // The first shown top-level window with a menu strip (the player's
    // editor window), 0 when none comes in time.
    Window waitForStripWindow(std::chrono::milliseconds limit = tw::test::kNoProgress)
    {
        Window found = 0;
        waitUntil(
            [&] {
                for (Window window : topLevelWindows())
                    if (menuStripHeight(window) > 0)
                        return (found = window) != 0;
                return false;
            },
            limit);
        return found;
    }
    Box geometry(Window window)
    {
        XWindowAttributes attributes{};
        Box box;
        if (!XGetWindowAttributes(client, window, &attributes))
            return box;
        Window unused = 0;
        XTranslateCoordinates(client, window, DefaultRootWindow(client), 0, 0, &box.x, &box.y, &unused);
        box.width = attributes.width;
        box.height = attributes.height;
        return box;
    }
    // The height of the menu strip at the window's top (0 without one): the
    // content sits in a child window below it.
    int menuStripHeight(Window window)
    {
        int strip = 0;
        for (Window child : childrenOf(window)) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(client, child, &attributes) && attributes.x == 0 && attributes.y > 0 &&
                attributes.width == geometry(window).width)
                strip = attributes.y;
        }
        return strip;
    }

    // ---- input -------------------------------------------------------------------------------

    // Moves the pointer to a point of the window (its own coordinates).
    void moveTo(Window window, int x, int y)
    {
        const Box box = geometry(window);
        XTestFakeMotionEvent(client, DefaultScreen(client), box.x + x, box.y + y, CurrentTime);
        XSync(client, False);
    }
    void click(Window window, int x, int y, unsigned button = 1)
    {
        moveTo(window, x, y);
        XTestFakeButtonEvent(client, button, True, CurrentTime);
        XTestFakeButtonEvent(client, button, False, CurrentTime);
        XSync(client, False);
    }
    // A click at a point of the window's content: below its menu strip,
    // when the strip is shown on it (the document window shows it).
    void clickContent(Window window, int x, int y, unsigned button = 1)
    {
        click(window, x, y + menuStripHeight(window), button);
    }
    void pressButton(unsigned button = 1)
    {
        XTestFakeButtonEvent(client, button, True, CurrentTime);
        XSync(client, False);
    }
    void releaseButton(unsigned button = 1)
    {
        XTestFakeButtonEvent(client, button, False, CurrentTime);
        XSync(client, False);
    }
    // One key (a keysym such as XK_Return, XK_F1, XK_a) with modifiers
    // (ShiftMask, ControlMask, Mod1Mask) held.
    void pressKey(KeySym symbol, unsigned modifiers = 0)
    {
        const std::pair<unsigned, KeySym> held[] = {
            {ShiftMask, XK_Shift_L}, {ControlMask, XK_Control_L}, {Mod1Mask, XK_Alt_L}};
        for (const auto& [mask, key] : held)
            if (modifiers & mask)
                XTestFakeKeyEvent(client, XKeysymToKeycode(client, key), True, CurrentTime);
        const KeyCode code = XKeysymToKeycode(client, symbol);
        XTestFakeKeyEvent(client, code, True, CurrentTime);
        XTestFakeKeyEvent(client, code, False, CurrentTime);
        for (const auto& [mask, key] : held)
            if (modifiers & mask)
                XTestFakeKeyEvent(client, XKeysymToKeycode(client, key), False, CurrentTime);
        XSync(client, False);
    }
    // Types the text: printable characters as UTF-8 (each on the key that
    // holds it, with Shift where it is the key's second symbol; a character
    // the server's map lacks needs mapSpareKeys first), '\n' Return, '\t'
    // Tab, and "{name}" the key of that keysym name ("{KP_1}", "{space}"),
    // "{Shift+name}" with Shift held.
    void typeText(const std::string& text)
    {
        for (size_t at = 0; at < text.size();) {
            unsigned modifiers = 0;
            KeySym symbol = NoSymbol;
            if (text[at] == '{' && text.find('}', at) != std::string::npos) {
                std::string name = text.substr(at + 1, text.find('}', at) - at - 1);
                at += name.size() + 2;
                if (name.rfind("Shift+", 0) == 0) {
                    modifiers = ShiftMask;
                    name.erase(0, 6);
                }
                symbol = XStringToKeysym(name.c_str());
            } else {
                const Key key = keyOf(nextCharacter(text, at));
                symbol = key.symbol;
                modifiers = key.modifiers;
            }
            ASSERT_NE(XKeysymToKeycode(client, symbol), 0) << "no key types keysym 0x" << std::hex << symbol;
            pressKey(symbol, modifiers);
        }
    }
    // The key that types a character, and the modifiers it needs.
    struct Key
    {
        KeySym symbol = NoSymbol;
        unsigned modifiers = 0;
    };
    Key keyOf(char32_t c)
    {
        const KeySym symbol = c == '\n' ? XK_Return : c == '\t' ? XK_Tab : keysymOf(c);
        const KeyCode code = XKeysymToKeycode(client, symbol);
        const bool shifted = code != 0 && XkbKeycodeToKeysym(client, code, 0, 0) != symbol &&
                             XkbKeycodeToKeysym(client, code, 0, 1) == symbol;
        return {symbol, shifted ? unsigned(ShiftMask) : 0u};
    }
    // The keysym of a character: Latin-1 its own, the rest Unicode's.
    static KeySym keysymOf(char32_t c) { return c < 0x100 ? KeySym(c) : KeySym(0x01000000 | c); }
    // The character of UTF-8 text at a place, which moves past it.
    static char32_t nextCharacter(const std::string& text, size_t& at)
    {
        const auto byte = [&](size_t i) { return char32_t(static_cast<unsigned char>(text[i])); };
        const char32_t lead = byte(at);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (size_t i = 1; i < length && at + i < text.size(); ++i)
            c = (c << 6) | (byte(at + i) & 0x3F);
        at += length;
        return c;
    }
    // Puts the characters on key codes that no key of the server's map
    // uses, as a layout that has them would (before the player starts, so
    // that it reads the map with them).
    void mapSpareKeys(const std::string& characters)
    {
        int low = 0, high = 0, perCode = 0;
        XDisplayKeycodes(client, &low, &high);
        KeySym* map = XGetKeyboardMapping(client, KeyCode(low), high - low + 1, &perCode);
        ASSERT_NE(map, nullptr);
        int code = high;
        for (size_t at = 0; at < characters.size();) {
            const KeySym symbol = keysymOf(nextCharacter(characters, at));
            KeySym both[2] = {symbol, symbol};
            const auto unused = [&](int c) {
                for (int i = 0; i < perCode; ++i)
                    if (map[(c - low) * perCode + i] != NoSymbol)
                        return false;
                return true;
            };
            while (code >= low && !unused(code))
                --code;
            ASSERT_GE(code, low) << "the server's map has too few spare key codes";
            XChangeKeyboardMapping(client, code--, 2, both, 1);
        }
        XFree(map);
        XSync(client, False);
    }
    // Locks Num Lock on or off, as its key does, without a key event.
    void setNumLock(bool on)
    {
        const unsigned mask = XkbKeysymToModifiers(client, XK_Num_Lock);
        ASSERT_NE(mask, 0u) << "no modifier is Num Lock";
        XkbLockModifiers(client, XkbUseCoreKbd, mask, on ? mask : 0);
        XSync(client, False);
    }

    // ---- menus -------------------------------------------------------------------------------

    // Picks an item of the window's menu strip: the strip's menu at
    // titleIndex (0 is the first title), the item at itemIndex counted over
    // the items that can be chosen (separators and disabled items skipped).
    // False when the menu did not open or did not follow the keys.
    bool pickMenuItem(Window window, int titleIndex, int itemIndex)
    {
        const int strip = menuStripHeight(window);
        if (strip <= 0)
            return false;
        const std::vector<Window> before = topLevelWindows();
        click(window, 8, strip / 2);
        Window menu = waitForNewWindow(before, tw::test::kNoProgress);
        if (!menu)
            return false;
        for (int i = 0; i < titleIndex; ++i) {
            const std::vector<Window> shown = topLevelWindows();
            std::vector<Window> others;
            for (Window w : shown)
                if (w != menu)
                    others.push_back(w);
            if (!keyUntil(XK_Right, [&] { return !shownIn(menu) && (menu = waitForNewWindow(others, {})) != 0; }))
                return false;
        }
        return chooseInMenu(menu, itemIndex);
    }
    // Chooses in an open menu (a strip's menu or a pop-up) the item at
    // itemIndex over the items that can be chosen, by the arrow keys and
    // Return; each key is followed until the menu shows it.
    bool chooseInMenu(Window menu, int itemIndex)
    {
        for (int i = 0; i <= itemIndex; ++i) {
            const Image was = grab(menu);
            if (!keyUntil(XK_Down, [&] { return grab(menu) != was; }))
                return false;
        }
        return keyUntil(XK_Return, [&] { return !shownIn(menu); });
    }
    // Chooses a row of the pop-up menu that a press at the point of the
    // window's content opens (an option menu): pressed there, released over the row
    // (rows is how many the menu has, all of one height). False when no
    // menu opened or it stayed open.
    bool pickFromPopUp(Window window, int x, int y, int row, int rows)
    {
        const std::vector<Window> before = topLevelWindows();
        moveTo(window, x, y + menuStripHeight(window));
        pressButton();
        const Window menu = waitForNewWindow(before, tw::test::kNoProgress);
        if (!menu || rows <= 0) {
            releaseButton();
            return false;
        }
        const Box box = geometry(menu);
        const int height = (box.height - 2) / rows;
        moveTo(menu, box.width / 2, 1 + height * row + height / 2);
        releaseButton();
        return waitUntil([&] { return !shownIn(menu); }, tw::test::kNoProgress);
    }

    // Chooses a row of an open menu of rows of one height (no separators)
    // by a click on it: rows is how many the menu has. False when the
    // menu stays open.
    bool clickMenuRow(Window menu, int row, int rows)
    {
        const Box box = geometry(menu);
        if (rows <= 0 || box.height <= 2)
            return false;
        const int frame = 1;
        const int height = (box.height - 2 * frame) / rows;
        click(menu, box.width / 2, frame + height * row + height / 2);
        return waitUntil([&] { return !shownIn(menu); }, tw::test::kNoProgress);
    }

    // Presses the key until the condition holds (a key that reached a
    // window before the menu took the keyboard is pressed again).
    bool keyUntil(KeySym key, const std::function<bool()>& condition, unsigned modifiers = 0)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            pressKey(key, modifiers);
            if (waitUntil(condition, std::chrono::seconds(attempt < 4 ? 3 : 15)))
                return true;
        }
        return false;
    }
    bool shownIn(Window window)
    {
        const std::vector<Window> shown = topLevelWindows();
        return std::find(shown.begin(), shown.end(), window) != shown.end();
    }

    // ---- pixels ------------------------------------------------------------------------------

    // The window's pixels as the screen shows them (empty when it is gone),
    // or those of a part of it (the root window's: a part of the screen).
    Image grab(Window window) { return grab(window, {0, 0, -1, -1}); }
    Image grab(Window window, Box part)
    {
        Image image;
        XWindowAttributes attributes{};
        XSync(client, False);
        if (!XGetWindowAttributes(client, window, &attributes) || attributes.map_state != IsViewable)
            return image;
        if (part.width < 0 || part.height < 0)
            part = {0, 0, attributes.width, attributes.height};
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XImage* pixels = XGetImage(client, window, part.x, part.y, unsigned(part.width), unsigned(part.height),
                                   AllPlanes, ZPixmap);
        XSync(client, False);
        XSetErrorHandler(previous);
        if (!pixels)
            return image;
        image.width = part.width;
        image.height = part.height;
        image.pixels.resize(size_t(image.width) * size_t(image.height));
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.pixels[size_t(y) * size_t(image.width) + size_t(x)] = uint32_t(XGetPixel(pixels, x, y)) & 0xFFFFFF;
        XDestroyImage(pixels);
        return image;
    }
    // Waits until the window's pixels hold more than one colour in the
    // rectangle (something is drawn there).
    bool waitForDrawn(Window window, std::chrono::milliseconds limit = tw::test::kNoProgress)
    {
        return waitUntil([&] { return grab(window).colours() > 1; }, limit);
    }

    XvfbServer server;
    Display* client = nullptr;
};

}  // namespace tw::test

#undef None
#undef Bool
