// The controls on an Xvfb server of the test's own, driven through XTest as
// a user drives them: typing into an edit field, a dead key composing é (Mac
// Roman 0x8E in the field), characters the framework's encoding cannot hold
// refused, a paste of UTF-8 text another X client owns, a pop-up closed by a
// click outside every window of the program and holding the pointer again
// after a menu, an option menu's list staying open after a click and
// picking on a drag's release, a palette staying up after a click and
// taking the next click for itself, the set-up dialog's controls as the
// server shows them, and the text editor typing, copying to and pasting
// from other clients. Without Xvfb the tests skip.
#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frame/UMenu.h"
#include "gui/WindowTestSupport.h"
#include "gui/controls/SetupDialogControls.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/UPopupWindow.h"
#include "gui/controls/UPopupWindowControl.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UTextEditorBuffer.h"
#include "gui/controls/UTextEditorView.h"
#include "gui/controls/USubRectView.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UIntValue.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindowEventHandler.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/EditField.h"
#include "platform/window/MultiLineEditField.h"
#include "platform/window/NativeWindows.h"
#include "platform/window/WindowPort.h"

// The shared fixture brings in Xlib's headers: after ours.
#include "gui/X11TestSupport.h"
#include "WaitFor.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace tp = tw::platform;
using namespace controltest;

namespace {

// Another X client that owns CLIPBOARD with UTF-8 text and answers requests
// for it (and for its targets) from a thread of its own until it ends.
class ClipboardOwner
{
public:
    ClipboardOwner(const std::string& displayName, std::string utf8) : text(std::move(utf8))
    {
        display = XOpenDisplay(displayName.c_str());
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        clipboard = XInternAtom(display, "CLIPBOARD", False);
        targets = XInternAtom(display, "TARGETS", False);
        utf8String = XInternAtom(display, "UTF8_STRING", False);
        XSetSelectionOwner(display, clipboard, window, CurrentTime);
        XSync(display, False);
        owns = XGetSelectionOwner(display, clipboard) == window;
        server = std::thread([this] { serve(); });
    }
    ~ClipboardOwner()
    {
        stop = true;
        if (server.joinable())
            server.join();
        if (display != nullptr)
            XCloseDisplay(display);
    }
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    bool owns = false;

private:
    void serve()
    {
        while (!stop)
        {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            ::poll(&fd, 1, 10);
            while (XPending(display) > 0)
            {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == SelectionRequest)
                    answer(event.xselectionrequest);
            }
        }
    }
    void answer(const XSelectionRequestEvent& request)
    {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = None;
        const Atom property = request.property != None ? request.property : request.target;
        if (request.target == targets)
        {
            const Atom offered[] = {targets, utf8String};
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 2);
            reply.xselection.property = property;
        }
        else if (request.target == utf8String)
        {
            XChangeProperty(display, request.requestor, property, utf8String, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
            reply.xselection.property = property;
        }
        XSendEvent(display, request.requestor, False, 0, &reply);
        XFlush(display);
    }

    std::string text;
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0;
    Atom targets = 0;
    Atom utf8String = 0;
    std::atomic<bool> stop{false};
    std::thread server;
};

// How many shown windows directly below the root the program places itself
// (override-redirect: pop-ups, open menus).
int placedWindows(Display* client)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(client, DefaultRootWindow(client), &root, &parent, &children, &count))
        return 0;
    int placed = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(client, children[i], &attributes) && attributes.override_redirect &&
            attributes.map_state == IsViewable)
            ++placed;
    }
    if (children != nullptr)
        XFree(children);
    return placed;
}

// The screenshot of a window on the display as 0xRRGGBB values.
std::vector<uint32> serverPixels(Display* client, Window id, int32 width, int32 height)
{
    XImage* shot = XGetImage(client, id, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (shot == nullptr)
        return {};
    std::vector<uint32> pixels(size_t(width) * size_t(height));
    for (int32 y = 0; y < height; ++y)
        for (int32 x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = uint32(XGetPixel(shot, x, y) & 0xFFFFFFu);
    XDestroyImage(shot);
    return pixels;
}

}  // namespace

// The framework's application objects over the X11 backend, with text
// measured by the fixed-metric engine.
class X11Controls : public tw::test::XvfbApplicationSuite
{
protected:
    X11Controls() : XvfbApplicationSuite(tp::TextEngineKind::FixedMetric) {}

    void TearDown() override
    {
        if (controller != nullptr)
        {
            dialog.detach();
            for (UWindow* window : windows)
                window->close();
            windows.clear();
        }
        XvfbApplicationSuite::TearDown();
    }

    // A shown document window with its handlers, holding the keyboard focus.
    DocWindow* makeWindow(const URect& frame)
    {
        auto* window = new DocWindow(frame, 0x10, "controls");
        desktop->getPlane(UDesktop::kDocumentPlane)->addSubView(window);
        UWindowEventHandler::installWindowHandler(window);
        window->show();
        windows.push_back(window);
        runLoop();
        XSetInputFocus(client, tp::X11Windowing::windowId(window->getWindowRef()), RevertToParent, CurrentTime);
        XSync(client, False);
        runLoop();
        return window;
    }

    void key(KeySym symbol, bool down)
    {
        XTestFakeKeyEvent(client, XKeysymToKeycode(client, symbol), down ? True : False, CurrentTime);
    }
    // Each key pressed and released in turn, with `modifier` held (NoSymbol:
    // none), then what the display sent handled.
    void typeKeys(const std::vector<KeySym>& symbols, KeySym modifier = NoSymbol)
    {
        if (modifier != NoSymbol)
            key(modifier, true);
        for (const KeySym symbol : symbols)
        {
            key(symbol, true);
            key(symbol, false);
        }
        if (modifier != NoSymbol)
            key(modifier, false);
        runLoop();
    }

    // Puts keysyms on keycodes no key of the server's map uses, as a layout
    // with them would; answers false when there are too few.
    bool mapSpareKeys(const std::vector<KeySym>& symbols)
    {
        int low = 0;
        int high = 0;
        XDisplayKeycodes(client, &low, &high);
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(client, KeyCode(low), high - low + 1, &perCode);
        if (map == nullptr)
            return false;
        size_t next = 0;
        for (int code = high; code >= low && next < symbols.size(); --code)
        {
            bool unused = true;
            for (int i = 0; i < perCode; ++i)
                unused = unused && map[(code - low) * perCode + i] == NoSymbol;
            if (!unused)
                continue;
            KeySym both[2] = {symbols[next], symbols[next]};
            XChangeKeyboardMapping(client, code, 2, both, 1);
            ++next;
        }
        XFree(map);
        XSync(client, False);
        runLoop();  // the backend hears the new map
        return next == symbols.size();
    }

    // An edit control over a string value in `window`, with the focus and
    // its field open.
    UTextEdit* openEdit(UWindow* window, const char* text)
    {
        auto* value = new UStringValue(text);
        auto* edit = new UTextEdit(URect(10, 10, 250, 30), UTextDisplay::kSizeDisplay, value, nullptr, -1);
        value->release();
        window->addSubView(edit);
        controller->setFocusView(edit);
        return edit;
    }
    static std::string fieldText(UTextEdit* edit) { return edit->getCell().getField()->getFrameworkText(); }

    int popupCount() { return desktop->getPopupPlane()->countSubViews(); }

    SetupDialogControls dialog;  // built by the test that shows it
    std::vector<UWindow*> windows;
};

TEST_F(X11Controls, TypedKeysAndADeadKeyReachTheEditFieldAndForeignCharactersAreRefused)
{
    DocWindow* window = makeWindow(URect(100, 100, 400, 200));
    UTextEdit* edit = openEdit(window, "");
    ASSERT_TRUE(edit->getCell().isOpen());
    ASSERT_TRUE(mapSpareKeys({XK_dead_acute, XK_Cyrillic_a, XK_Greek_alpha}))
        << "the server's map has no spare keycodes";

    typeKeys({XK_c, XK_a, XK_f});
    EXPECT_EQ(fieldText(edit), "caf");
    typeKeys({XK_E}, XK_Shift_L);
    EXPECT_EQ(fieldText(edit), "cafE");
    typeKeys({XK_BackSpace});
    EXPECT_EQ(fieldText(edit), "caf");

    // Key by key: what the field holds after each sequence.
    const struct
    {
        std::vector<KeySym> keys;
        const char* text;
        const char* why;
    } cases[] = {
        {{XK_dead_acute, XK_e}, "caf\x8E", "the dead key composes é, Mac Roman 0x8E"},
        {{XK_dead_acute, XK_n}, "caf\x8E", "ń has no Mac Roman form: refused"},
        {{XK_Cyrillic_a}, "caf\x8E", "a key whose character has no Mac Roman form: refused"},
        {{XK_Greek_alpha}, "caf\x8E", "the same for another script"},
        {{XK_s}, "caf\x8Es", "plain keys go on after refused ones"},
    };
    for (const auto& c : cases)
    {
        typeKeys(c.keys);
        EXPECT_EQ(fieldText(edit), c.text) << c.why;
    }
}

TEST_F(X11Controls, APasteTakesTheUtf8TextAnotherClientOwns)
{
    DocWindow* window = makeWindow(URect(100, 100, 400, 200));
    UTextEdit* edit = openEdit(window, "");
    ASSERT_TRUE(edit->getCell().isOpen());
    ClipboardOwner other(server->displayName(), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC" "5");
    ASSERT_TRUE(other.owns);
    typeKeys({XK_v}, XK_Control_L);  // Command-V
    EXPECT_EQ(fieldText(edit), "Gr\x9F\xA7" "e \xDB" "5") << "ü, ß and € in Mac Roman";
}

TEST_F(X11Controls, AClickOutsideEveryWindowOfTheProgramClosesAPopup)
{
    makeWindow(URect(100, 100, 300, 250));
    UPopupWindow::showMessage("Saved", 0);
    runLoop();
    ASSERT_EQ(popupCount(), 1);
    // Someone holds the pointer: the pop-up, for its outside clicks.
    EXPECT_EQ(XGrabPointer(client, DefaultRootWindow(client), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              AlreadyGrabbed);

    // A click on the desktop, far from both windows.
    XTestFakeMotionEvent(client, -1, 1200, 1000, CurrentTime);
    XTestFakeButtonEvent(client, 1, True, CurrentTime);
    XTestFakeButtonEvent(client, 1, False, CurrentTime);
    runLoop();
    EXPECT_EQ(popupCount(), 0) << "the click reached the pop-up's outside-click path";
    runLoop();
    EXPECT_EQ(XGrabPointer(client, DefaultRootWindow(client), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              GrabSuccess)
        << "the grab ended with the pop-up";
    XUngrabPointer(client, CurrentTime);
    XSync(client, False);

    // Hidden, a pop-up lets go; shown again, it takes the pointer again.
    UPopupWindow* message = UPopupWindow::showMessage("Stored", 0);
    runLoop();
    message->hide();
    runLoop();
    EXPECT_EQ(XGrabPointer(client, DefaultRootWindow(client), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              GrabSuccess);
    XUngrabPointer(client, CurrentTime);
    XSync(client, False);
    message->show();
    runLoop();
    EXPECT_EQ(XGrabPointer(client, DefaultRootWindow(client), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              AlreadyGrabbed);
    message->close();
    runLoop();
}

TEST_F(X11Controls, AMenuOverAPopupTakesThePointerAndGivesItBack)
{
    makeWindow(URect(100, 100, 300, 250));
    UPopupWindow* message = UPopupWindow::showMessage("Saved", 0);
    runLoop();
    // The user closes the menu with Escape once it shows.
    std::atomic<bool> shown{false};
    std::thread user([&] {
        Display* own = XOpenDisplay(server->displayName().c_str());
        if (own == nullptr)
            return;
        // The menu shows as a second window of ours the program places itself.
        shown = tw::test::waitUntil([&] { return placedWindows(own) >= 2; });
        XTestFakeKeyEvent(own, XKeysymToKeycode(own, XK_Escape), True, CurrentTime);
        XTestFakeKeyEvent(own, XKeysymToKeycode(own, XK_Escape), False, CurrentTime);
        XSync(own, False);
        XCloseDisplay(own);
    });
    UMenu menu("Pop");
    menu.appendItem("One", 1, nullptr, nullptr, 0);
    menu.appendItem("Two", 2, nullptr, nullptr, 0);
    const int32 chosen = menu.popup(UPoint(600, 400), -1, nullptr, UMenu::kNoPreselect);
    user.join();
    EXPECT_TRUE(shown) << "the menu opened";
    EXPECT_EQ(chosen, -1);
    runLoop();
    ASSERT_EQ(popupCount(), 1);
    EXPECT_EQ(XGrabPointer(client, DefaultRootWindow(client), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              AlreadyGrabbed)
        << "the pop-up holds the pointer again";
    message->close();
    runLoop();
}

// An option menu that pops up a list: a click on it opens the list and
// leaves it open until a row is clicked; a press dragged onto a row and
// released there picks it in one gesture.
TEST_F(X11Controls, AListPopUpStaysOpenAfterAClickAndPicksOnADragsRelease)
{
    DocWindow* window = makeWindow(URect(100, 100, 400, 400));
    auto* value = new UIntValue(0, 9);
    auto* control = new UOptionMenu(URect(20, 20, 140, 40), UOptionMenu::kPopupSelect, value, "", 0);
    value->release();
    window->addSubView(control);
    runLoop();
    UPoint on(60, 10);
    control->localToGlobal(on);
    UPoint below(0, control->getHeight());
    control->localToGlobal(below);
    const int32 rowHeight = UScheme::getScheme()->getMetric(UScheme::kListRowHeight);
    // The middle of a row of the list, which opens below the control.
    const auto rowPoint = [&](int32 row) { return UPoint(below.h + 30, below.v + row * rowHeight + rowHeight / 2); };

    struct Gesture
    {
        const char* what;
        bool click;
        int32 row;
    };
    for (const Gesture& gesture : {Gesture{"a click, then a click on a row", true, 2},
                                   Gesture{"a press dragged onto a row and released", false, 3}})
    {
        SCOPED_TRACE(gesture.what);
        std::atomic<bool> shown{false};
        std::atomic<bool> closed{false};
        std::thread user([&] {
            Display* own = XOpenDisplay(server->displayName().c_str());
            if (own == nullptr)
                return;
            const auto move = [&](const UPoint& to) { XTestFakeMotionEvent(own, -1, to.h, to.v, CurrentTime); };
            move(on);
            XTestFakeButtonEvent(own, 1, True, CurrentTime);
            if (gesture.click)
                XTestFakeButtonEvent(own, 1, False, CurrentTime);
            XSync(own, False);
            shown = tw::test::waitUntil([&] { return placedWindows(own) >= 1; });
            move(rowPoint(gesture.row));
            if (gesture.click)
                XTestFakeButtonEvent(own, 1, True, CurrentTime);
            XTestFakeButtonEvent(own, 1, False, CurrentTime);
            XSync(own, False);
            // A list left open ends with Escape, so that the test goes on.
            closed = tw::test::waitUntil([&] { return placedWindows(own) == 0; });
            if (!closed)
            {
                XTestFakeKeyEvent(own, XKeysymToKeycode(own, XK_Escape), True, CurrentTime);
                XTestFakeKeyEvent(own, XKeysymToKeycode(own, XK_Escape), False, CurrentTime);
                XSync(own, False);
            }
            XCloseDisplay(own);
        });
        const auto end = std::chrono::steady_clock::now() + tw::test::kNoProgress;
        while (value->getValue() != gesture.row && std::chrono::steady_clock::now() < end && !closed)
            glue->runEventLoopPass();
        user.join();
        runLoop();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(closed) << "the list stayed open";
        EXPECT_EQ(value->getValue(), gesture.row);
    }
}

namespace {

// A palette of 4 x 3 cells of 20 x 16 that paints nothing.
class BlankPalette : public USubRectView
{
public:
    BlankPalette() : USubRectView(4, 12, 20, 16, 0) {}
    CmObject* clone() const override { return nullptr; }
    void drawSubRect(int16, bool) override {}
};

// A view that counts the presses that reach it.
class PressCounter : public UView
{
public:
    explicit PressCounter(const URect& frame) : UView(frame) {}
    CmObject* clone() const override { return nullptr; }
    bool onMouseDown(const UPoint&) override
    {
        ++presses;
        return true;
    }
    int presses = 0;
};

}  // namespace

// A palette popped up by a click stays up after the click's release; the
// next press picks the cell under it, and that click goes no further than
// the palette: the view below it hears nothing of it.
TEST_F(X11Controls, APaletteOpenedByAClickStaysUpAndTheNextClickPicksACell)
{
    DocWindow* window = makeWindow(URect(100, 100, 400, 400));
    auto* below = new PressCounter(URect(20, 40, 140, 120));
    window->addSubView(below);
    auto* value = new UIntValue(0, 11);
    auto* control = new UPopupWindowControl(URect(20, 20, 140, 40), "", new BlankPalette, value);
    value->release();
    window->addSubView(control);
    runLoop();
    UPoint on(60, 8);
    control->localToGlobal(on);
    // Cell 5, the second of the second row, in the palette below the control.
    UPoint cell5(30, UPopupWindowControl::kPopupOffset + 24);
    control->localToGlobal(cell5);

    std::atomic<bool> shown{false};
    std::atomic<bool> closed{false};
    std::atomic<bool> done{false};
    std::thread user([&] {
        Display* own = XOpenDisplay(server->displayName().c_str());
        if (own == nullptr)
        {
            done = true;
            return;
        }
        const auto clickAt = [&](const UPoint& at) {
            XTestFakeMotionEvent(own, -1, at.h, at.v, CurrentTime);
            XTestFakeButtonEvent(own, 1, True, CurrentTime);
            XTestFakeButtonEvent(own, 1, False, CurrentTime);
            XSync(own, False);
        };
        clickAt(on);
        shown = tw::test::waitUntil([&] { return placedWindows(own) >= 1; });
        clickAt(cell5);
        closed = tw::test::waitUntil([&] { return placedWindows(own) == 0; });
        if (!closed)
        {
            // A palette that missed the quick click ends on a held press,
            // so that the test goes on.
            XTestFakeButtonEvent(own, 1, True, CurrentTime);
            XSync(own, False);
            tw::test::waitUntil([&] { return placedWindows(own) == 0; });
            XTestFakeButtonEvent(own, 1, False, CurrentTime);
            XSync(own, False);
        }
        XCloseDisplay(own);
        done = true;
    });
    const auto end = std::chrono::steady_clock::now() + 3 * tw::test::kNoProgress;
    while (!done && std::chrono::steady_clock::now() < end)
        glue->runEventLoopPass();
    user.join();
    runLoop();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(closed);
    EXPECT_EQ(value->getValue(), 5);
    EXPECT_EQ(below->presses, 0) << "the click on the palette went through it";
}

TEST_F(X11Controls, TheSetupDialogsControlsShowOnTheDisplayAsTheyAreDrawn)
{
    DocWindow* window = makeWindow(URect(100, 100, 460, 400));
    dialog.build(window);
    window->invalidate(URect(0, 0, window->getWidth(), window->getHeight()));
    runLoop();
    const Window id = tp::X11Windowing::windowId(window->getWindowRef());
    std::vector<uint8> drawn;
    int32 width = 0;
    int32 height = 0;
    ASSERT_TRUE(tp::copyWindowPixels(window->getWindowRef(), drawn, width, height));
    ASSERT_EQ(width, 360);
    ASSERT_EQ(height, 300);
    const std::vector<uint32> shown = serverPixels(client, id, width, height);
    ASSERT_EQ(shown.size(), size_t(width) * size_t(height));

    std::vector<uint8> shot(shown.size() * 4);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        shot[i * 4] = 255;
        shot[i * 4 + 1] = uint8(shown[i] >> 16);
        shot[i * 4 + 2] = uint8(shown[i] >> 8);
        shot[i * 4 + 3] = uint8(shown[i]);
    }
    const std::filesystem::path folder = TW_DRAW_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(tw::test::writePng(shot, width, height, (folder / "setup-dialog-controls-xvfb.png").string()));

    auto at = [&](int32 h, int32 v) { return shown[size_t(v) * size_t(width) + size_t(h)]; };
    auto drawnAt = [&](int32 h, int32 v) {
        const uint8* p = &drawn[(size_t(v) * size_t(width) + size_t(h)) * 4];
        return (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
    };
    // Chosen pixels of the scheme's light look, on the display and in the
    // window's own pixels alike.
    const struct
    {
        int32 h;
        int32 v;
        uint32 rgb;
        const char* what;
    } points[] = {
        {350, 200, 0xECECEC, "the panel"},
        {100, 11, 0x707070, "the ASIO menu's border"},
        {100, 20, 0xFFFFFF, "the ASIO menu's face"},
        {205, 20, 0x000000, "the ASIO menu's arrow"},
        {10, 78, 0x707070, "the check box's frame"},
        {19, 79, 0xFFFFFF, "the check box's inside, not checked"},
        {80, 150, 0x00FF00, "the tempo box's value bar"},
        {286, 270, 0xE4E4E4, "the Close switch's face"},
        {284, 270, 0x000000, "the Close switch's title"},
    };
    for (const auto& p : points)
    {
        EXPECT_EQ(at(p.h, p.v), p.rgb) << p.what;
        EXPECT_EQ(drawnAt(p.h, p.v), p.rgb) << p.what;
    }
    size_t differing = 0;
    for (int32 v = 0; v < height; ++v)
        for (int32 h = 0; h < width; ++h)
            differing += at(h, v) != drawnAt(h, v) ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "the display shows the window's pixels as drawn";
}

namespace {

// What another X client gets asking CLIPBOARD for UTF-8 text while the
// program's loop serves it; empty when nothing came in two seconds.
std::string readClipboardAsOtherClient(const std::string& displayName, const std::function<void()>& serve)
{
    Display* other = XOpenDisplay(displayName.c_str());
    if (other == nullptr)
        return {};
    const Window window = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(other, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(other, "UTF8_STRING", False);
    const Atom property = XInternAtom(other, "TW_READ", False);
    XConvertSelection(other, clipboard, utf8, property, window, CurrentTime);
    XFlush(other);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + tw::test::kNoProgress;
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < deadline)
    {
        serve();
        while (XPending(other) > 0)
        {
            XEvent event;
            XNextEvent(other, &event);
            if (event.type != SelectionNotify)
                continue;
            answered = true;
            if (event.xselection.property == None)
                break;
            Atom type = 0;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* bytes = nullptr;
            if (XGetWindowProperty(other, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                                   &after, &bytes) == Success &&
                bytes != nullptr)
            {
                text.assign(reinterpret_cast<const char*>(bytes), count);
                XFree(bytes);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    XDestroyWindow(other, window);
    XCloseDisplay(other);
    return text;
}

}  // namespace

// The multi-line text editor: a dead key and Return typed, a copy that
// another client reads as UTF-8 with LF breaks, a paste whose breaks become CR.
TEST_F(X11Controls, TheTextEditorTypesCopiesAndPastesWithOtherClients)
{
    DocWindow* window = makeWindow(URect(100, 100, 400, 300));
    auto* buffer = new UTextEditorBuffer;
    auto* editor = new UTextEditorView(URect(10, 10, 280, 180), buffer, 0);
    window->addSubView(editor);
    controller->setFocusView(editor);
    ASSERT_NE(editor->getField(), nullptr);
    ASSERT_TRUE(mapSpareKeys({XK_dead_acute})) << "the server's map has no spare keycodes";
    const auto text = [&] {
        std::string out;
        editor->getField()->getFrameworkText(out);
        return out;
    };

    typeKeys({XK_dead_acute, XK_e});
    typeKeys({XK_Return, XK_x});
    EXPECT_EQ(text(), "\x8E\rx") << "é composed, Return a CR";

    typeKeys({XK_a}, XK_Control_L);  // Command-A
    typeKeys({XK_c}, XK_Control_L);  // Command-C
    EXPECT_EQ(readClipboardAsOtherClient(server->displayName(), [&] { runLoop(); }), "\xC3\xA9\nx");

    {
        ClipboardOwner other(server->displayName(), "one\ntwo\r\nthree \xE2\x82\xAC");
        ASSERT_TRUE(other.owns);
        typeKeys({XK_v}, XK_Control_L);  // Command-V over the whole text
    }
    EXPECT_EQ(text(), "one\rtwo\rthree \xDB");
    buffer->release();
}
