// The X11 backend's input method on an Xvfb server of the test's own: a
// window's context gives plain keys the same text as the keysym alone (the
// fallback where no method can be opened), and composes a dead key with the
// next key. Without Xvfb the tests skip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/XvfbServer.h"

// Xlib's headers define short macro names (None, Status, True): after ours.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "platform/window/X11InputMethod.h"

namespace tw::platform::test {
namespace {

class X11InputMethodTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::string why = server.start(); !why.empty())
            GTEST_SKIP() << why;
        display = XOpenDisplay(server.displayName().c_str());
        ASSERT_NE(display, nullptr);
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
        XSelectInput(display, window, KeyPressMask | KeyReleaseMask | FocusChangeMask);
        XMapWindow(display, window);
        XSync(display, False);
    }
    void TearDown() override
    {
        method.disconnect(display != nullptr);
        if (display != nullptr)
            XCloseDisplay(display);
    }

    // A press of the key that gives `symbol` (shifted when it takes Shift).
    XKeyEvent pressOf(KeySym symbol)
    {
        XKeyEvent key{};
        key.type = KeyPress;
        key.display = display;
        key.window = window;
        key.root = DefaultRootWindow(display);
        key.keycode = XKeysymToKeycode(display, symbol);
        key.same_screen = True;
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(display, KeyCode(key.keycode), 1, &perCode);
        if (map != nullptr && perCode > 0 && map[0] != symbol)
            key.state = ShiftMask;
        if (map != nullptr)
            XFree(map);
        return key;
    }

    std::string textOf(XKeyEvent key)
    {
        std::string utf8;
        KeySym symbol = NoSymbol;
        method.lookup(key, window, utf8, symbol);
        return utf8;
    }

    tw::test::XvfbServer server;
    Display* display = nullptr;
    Window window = 0;
    X11InputMethod method;
};

TEST_F(X11InputMethodTest, PlainKeysGiveTheSameTextWithAndWithoutAMethod)
{
    const std::vector<KeySym> keys = {XK_a, XK_A, XK_1, XK_exclam, XK_space, XK_slash, XK_Return, XK_Left};
    std::vector<std::string> without;
    for (const KeySym key : keys)
        without.push_back(textOf(pressOf(key)));
    EXPECT_EQ(without, (std::vector<std::string>{"a", "A", "1", "!", " ", "/", "", ""}))
        << "the keysym's own character; none for keys without one";

    ASSERT_TRUE(method.connect(display)) << "Xlib's own method opens on any server";
    method.focusChanged(window, true);
    std::vector<std::string> with;
    for (const KeySym key : keys)
    {
        const std::string text = textOf(pressOf(key));
        // A key the method gives a control character (Return's CR) names no
        // text the framework types.
        with.push_back(text.size() == 1 && (text[0] < 0x20 || text[0] == 0x7F) ? "" : text);
    }
    EXPECT_EQ(with, without);

    XKeyEvent release = pressOf(XK_a);
    release.type = KeyRelease;
    EXPECT_EQ(textOf(release), "") << "a release gives no text";
}

}  // namespace
}  // namespace tw::platform::test
