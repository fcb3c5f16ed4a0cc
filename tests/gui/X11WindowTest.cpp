// The X11 window backend under an Xvfb server of the test's own: keysyms and
// modifier state in the Mac vocabulary, window records mirrored onto server
// windows (classes, titles, mapping, bounds both ways, close requests),
// screens, input through XTest reaching the controller as key codes (none
// typed before the window that would take it showed), a
// window's screenshot against the headless rendering of the same tree,
// foreign child windows as views, waking the wait from another thread, a
// lost connection, presenting only changed areas through shared memory or
// the socket, the hints that tie a dialog to the window it opens above, the
// keyboard handed back when it goes, moves a window manager carries out
// late, and under a window manager (openbox) the title bars on the screen,
// an alert above the other windows and a window shown before the backend
// heard of another one's frame in its place. Without Xvfb (or openbox) those
// tests skip.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "EventGlueTestSupport.h"
#include "FillViewTestSupport.h"
#include "RunningApplicationTestSupport.h"
#include "gui/bitmaps/UFontTable.h"
#include "gui/graphics/ATSUITextLayout.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UWindowEventHandler.h"
#include "io/FNApplicationProcess.h"
#include "platform/system/ProcessLaunch.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/ImageCodecs.h"
#include "platform/draw/TextEngine.h"
#include "platform/window/InputState.h"
#include "platform/window/NativeViews.h"
#include "platform/window/UserAttention.h"
#include "platform/window/WindowInternals.h"
#include "platform/window/WindowPort.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Keys.h"
#include "platform/window/X11Windowing.h"
#include "tools/gui-demo/ElementView.h"

// Xlib's headers define short macro names (None, Status, True): after ours.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "X11TestSupport.h"
#include "WaitFor.h"
#include "platform/WindowManagerProcess.h"

namespace tp = tw::platform;
namespace keys = tw::platform::x11keys;

namespace {

// --- Keys without a display ---

TEST(X11Keys, KeysymsBecomeTheMacKeyCodesOfTheUsLayout)
{
    const struct
    {
        unsigned long keysym;
        uint32 macKey;
    } cases[] = {
        {XK_a, 0},         {XK_A, 0},         {XK_s, 1},          {XK_z, 6},          {XK_q, 12},
        {XK_1, 18},        {XK_exclam, 18},   {XK_0, 29},         {XK_minus, 27},     {XK_bracketright, 30},
        {XK_Return, 36},   {XK_Tab, 48},      {XK_space, 49},     {XK_grave, 50},     {XK_BackSpace, 51},
        {XK_Escape, 53},   {XK_Delete, 117},  {XK_Home, 115},     {XK_End, 119},      {XK_Prior, 116},
        {XK_Next, 121},    {XK_Left, 123},    {XK_Right, 124},    {XK_Down, 125},     {XK_Up, 126},
        {XK_F1, 122},      {XK_F2, 120},      {XK_F12, 111},      {XK_F13, 105},      {XK_KP_0, 82},
        {XK_KP_1, 83},     {XK_KP_End, 83},   {XK_KP_9, 92},      {XK_KP_Enter, 76},  {XK_KP_Decimal, 65},
        {XK_KP_Add, 69},   {XK_Num_Lock, 71}, {XK_Shift_L, 56},   {XK_Control_L, 55}, {XK_Alt_L, 58},
        {XK_Super_L, 59},  {XK_Help, 114},    {XK_Insert, 114},   {XK_eacute, keys::kUnknownMacKey},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys::macKeyCode(c.keysym), c.macKey) << "keysym 0x" << std::hex << c.keysym;
}

TEST(X11Keys, ControlIsCommandAltIsOptionSuperIsControl)
{
    const keys::ModifierMasks masks;
    EXPECT_EQ(keys::macModifiers(0, masks), 0u);
    EXPECT_EQ(keys::macModifiers(ShiftMask, masks), tp::shiftKey);
    EXPECT_EQ(keys::macModifiers(LockMask, masks), tp::alphaLock);
    EXPECT_EQ(keys::macModifiers(ControlMask, masks), tp::cmdKey);
    EXPECT_EQ(keys::macModifiers(Mod1Mask, masks), tp::optionKey);
    EXPECT_EQ(keys::macModifiers(Mod4Mask, masks), tp::controlKey);
    EXPECT_EQ(keys::macModifiers(ShiftMask | ControlMask | Mod1Mask | Mod4Mask | Mod2Mask, masks),
              tp::shiftKey | tp::cmdKey | tp::optionKey | tp::controlKey)
        << "num lock (Mod2) is no Mac modifier";
    // Another binding of Alt and Super follows the server's modifier map.
    const keys::ModifierMasks other{Mod3Mask, Mod5Mask};
    EXPECT_EQ(keys::macModifiers(Mod3Mask | Mod5Mask, other), tp::optionKey | tp::controlKey);
    EXPECT_EQ(keys::modifierMaskOfKey(XK_Control_R, masks), unsigned(ControlMask));
    EXPECT_EQ(keys::modifierMaskOfKey(XK_Super_L, other), unsigned(Mod5Mask));
    EXPECT_EQ(keys::modifierMaskOfKey(XK_a, masks), 0u);
}

TEST(X11Keys, CharactersAreMacRoman)
{
    EXPECT_EQ(keys::macCharCode(XK_a, 0, 0), 'a');
    EXPECT_EQ(keys::macCharCode(XK_A, 0, tp::shiftKey), 'A');
    EXPECT_EQ(keys::macCharCode(XK_a, 0, tp::controlKey), '\x01') << "Mac control makes the control character";
    EXPECT_EQ(keys::macCharCode(XK_eacute, keys::kUnknownMacKey, 0), '\x8E') << "é in Mac Roman";
    EXPECT_EQ(keys::macCharCode(XK_EuroSign, keys::kUnknownMacKey, 0), '\xDB');
    EXPECT_EQ(keys::macCharCode(XK_Return, 36, 0), '\r');
    EXPECT_EQ(keys::macCharCode(XK_Left, 123, 0), '\x1C');
    EXPECT_EQ(keys::macCharCode(XK_KP_7, 89, 0), '7');
    for (const unsigned long moving : {XK_KP_End, XK_KP_Left, XK_KP_Begin, XK_KP_Insert, XK_KP_Delete})
        EXPECT_EQ(keys::macCharCode(moving, keys::macKeyCode(moving), 0), 0)
            << "keysym 0x" << std::hex << moving << ": the keypad without Num Lock types nothing";
    EXPECT_EQ(keys::macCharCode(0x1000416, keys::kUnknownMacKey, 0), 0) << "Cyrillic has no Mac Roman form";
}

// --- A display of the test's own ---

// One Xvfb for a suite: the backend connects to it, and so does a client of
// the test's own that looks at what the server has.
class X11ClientSuite : public tw::test::XvfbClientSuite
{
protected:
    // The other client's requests are handled and their results are events.
    void settle()
    {
        XSync(client, False);
        tp::X11Windowing::sync();
    }
    Display* backendDisplay() const { return static_cast<Display*>(tp::X11Windowing::display()); }

    // The next queued event of one type within a second of real time.
    static tp::EventRef nextEvent(tp::EventClass eventClass, tp::EventKind kind)
    {
        const tp::EventTypeSpec type[] = {{eventClass, kind}};
        tp::EventRef event = nullptr;
        tp::receiveNextEvent(type, 1.0, tp::EventPull::Remove, &event);
        return event;
    }

    std::string stringProperty(Window window, const char* name)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::string value;
        if (XGetWindowProperty(client, window, XInternAtom(client, name, False), 0, 1024, False, AnyPropertyType,
                               &type, &format, &count, &after, &data) == Success &&
            data != nullptr)
        {
            if (format == 8)
                value.assign(reinterpret_cast<char*>(data), count);
            else if (format == 32 && count > 0)
            {
                char* atomName = XGetAtomName(client, Atom(reinterpret_cast<long*>(data)[0]));
                value = atomName ? atomName : "";
                XFree(atomName);
            }
        }
        if (data != nullptr)
            XFree(data);
        return value;
    }
    // The 32-bit values of a property (none without it).
    std::vector<long> longsProperty(Window window, const char* name)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<long> values;
        if (XGetWindowProperty(client, window, XInternAtom(client, name, False), 0, 1024, False, AnyPropertyType,
                               &type, &format, &count, &after, &data) == Success &&
            data != nullptr && format == 32)
            values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
        if (data != nullptr)
            XFree(data);
        return values;
    }
    bool hasState(Window window, const char* state)
    {
        const std::vector<long> states = longsProperty(window, "_NET_WM_STATE");
        return std::find(states.begin(), states.end(), long(XInternAtom(client, state, False))) != states.end();
    }
    Window transientFor(Window window)
    {
        Window owner = 0;
        return XGetTransientForHint(client, window, &owner) ? owner : 0;
    }
    // Whether the backend posted a move or resize as the user's (handled as
    // the loop handles it); the notices of the program's own bounds post none.
    bool handledUserBounds()
    {
        const tp::EventTypeSpec types[] = {{tp::kEventClassWindow, tp::kEventWindowClickDragRgn},
                                           {tp::kEventClassWindow, tp::kEventWindowClickResizeRgn}};
        tp::EventRef posted = nullptr;
        tp::receiveNextEvent(types, 0.2, tp::EventPull::Remove, &posted);
        if (posted == nullptr)
            return false;
        tp::sendEventToEventTarget(posted, tp::getEventDispatcherTarget());
        posted->release();
        settle();
        return true;
    }
    Window inputFocus()
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(client, &focus, &revert);
        return focus;
    }

    // The moves and resizes the program asked of the window manager (the
    // test's client, which redirects the root's children) since the last
    // call, once the server has them.
    std::vector<XConfigureRequestEvent> configureRequests()
    {
        XSync(client, False);
        std::vector<XConfigureRequestEvent> requests;
        while (XPending(client) > 0)
        {
            XEvent event;
            XNextEvent(client, &event);
            if (event.type == ConfigureRequest)
                requests.push_back(event.xconfigurerequest);
        }
        return requests;
    }
    // Carries one of them out, as a window manager that grants it.
    void carryOut(const XConfigureRequestEvent& request)
    {
        XWindowChanges changes{};
        changes.x = request.x;
        changes.y = request.y;
        changes.width = request.width;
        changes.height = request.height;
        changes.border_width = request.border_width;
        changes.sibling = request.above;
        changes.stack_mode = request.detail;
        XConfigureWindow(client, request.window, unsigned(request.value_mask), &changes);
    }

    // Waits until the server gives the window the keyboard.
    bool focusReaches(Window id)
    {
        return tw::test::waitUntil([&] {
            settle();
            return inputFocus() == id;
        });
    }
};

using X11Backend = X11ClientSuite;

tp::WindowRef makeWindow(tp::WindowClass windowClass, const tp::ShortRect& bounds, const char* title = "")
{
    tp::WindowRef window = nullptr;
    tp::createNewWindow(windowClass, windowClass == tp::kDocumentWindowClass ? tp::kWindowResizableAttribute : 0,
                        bounds, &window);
    if (window != nullptr)
    {
        tp::installStandardEventHandler(tp::getWindowEventTarget(window));
        tp::setWindowTitle(window, title);
    }
    return window;
}

TEST_F(X11Backend, ScreensComeFromTheServerWithoutAMenuBar)
{
    ASSERT_EQ(tp::getDisplayCount(), 1u);
    tp::IntRect bounds;
    ASSERT_TRUE(tp::getDisplayBounds(0, bounds));
    EXPECT_EQ(bounds, (tp::IntRect{0, 0, 1280, 1024}));
    EXPECT_EQ(tp::getMenuBarHeight(), 0);
    // A work area published by a desktop leaves its panels out.
    const long area[4] = {0, 30, 1280, 960};
    XChangeProperty(client, DefaultRootWindow(client), XInternAtom(client, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(area), 4);
    settle();
    tp::IntRect usable;
    ASSERT_TRUE(tp::getDisplayUsableBounds(0, usable));
    EXPECT_EQ(usable, (tp::IntRect{0, 30, 1280, 990}));
    XDeleteProperty(client, DefaultRootWindow(client), XInternAtom(client, "_NET_WORKAREA", False));
    settle();
}

TEST_F(X11Backend, WindowClassesBecomeServerWindowsOfTheirKind)
{
    const struct
    {
        tp::WindowClass windowClass;
        const char* type;
        bool overrideRedirect;
    } cases[] = {
        {tp::kDocumentWindowClass, "_NET_WM_WINDOW_TYPE_NORMAL", false},
        {tp::kUtilityWindowClass, "_NET_WM_WINDOW_TYPE_UTILITY", false},
        {tp::kFloatingWindowClass, "_NET_WM_WINDOW_TYPE_UTILITY", false},
        {tp::kMovableModalWindowClass, "_NET_WM_WINDOW_TYPE_DIALOG", false},
        {tp::kHelpWindowClass, "_NET_WM_WINDOW_TYPE_TOOLTIP", true},
        {tp::kPlainWindowClass, "_NET_WM_WINDOW_TYPE_NORMAL", true},
    };
    for (const auto& c : cases)
    {
        tp::WindowRef window = makeWindow(c.windowClass, {100, 120, 200, 320}, "Mix \xC3\xA9t\xC3\xA9");
        ASSERT_NE(window, nullptr);
        const Window id = tp::X11Windowing::windowId(window);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(tp::getNativeWindowHandle(window), uint64(id));
        tp::showWindow(window);
        settle();
        XWindowAttributes attributes{};
        ASSERT_TRUE(XGetWindowAttributes(client, id, &attributes));
        EXPECT_EQ(attributes.map_state, IsViewable) << c.type;
        EXPECT_EQ(attributes.override_redirect != 0, c.overrideRedirect) << c.type;
        EXPECT_EQ(attributes.x, 120);
        EXPECT_EQ(attributes.y, 100);
        EXPECT_EQ(attributes.width, 200);
        EXPECT_EQ(attributes.height, 100);
        EXPECT_EQ(stringProperty(id, "_NET_WM_WINDOW_TYPE"), c.type);
        EXPECT_EQ(stringProperty(id, "_NET_WM_NAME"), "Mix \xC3\xA9t\xC3\xA9") << "titles travel in UTF-8";
        tp::hideWindow(window);
        settle();
        ASSERT_TRUE(XGetWindowAttributes(client, id, &attributes));
        EXPECT_EQ(attributes.map_state, IsUnmapped);
        tp::disposeWindow(window);
        settle();
        EXPECT_FALSE(XGetWindowAttributes(client, id, &attributes)) << "the server window is gone";
    }
    tp::X11Windowing::takeProtocolError();  // the probe of the destroyed window
}

TEST_F(X11Backend, BoundsTravelBothWaysAndCloseRequestsBecomeCloseEvents)
{
    tp::WindowRef window = makeWindow(tp::kDocumentWindowClass, {100, 100, 300, 400});
    tp::showWindow(window);
    settle();
    const Window id = tp::X11Windowing::windowId(window);

    // The program moves it: the server follows.
    tp::setWindowBounds(window, tp::kWindowContentRgn, {150, 200, 350, 500});
    settle();
    XWindowAttributes attributes{};
    XGetWindowAttributes(client, id, &attributes);
    EXPECT_EQ(attributes.x, 200);
    EXPECT_EQ(attributes.width, 300);

    // Another client (a window manager) resizes it: the record follows
    // through the click event the standard handler applies.
    XMoveResizeWindow(client, id, 220, 160, 260, 180);
    settle();
    tp::EventRef resize = nextEvent(tp::kEventClassWindow, tp::kEventWindowClickResizeRgn);
    ASSERT_NE(resize, nullptr);
    tp::sendEventToEventTarget(resize, tp::getEventDispatcherTarget());
    resize->release();
    tp::ShortRect bounds;
    tp::getWindowBounds(window, tp::kWindowContentRgn, bounds);
    EXPECT_EQ(bounds, (tp::ShortRect{160, 220, 340, 480}));

    // The close button of a window manager.
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = id;
    message.xclient.message_type = XInternAtom(client, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = long(XInternAtom(client, "WM_DELETE_WINDOW", False));
    XSendEvent(client, id, False, NoEventMask, &message);
    settle();
    tp::EventRef close = nextEvent(tp::kEventClassWindow, tp::kEventWindowClickCloseRgn);
    ASSERT_NE(close, nullptr);
    tp::WindowRef target = nullptr;
    close->get(tp::kEventParamDirectObject, tp::typeWindowRef, target);
    EXPECT_EQ(target, window);
    close->release();
}

// The program resizes a shown window twice before the server's notices
// come back: the notice of the first size is old news, not the user's
// resize, and the window keeps the second.
TEST_F(X11Backend, TwoQuickResizesEndAtTheSecond)
{
    tp::WindowRef window = makeWindow(tp::kDocumentWindowClass, {100, 100, 300, 400});
    tp::showWindow(window);
    settle();
    const Window id = tp::X11Windowing::windowId(window);
    tp::setWindowBounds(window, tp::kWindowContentRgn, {100, 100, 250, 350});
    tp::setWindowBounds(window, tp::kWindowContentRgn, {100, 100, 320, 460});
    settle();
    EXPECT_FALSE(handledUserBounds()) << "the server's notice of the first size was taken for the user's";
    tp::ShortRect bounds;
    tp::getWindowBounds(window, tp::kWindowContentRgn, bounds);
    EXPECT_EQ(bounds, (tp::ShortRect{100, 100, 320, 460}));
    XWindowAttributes attributes{};
    XGetWindowAttributes(client, id, &attributes);
    EXPECT_EQ(attributes.width, 360);
    EXPECT_EQ(attributes.height, 220);
}

// The keyboard is asked for one window, and the program makes another
// window active before the server has answered (a window shown, then an
// alert over it): the answer is old news. The window now active stays in
// front, in the program and on the server, and gets the keyboard once mapped.
TEST_F(X11Backend, TheFocusOfAWindowNoLongerActiveDoesNotBringItBack)
{
    tp::WindowRef first = makeWindow(tp::kDocumentWindowClass, {100, 100, 300, 400}, "first");
    tp::WindowRef second = makeWindow(tp::kDocumentWindowClass, {120, 120, 280, 380}, "second");
    tp::showWindow(first);
    tp::selectWindow(first);
    settle();
    const Window firstId = tp::X11Windowing::windowId(first);
    const Window secondId = tp::X11Windowing::windowId(second);
    // The keyboard goes elsewhere; the first window is made active again,
    // which asks the server for the keyboard.
    XSetInputFocus(client, DefaultRootWindow(client), RevertToParent, CurrentTime);
    settle();
    tp::selectWindow(second);
    tp::selectWindow(first);
    // Before the server has answered: the second window shown over it.
    tp::showWindow(second);
    tp::selectWindow(second);
    settle();
    settle();
    EXPECT_TRUE(tp::isWindowActive(second));
    EXPECT_FALSE(tp::isWindowActive(first));
    EXPECT_EQ(tp::frontWindow(), second);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(client, &focus, &revert);
    EXPECT_EQ(focus, secondId);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(client, DefaultRootWindow(client), &root, &parent, &children, &count));
    const std::vector<Window> stack(children, children + count);  // bottom to top
    if (children != nullptr)
        XFree(children);
    const auto firstAt = std::find(stack.begin(), stack.end(), firstId);
    const auto secondAt = std::find(stack.begin(), stack.end(), secondId);
    ASSERT_NE(firstAt, stack.end());
    ASSERT_NE(secondAt, stack.end());
    EXPECT_GT(secondAt - stack.begin(), firstAt - stack.begin()) << "the first window is stacked over the active one";
    tp::disposeWindow(second);
    tp::disposeWindow(first);
    settle();
}

// A window that opens over another names the window it belongs to (the
// front shown window behind it), its type and its modal state, and carries
// the time of the user's input that opened it: a window manager keeps it
// above its owner and lets it take the focus from there.
TEST_F(X11Backend, AWindowOpenedOverAnotherNamesItsOwnerItsKindAndTheUsersTime)
{
    tp::WindowRef document = makeWindow(tp::kDocumentWindowClass, {100, 100, 300, 400}, "document");
    tp::showWindow(document);
    tp::selectWindow(document);
    settle();
    const Window documentId = tp::X11Windowing::windowId(document);
    // The user's key press, at a server time of the test's choosing.
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.window = documentId;
    key.xkey.root = DefaultRootWindow(client);
    key.xkey.time = 424242;
    key.xkey.keycode = XKeysymToKeycode(client, XK_a);
    key.xkey.same_screen = True;
    XSendEvent(client, documentId, False, KeyPressMask, &key);
    settle();
    tp::flushEventsFromQueue([](tp::EventRef) { return true; });

    const struct
    {
        const char* what;
        tp::WindowClass windowClass;
        bool runModally;  // a frameless dialog: app-modal, in the modal group
        const char* type;
        bool modal;
    } cases[] = {
        {"an alert", tp::kMovableAlertWindowClass, false, "_NET_WM_WINDOW_TYPE_DIALOG", true},
        {"a modal dialog", tp::kMovableModalWindowClass, false, "_NET_WM_WINDOW_TYPE_DIALOG", true},
        {"a frameless modal dialog", tp::kDocumentWindowClass, true, "_NET_WM_WINDOW_TYPE_DIALOG", true},
        {"a panel", tp::kFloatingWindowClass, false, "_NET_WM_WINDOW_TYPE_UTILITY", false},
    };
    for (const auto& c : cases)
    {
        tp::WindowRef window = makeWindow(c.windowClass, {150, 150, 250, 350}, c.what);
        ASSERT_NE(window, nullptr);
        if (c.runModally)
        {
            tp::setWindowModality(window, tp::WindowModality::AppModal, nullptr);
            tp::setWindowGroup(window, tp::getWindowGroupOfClass(tp::kMovableModalWindowClass));
        }
        tp::showWindow(window);
        settle();
        const Window id = tp::X11Windowing::windowId(window);
        EXPECT_EQ(transientFor(id), documentId) << c.what;
        EXPECT_EQ(stringProperty(id, "_NET_WM_WINDOW_TYPE"), c.type) << c.what;
        EXPECT_EQ(hasState(id, "_NET_WM_STATE_MODAL"), c.modal) << c.what;
        EXPECT_EQ(longsProperty(id, "_NET_WM_USER_TIME"), std::vector<long>{424242}) << c.what;
        tp::disposeWindow(window);
        settle();
    }
    EXPECT_EQ(transientFor(documentId), 0u) << "a document window belongs to no other";
    EXPECT_EQ(stringProperty(documentId, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_NORMAL");
    EXPECT_FALSE(hasState(documentId, "_NET_WM_STATE_MODAL"));
    tp::disposeWindow(document);
    settle();
}

// A splash (a frameless dialog the program shows as it starts) is a splash
// to a window manager and asks for no decorations, whatever a manager makes
// of the type; made ordinary again, it is a dialog whose frame is the
// manager's to choose.
TEST_F(X11Backend, ASplashIsOfTheSplashTypeAndAsksForNoDecorations)
{
    tp::WindowRef window = makeWindow(tp::kDocumentWindowClass, {150, 150, 250, 350}, "splash");
    ASSERT_NE(window, nullptr);
    tp::setWindowModality(window, tp::WindowModality::AppModal, nullptr);
    tp::setWindowPurpose(window, tp::WindowPurpose::Splash);
    tp::showWindow(window);
    settle();
    const Window id = tp::X11Windowing::windowId(window);
    EXPECT_EQ(stringProperty(id, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_SPLASH");
    // Flags (the decorations field counts), functions, decorations, input mode, status.
    const std::vector<long> hints = longsProperty(id, "_MOTIF_WM_HINTS");
    ASSERT_EQ(hints.size(), 5u);
    EXPECT_NE(hints[0] & 2, 0) << "the decorations field is not in force";
    EXPECT_EQ(hints[2], 0) << "decorations asked for";

    tp::hideWindow(window);
    tp::setWindowPurpose(window, tp::WindowPurpose::Ordinary);
    tp::showWindow(window);
    settle();
    EXPECT_EQ(stringProperty(id, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_DIALOG");
    EXPECT_TRUE(longsProperty(id, "_MOTIF_WM_HINTS").empty());
    tp::disposeWindow(window);
    settle();
}

// The keyboard goes back to the window a dialog belonged to when the dialog
// goes, hidden or disposed of, rather than to the root with the server.
TEST_F(X11Backend, TheKeyboardGoesBackToTheOwnerWhenADialogGoes)
{
    // Shown and made active: the server gives it the keyboard.
    const auto select = [&](tp::WindowRef window) {
        tp::showWindow(window);
        tp::selectWindow(window);
        return focusReaches(tp::X11Windowing::windowId(window));
    };
    for (const bool disposed : {true, false})
    {
        const char* what = disposed ? "disposed of" : "hidden";
        tp::WindowRef document = makeWindow(tp::kDocumentWindowClass, {100, 100, 300, 400}, "document");
        const Window documentId = tp::X11Windowing::windowId(document);
        ASSERT_TRUE(select(document)) << what;
        tp::WindowRef alert = makeWindow(tp::kMovableAlertWindowClass, {150, 150, 250, 350}, "alert");
        ASSERT_TRUE(select(alert)) << what;
        if (disposed)
            tp::disposeWindow(alert);
        else
            tp::hideWindow(alert);
        EXPECT_TRUE(tw::test::waitUntil([&] {
            settle();
            return inputFocus() == documentId && tp::isWindowActive(document);
        })) << what << ": the focus is on 0x" << std::hex << inputFocus();
        if (!disposed)
            tp::disposeWindow(alert);
        tp::disposeWindow(document);
        settle();
    }
}

// A panel shown over the active document window takes the keyboard and
// keeps it: the program never makes a panel the active window, and the
// document window, active all along, does not take the keyboard back when
// the panel's focus arrives. Once more after an alert over the document
// window went, which made the document window active again.
TEST_F(X11Backend, APanelShownOverTheActiveWindowKeepsTheKeyboard)
{
    tp::WindowRef document = makeWindow(tp::kDocumentWindowClass, {100, 100, 300, 400}, "document");
    const Window documentId = tp::X11Windowing::windowId(document);
    tp::showWindow(document);
    tp::selectWindow(document);
    ASSERT_TRUE(focusReaches(documentId));
    for (const bool afterAlert : {false, true})
    {
        const char* what = afterAlert ? "after an alert" : "at first";
        if (afterAlert)
        {
            tp::WindowRef alert = makeWindow(tp::kMovableAlertWindowClass, {150, 150, 250, 350}, "alert");
            tp::showWindow(alert);
            tp::selectWindow(alert);
            ASSERT_TRUE(focusReaches(tp::X11Windowing::windowId(alert))) << what;
            tp::disposeWindow(alert);
            ASSERT_TRUE(focusReaches(documentId)) << what;
        }
        tp::WindowRef panel = makeWindow(tp::kFloatingWindowClass, {120, 320, 220, 520}, "panel");
        const Window panelId = tp::X11Windowing::windowId(panel);
        tp::showWindow(panel);
        tp::bringToFront(panel);
        ASSERT_TRUE(focusReaches(panelId)) << what << ": the focus is on 0x" << std::hex << inputFocus();
        // The backend has handled the panel's focus and made the requests
        // that follow from it.
        settle();
        settle();
        EXPECT_EQ(inputFocus(), panelId) << what << ": the focus went on to 0x" << std::hex << inputFocus();
        EXPECT_TRUE(tp::isWindowActive(document)) << what;
        tp::disposeWindow(panel);
        EXPECT_TRUE(focusReaches(documentId)) << what << ": the keyboard is not back on the document window";
    }
    tp::disposeWindow(document);
    settle();
}

// A window manager carries out the moves of a window it has not framed yet
// on its own time, after the program asked for several: the server's notices
// of the earlier ones come after the latest request and are old news all the
// same, not the user's moves. (The test's client takes the manager's part.)
TEST_F(X11Backend, MovesAWindowManagerCarriesOutLateEndAtTheLast)
{
    const Window root = DefaultRootWindow(client);
    XSelectInput(client, root, SubstructureRedirectMask);
    XSync(client, False);
    tp::WindowRef window = makeWindow(tp::kMovableModalWindowClass, {150, 150, 300, 450}, "dialog");
    ASSERT_NE(window, nullptr);
    // Made larger, then placed in the middle of the screen, as a dialog is.
    tp::setWindowBounds(window, tp::kWindowContentRgn, {150, 150, 320, 628});
    tp::setWindowBounds(window, tp::kWindowContentRgn, {427, 401, 597, 879});
    tp::X11Windowing::sync();
    XSync(client, False);
    int carried = 0;
    for (const XConfigureRequestEvent& request : configureRequests())
    {
        carryOut(request);
        ++carried;
    }
    XSelectInput(client, root, NoEventMask);
    XSync(client, False);
    ASSERT_GE(carried, 2) << "the moves were not asked of the manager";
    settle();
    EXPECT_FALSE(handledUserBounds()) << "the notice of an earlier move was taken for the user's";
    tp::ShortRect bounds;
    tp::getWindowBounds(window, tp::kWindowContentRgn, bounds);
    EXPECT_EQ(bounds, (tp::ShortRect{427, 401, 597, 879}));
    tp::disposeWindow(window);
    settle();
}

// The program moves a window to the top twice, with the window put back
// lower by its manager in between; the manager keeps each move's title bar
// on the screen and carries out only the first (the second asks for where
// the window then stands). The window's bounds follow it there.
TEST_F(X11Backend, AWindowAskedTwiceToOnePlaceHasItsBoundsWhenItIsToldOnce)
{
    const Window root = DefaultRootWindow(client);
    XSelectInput(client, root, SubstructureRedirectMask);
    XSync(client, False);
    tp::WindowRef window = makeWindow(tp::kDocumentWindowClass, {150, 100, 350, 400}, "moved");
    ASSERT_NE(window, nullptr);
    const Window id = tp::X11Windowing::windowId(window);
    // The manager's title bar: 20 pixels above the window.
    const long extents[] = {0, 0, 20, 0};
    XChangeProperty(client, id, XInternAtom(client, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(extents), 4);
    settle();
    configureRequests();

    // Up to the top: the window is asked to stand 20 pixels lower.
    tp::moveWindow(window, 100, 2, false);
    tp::X11Windowing::sync();
    const std::vector<XConfigureRequestEvent> first = configureRequests();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].y, 20);
    // The manager puts the window back where it stood, which the program
    // hears as the user's move.
    XMoveWindow(client, id, 100, 300);
    EXPECT_TRUE(tw::test::waitUntil([&] {
        settle();
        return handledUserBounds();
    })) << "the window put back was not heard of";
    tp::ShortRect bounds;
    tp::getWindowBounds(window, tp::kWindowContentRgn, bounds);
    ASSERT_EQ(bounds.top, 300);
    // Up again, and the manager carries out the first move only.
    tp::moveWindow(window, 100, 2, false);
    tp::X11Windowing::sync();
    ASSERT_EQ(configureRequests().size(), 1u);
    carryOut(first[0]);
    XSelectInput(client, root, NoEventMask);
    XSync(client, False);
    EXPECT_TRUE(tw::test::waitUntil([&] {
        settle();
        handledUserBounds();
        tp::getWindowBounds(window, tp::kWindowContentRgn, bounds);
        return bounds.top == 20;
    })) << "the window stands at 20, its bounds' top is " << bounds.top;
    EXPECT_EQ(bounds.left, 100);
    EXPECT_EQ(bounds.height(), 200);
    tp::disposeWindow(window);
    settle();
}

TEST_F(X11Backend, ButtonsAndTheWheelArriveAsMouseEvents)
{
    tp::WindowRef window = makeWindow(tp::kDocumentWindowClass, {100, 100, 300, 400});
    tp::showWindow(window);
    settle();
    tp::flushEventQueue();
    XTestFakeMotionEvent(client, 0, 150, 130, CurrentTime);
    XTestFakeButtonEvent(client, 3, True, CurrentTime);
    XTestFakeButtonEvent(client, 3, False, CurrentTime);
    XTestFakeButtonEvent(client, 5, True, CurrentTime);
    XTestFakeButtonEvent(client, 5, False, CurrentTime);
    XTestFakeButtonEvent(client, 6, True, CurrentTime);
    XTestFakeButtonEvent(client, 6, False, CurrentTime);
    settle();

    tp::EventRef down = nextEvent(tp::kEventClassMouse, tp::kEventMouseDown);
    ASSERT_NE(down, nullptr);
    uint16 button = 0;
    tp::FloatPoint where;
    down->get(tp::kEventParamMouseButton, tp::typeMouseButton, button);
    down->get(tp::kEventParamMouseLocation, tp::typeHIPoint, where);
    EXPECT_EQ(button, tp::kEventMouseButtonSecondary) << "X's right button";
    EXPECT_EQ(where, (tp::FloatPoint{150, 130}));
    down->release();
    EXPECT_EQ(tp::getGlobalMouse(), (tp::ShortPoint{130, 150}));

    const struct
    {
        uint16 axis;
        int32 delta;
    } wheels[] = {{tp::kEventMouseWheelAxisY, -1}, {tp::kEventMouseWheelAxisX, 1}};
    for (const auto& expected : wheels)
    {
        tp::EventRef wheel = nextEvent(tp::kEventClassMouse, tp::kEventMouseWheelMoved);
        ASSERT_NE(wheel, nullptr);
        uint16 axis = 9;
        int32 delta = 0;
        wheel->get(tp::kEventParamMouseWheelAxis, tp::typeMouseWheelAxis, axis);
        wheel->get(tp::kEventParamMouseWheelDelta, tp::typeSInt32, delta);
        EXPECT_EQ(axis, expected.axis);
        EXPECT_EQ(delta, expected.delta);
        wheel->release();
    }
}

TEST_F(X11Backend, APostFromAnotherThreadEndsTheWait)
{
    const auto start = std::chrono::steady_clock::now();
    std::thread poster([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        tp::HeadlessWindowing::postApplication(tp::kEventAppActivated);
    });
    tp::EventRef event = nullptr;
    // Only the post ends the wait: its time-out lies beyond any machine's delay.
    EXPECT_EQ(tp::receiveNextEvent({}, 120.0, tp::EventPull::Remove, &event), tp::noErr);
    poster.join();
    ASSERT_NE(event, nullptr);
    event->release();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(120));
}

TEST_F(X11Backend, AForeignWindowInTheContentBecomesAChildViewThatFollowsIt)
{
    tp::WindowRef window = makeWindow(tp::kDocumentWindowClass, {100, 100, 300, 400});
    tp::showWindow(window);
    settle();
    const Window id = tp::X11Windowing::windowId(window);
    tp::NativeView* content = tp::findViewById(tp::getRootView(window), tp::kViewWindowContentId);
    ASSERT_NE(content, nullptr);

    // A plug-in's editor opens its own window inside ours.
    const Window editor = XCreateSimpleWindow(client, id, 10, 20, 100, 50, 0, 0, 0xFF0000);
    XMapWindow(client, editor);
    settle();
    auto foreignChild = [&]() -> tp::NativeView* {
        for (tp::NativeView* view : tp::getSubviews(content))
            if (tp::isForeignView(view) && tp::getForeignHandle(view) == editor)
                return view;
        return nullptr;
    };
    tp::NativeView* view = foreignChild();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(tp::getViewFrame(view), (tp::FloatRect{10, 20, 100, 50}));

    // It grows: the view follows.
    XResizeWindow(client, editor, 150, 80);
    settle();
    EXPECT_EQ(tp::getViewFrame(view), (tp::FloatRect{10, 20, 150, 80}));

    // Our drawing never covers it: the whole port painted blue and presented.
    tp::DrawContext* context = tp::beginWindowContext(window);
    ASSERT_NE(context, nullptr);
    context->setFillColor({0, 0, 1, 1});
    context->fillRect({0, 0, 300, 200});
    tp::endWindowContext(window, context);
    settle();
    XImage* shot = XGetImage(client, id, 50, 50, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(XGetPixel(shot, 0, 0) & 0xFFFFFF, 0xFF0000u);
    XDestroyImage(shot);

    // It vanishes: so does the view, and nothing fails.
    XDestroyWindow(client, editor);
    settle();
    EXPECT_EQ(foreignChild(), nullptr);
    tp::disposeWindow(window);
    settle();
    EXPECT_EQ(tp::X11Windowing::takeProtocolError(), "");
}

// The next client message of a type the client saw on the root (it selects
// SubstructureNotifyMask there); false when none comes.
bool nextClientMessage(Display* client, Atom type, XClientMessageEvent& message)
{
    const auto end = std::chrono::steady_clock::now() + tw::test::kNoProgress;
    while (std::chrono::steady_clock::now() < end)
    {
        while (XPending(client) > 0)
        {
            XEvent event;
            XNextEvent(client, &event);
            if (event.type == ClientMessage && event.xclient.message_type == type)
            {
                message = event.xclient;
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST_F(X11Backend, AttentionMarksTheApplicationsWindows)
{
    tp::WindowRef window = makeWindow(tp::kDocumentWindowClass, {100, 100, 300, 400});
    tp::showWindow(window);
    settle();
    XSelectInput(client, DefaultRootWindow(client), SubstructureNotifyMask);
    XSync(client, False);
    const Window id = tp::X11Windowing::windowId(window);
    const Atom state = XInternAtom(client, "_NET_WM_STATE", False);
    const Atom attention = XInternAtom(client, "_NET_WM_STATE_DEMANDS_ATTENTION", False);
    auto states = [&] {
        std::vector<Atom> atoms;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(client, id, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
                Success &&
            data != nullptr)
            for (unsigned long i = 0; i < count; ++i)
                atoms.push_back(Atom(reinterpret_cast<long*>(data)[i]));
        if (data != nullptr)
            XFree(data);
        return atoms;
    };
    auto marked = [&] {
        const std::vector<Atom> atoms = states();
        return std::find(atoms.begin(), atoms.end(), attention) != atoms.end();
    };

    tp::requestUserAttention(true);
    settle();
    // The request a window manager acts on, and, with none running here,
    // the state on the window itself.
    XClientMessageEvent message{};
    ASSERT_TRUE(nextClientMessage(client, state, message));
    EXPECT_EQ(message.window, id);
    EXPECT_EQ(message.data.l[0], 1);
    EXPECT_EQ(Atom(message.data.l[1]), attention);
    EXPECT_TRUE(marked());
    EXPECT_TRUE(tp::isUserAttentionRequested());

    tp::requestUserAttention(false);
    settle();
    ASSERT_TRUE(nextClientMessage(client, state, message));
    EXPECT_EQ(message.data.l[0], 0);
    EXPECT_FALSE(marked());
    tp::resetUserAttention();
    tp::disposeWindow(window);
}

TEST_F(X11Backend, AKeptProcessWithAWindowIsBroughtToTheFrontInsteadOfLaunched)
{
    FNApplicationProcess process(FNPath("/bin/true", FPath::kFile));
    ASSERT_TRUE(process.launch());
    const int32 id = process.getProcessId();
    // Another program's window with that process id, under one of a program
    // without one.
    const Window root = DefaultRootWindow(client);
    const Window theirs = XCreateSimpleWindow(client, root, 10, 10, 50, 50, 0, 0, 0);
    const long pid = id;
    XChangeProperty(client, theirs, XInternAtom(client, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    const Window above = XCreateSimpleWindow(client, root, 20, 20, 50, 50, 0, 0, 0);
    XMapWindow(client, theirs);
    XMapWindow(client, above);
    XSelectInput(client, root, SubstructureNotifyMask);
    XSync(client, False);
    auto topmost = [&] {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        Window top = 0;
        if (XQueryTree(client, root, &rootReturn, &parent, &children, &count) != 0)
            for (unsigned int i = 0; i < count; ++i)
                if (children[i] == theirs || children[i] == above)
                    top = children[i];
        if (children != nullptr)
            XFree(children);
        return top;
    };
    ASSERT_EQ(topmost(), above);

    tp::clearLaunchRecord();
    EXPECT_TRUE(process.activateOrLaunch());
    XSync(client, False);
    EXPECT_TRUE(tp::getLaunchRecord().empty()) << "brought to the front, not launched again";
    XClientMessageEvent message{};
    ASSERT_TRUE(nextClientMessage(client, XInternAtom(client, "_NET_ACTIVE_WINDOW", False), message));
    EXPECT_EQ(message.window, theirs);
    EXPECT_EQ(topmost(), theirs) << "raised, as no window manager runs here";

    // Without a window of its own the program is launched again.
    XDestroyWindow(client, theirs);
    XDestroyWindow(client, above);
    XSync(client, False);
    EXPECT_EQ(process.bringToFront(), 0);
    EXPECT_EQ(tp::getLaunchRecord().size(), 1u);
}

// --- Under a window manager ---

// The suite's server with openbox on it, which frames each managed window
// with a title bar above the window and says how high it is
// (_NET_FRAME_EXTENTS).
class X11ManagedWindows : public X11ClientSuite
{
protected:
    static void SetUpTestSuite()
    {
        X11ClientSuite::SetUpTestSuite();
        if (!why.empty())
            return;
        char folder[] = "/tmp/tw-window-manager-XXXXXX";
        if (::mkdtemp(folder) == nullptr)
        {
            why = "no folder for the window manager's files";
            return;
        }
        home = folder;
        manager = new tw::test::WindowManagerProcess;
        why = manager->start(server->displayName(), home);
    }
    static void TearDownTestSuite()
    {
        delete manager;
        manager = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
        X11ClientSuite::TearDownTestSuite();
    }

    // The manager's frame around the window (its top-level ancestor), 0
    // while it has none.
    Window frameOf(Window id)
    {
        const Window rootWindow = DefaultRootWindow(client);
        Window top = id;
        for (;;)
        {
            Window rootReturn = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(client, top, &rootReturn, &parent, &children, &count))
                return 0;
            if (children != nullptr)
                XFree(children);
            if (parent == rootWindow || parent == 0)
                return top == id ? 0 : top;
            top = parent;
        }
    }
    // How high the frame reaches above the window (-1 before the manager
    // said so).
    int frameAbove(Window id)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        int above = -1;
        if (XGetWindowProperty(client, id, XInternAtom(client, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                               XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
            data != nullptr && format == 32 && count == 4)
            above = int(reinterpret_cast<const long*>(data)[2]);
        if (data != nullptr)
            XFree(data);
        return above;
    }
    // The window's top on the screen.
    int topOnScreen(Window id)
    {
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(client, id, DefaultRootWindow(client), 0, 0, &x, &y, &child);
        return y;
    }
    // Waits until the manager framed the shown window, its top on the
    // screen is the one expected (given how far the frame reaches above it)
    // and the window's bounds, which follow the server's notices, say so.
    bool waitForTop(tp::WindowRef window, int16 strip, const std::function<int(int)>& expected, int& top, int& above)
    {
        const Window id = tp::X11Windowing::windowId(window);
        return tw::test::waitUntil([&] {
            settle();
            handleQueuedEvents();
            above = frameAbove(id);
            top = topOnScreen(id);
            tp::ShortRect bounds;
            tp::getWindowBounds(window, tp::kWindowContentRgn, bounds);
            lastBoundsTop = bounds.top;
            return frameOf(id) != 0 && above >= 0 && top == expected(above) && bounds.top == top + strip;
        });
    }
    // The window events the backend posted (the server's bounds among them),
    // handled as the loop handles them.
    static void handleQueuedEvents()
    {
        tp::EventRef event = nullptr;
        while (tp::receiveNextEvent({}, 0.0, tp::EventPull::Remove, &event) == tp::noErr && event != nullptr)
        {
            tp::sendEventToEventTarget(event, tp::getEventDispatcherTarget());
            event->release();
            event = nullptr;
        }
    }

    static inline tw::test::WindowManagerProcess* manager = nullptr;
    static inline std::filesystem::path home;
    int lastBoundsTop = 0;
};

// The screen's top is the frame's: a window the program places at the top,
// of any kind the manager frames, shows its title bar below the screen's top
// edge (its content moves down by what it lacks), and the window's bounds
// follow; one placed lower stays exactly where it was put.
TEST_F(X11ManagedWindows, EveryFramedWindowShowsItsTitleBarOnTheScreen)
{
    const struct
    {
        const char* what;
        tp::WindowClass windowClass;
        int16 strip;          // the strip of menu titles above the content
        tp::ShortRect bounds; // the content's
    } cases[] = {
        {"a document window with its strip at the top", tp::kDocumentWindowClass, 22, {22, 40, 222, 440}},
        {"a utility window at the top", tp::kUtilityWindowClass, 0, {4, 60, 204, 360}},
        {"a movable modal dialog at the top", tp::kMovableModalWindowClass, 0, {0, 80, 200, 380}},
        {"a document window lower down", tp::kDocumentWindowClass, 22, {300, 500, 500, 900}},
    };
    for (const auto& c : cases)
    {
        tp::WindowRef window = makeWindow(c.windowClass, c.bounds, c.what);
        ASSERT_NE(window, nullptr);
        if (c.strip > 0)
            tp::setWindowMenuStrip(window, c.strip);
        tp::showWindow(window);
        const int wanted = c.bounds.top - c.strip;
        int top = 0;
        int above = 0;
        EXPECT_TRUE(waitForTop(window, c.strip, [&](int frame) { return std::max(wanted, frame); }, top, above))
            << c.what << ": the window's top is at " << top << ", its frame reaches " << above << " above it";
        tp::ShortRect bounds;
        tp::getWindowBounds(window, tp::kWindowContentRgn, bounds);
        EXPECT_EQ(bounds.top, top + c.strip) << c.what;
        EXPECT_EQ(bounds.left, c.bounds.left) << c.what;
        EXPECT_EQ(bounds.height(), c.bounds.height()) << c.what;
        tp::disposeWindow(window);
        settle();
    }
}

// A shown window the program moves up to the top of the screen keeps its
// title bar on the screen too.
TEST_F(X11ManagedWindows, AWindowMovedToTheTopKeepsItsTitleBarOnTheScreen)
{
    tp::WindowRef window = makeWindow(tp::kUtilityWindowClass, {300, 100, 500, 400}, "moved");
    ASSERT_NE(window, nullptr);
    tp::showWindow(window);
    int top = 0;
    int above = 0;
    ASSERT_TRUE(waitForTop(window, 0, [](int) { return 300; }, top, above)) << "the window's top is at " << top;

    // A notice openbox sent of the window's place before it took the move
    // can still come after it and put the window back: that is no question
    // of the title bar's, and the move is asked for again.
    tp::moveWindow(window, 100, 2, false);
    EXPECT_TRUE(waitForTop(window, 0,
                           [&](int frame) {
                               if (top == 300)
                                   tp::moveWindow(window, 100, 2, false);
                               return std::max(2, frame);
                           },
                           top, above))
        << "the window's top is at " << top << ", its frame reaches " << above << " above it; the bounds' top " << lastBoundsTop;
    tp::ShortRect bounds;
    tp::getWindowBounds(window, tp::kWindowContentRgn, bounds);
    EXPECT_EQ(bounds.left, 100);
    tp::disposeWindow(window);
    settle();
}

// An alert opened over a document window with a panel in front of it
// stands above both with the keyboard, on the manager's stack too, and the
// keyboard goes back when it goes.
TEST_F(X11ManagedWindows, AnAlertOpensAboveTheOtherWindowsWithTheKeyboardAndGivesItBack)
{
    tp::WindowRef document = makeWindow(tp::kDocumentWindowClass, {300, 300, 500, 700}, "document");
    tp::WindowRef panel = makeWindow(tp::kFloatingWindowClass, {120, 40, 400, 300}, "panel");
    tp::WindowRef alert = makeWindow(tp::kMovableAlertWindowClass, {350, 400, 450, 800}, "alert");
    const Window documentId = tp::X11Windowing::windowId(document);
    const Window panelId = tp::X11Windowing::windowId(panel);
    const Window alertId = tp::X11Windowing::windowId(alert);
    const auto topOfStack = [&] {
        const std::vector<long> stack = longsProperty(DefaultRootWindow(client), "_NET_CLIENT_LIST_STACKING");
        return stack.empty() ? Window(0) : Window(stack.back());
    };
    tp::showWindow(document);
    tp::selectWindow(document);
    tp::showWindow(panel);
    ASSERT_TRUE(tw::test::waitUntil([&] {
        settle();
        return frameOf(panelId) != 0 && frameOf(documentId) != 0 && topOfStack() == panelId;
    }));
    XSetInputFocus(client, documentId, RevertToParent, CurrentTime);
    XSync(client, False);

    tp::showWindow(alert);
    tp::selectWindow(alert);
    const bool above = tw::test::waitUntil([&] {
        settle();
        handleQueuedEvents();
        return frameOf(alertId) != 0 && topOfStack() == alertId && inputFocus() == alertId;
    });
    EXPECT_TRUE(above) << "on top of the stack: 0x" << std::hex << topOfStack() << ", the focus on 0x"
                       << inputFocus();
    tp::disposeWindow(alert);
    EXPECT_TRUE(tw::test::waitUntil([&] {
        settle();
        handleQueuedEvents();
        const Window focus = inputFocus();
        return focus == panelId || focus == documentId;
    })) << "the focus is on 0x" << std::hex << inputFocus();
    tp::disposeWindow(panel);
    tp::disposeWindow(document);
    settle();
}

// A window shown after openbox framed another one, before the backend heard
// of the frame (it has not looked at its events since): it stands where it
// belongs, and no request named a window that is no sibling any more.
TEST_F(X11ManagedWindows, AWindowShownBeforeTheBackendHeardOfAFrameStandsInPlaceWithoutAnError)
{
    const struct
    {
        const char* what;
        tp::WindowClass windowClass;
        tp::WindowAttributes attributes;
        // Where it belongs, given the other window's frame.
        std::function<bool(Window shown, Window frame)> inPlace;
    } cases[] = {
        {"a dialog, on top of the manager's stack", tp::kMovableModalWindowClass, 0,
         [&](Window shown, Window) {
             const std::vector<long> stack = longsProperty(DefaultRootWindow(client), "_NET_CLIENT_LIST_STACKING");
             return !stack.empty() && Window(stack.back()) == shown;
         }},
        {"an overlay that lets clicks through, right above the frame", tp::kOverlayWindowClass,
         tp::kWindowIgnoreClicksAttribute | tp::kWindowNoActivatesAttribute | tp::kWindowDoesNotCycleAttribute,
         [&](Window shown, Window frame) { return stackingIndex(shown) == stackingIndex(frame) + 1; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        tp::WindowRef document = makeWindow(tp::kDocumentWindowClass, {300, 300, 500, 700}, "document");
        const Window documentId = tp::X11Windowing::windowId(document);
        tp::showWindow(document);
        // The map goes out; what the server sends back stays unread.
        XFlush(backendDisplay());
        ASSERT_TRUE(tw::test::waitUntil([&] { return frameOf(documentId) != 0; }));

        tp::WindowRef shown = nullptr;
        ASSERT_EQ(tp::createNewWindow(c.windowClass, c.attributes, {320, 320, 420, 600}, &shown), tp::noErr);
        const Window shownId = tp::X11Windowing::windowId(shown);
        tp::showWindow(shown);
        settle();
        EXPECT_EQ(tp::X11Windowing::takeProtocolError(), "");
        EXPECT_TRUE(tw::test::waitUntil([&] {
            settle();
            handleQueuedEvents();
            return c.inPlace(shownId, frameOf(documentId));
        }));
        tp::disposeWindow(shown);
        tp::disposeWindow(document);
        settle();
    }
}

// --- The framework's windows on the display ---

// A document window of the scheme's standard elements, with text, as the
// controller, desktop and event glue of a running application show it.
class Application : public RunningApplication
{
public:
    Application() : RunningApplication(URect(60, 80, 420, 300), "x11", false)
    {
        window->setTitle("x11");
        build();
        window->show();
    }

private:
    // A smaller twin of gui-demo's tree, with its element view.
    void build()
    {
        using Painter = ElementView::Painter;
        auto add = [](UView* parent, const URect& frame, Painter painter) {
            auto* view = new ElementView(frame, nullptr, std::move(painter));
            parent->addSubView(view);
            return view;
        };
        UView* group = add(window, URect(10, 10, 200, 200),
                           [](UScheme& s, UDrawPort& p, const URect& r) { s.drawGroupBox(p, r, "Settings"); });
        add(group, URect(15, 30, 115, 55), [](UScheme& s, UDrawPort& p, const URect& r) { s.drawButton(p, r); });
        add(group, URect(15, 70, 31, 86), [](UScheme& s, UDrawPort& p, const URect& r) {
            s.drawCheckBox(p, r, true, UColor(0, 0, 0), 14);
        });
        add(group, URect(15, 100, 175, 122),
            [](UScheme& s, UDrawPort& p, const URect& r) { s.drawTextFieldFrame(p, r); });
        add(window, URect(210, 20, 350, 40), [](UScheme& s, UDrawPort& p, const URect& r) {
            s.drawValueBar(p, r, 0.6f, "60 %", UBrush(UColor(0x2878DCu)), UFont());
        });
        add(window, URect(210, 60, 350, 200),
            [](UScheme& s, UDrawPort& p, const URect& r) { s.drawTabPane(p, r, true); });
    }
};

using X11Windows = X11ClientSuite;

// The application's window drawn on the headless window system from its
// draw events: `prepare` before the first drawing, `then` (may be empty)
// after it, drawn again from what that invalidated; the pixels as A, R, G, B.
std::vector<uint8> headlessRendering(const std::function<void(Application&)>& prepare,
                                     const std::function<void(Application&)>& then, int32& width, int32& height)
{
    tp::HeadlessWindowing::reset();
    EXPECT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::Headless));
    std::vector<uint8> pixels;
    {
        Application app;
        if (prepare)
            prepare(app);
        app.window->invalidate(URect(0, 0, app.window->getWidth(), app.window->getHeight()));
        tp::renderView(app.window->getRootView());
        if (then)
        {
            then(app);
            tp::renderView(app.window->getRootView());
        }
        EXPECT_TRUE(tp::copyWindowPixels(app.window->getWindowRef(), pixels, width, height));
    }
    tp::HeadlessWindowing::reset();
    EXPECT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::X11));
    return pixels;
}

TEST_F(X11Windows, AWindowOnTheDisplayLooksLikeItsHeadlessRendering)
{
    // Both renderings use the Pango engine; the process's engine comes back after.
    tw::test::TextEngineScope pango{tp::TextEngineKind::Pango};
    // Headless first.
    int32 width = 0;
    int32 height = 0;
    const std::vector<uint8> headless = headlessRendering({}, {}, width, height);
    ASSERT_FALSE(headless.empty());
    ASSERT_TRUE(tp::X11Windowing::isConnected());

    // The same tree on the display: the backend draws and presents it when
    // the loop waits; the server's copy of the window is the screenshot.
    Application app;
    app.runLoop();
    const Window id = tp::X11Windowing::windowId(app.window->getWindowRef());
    ASSERT_NE(id, 0u);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(client, id, &attributes));
    EXPECT_EQ(attributes.map_state, IsViewable);
    ASSERT_EQ(attributes.width, width);
    ASSERT_EQ(attributes.height, height);
    XImage* shot = XGetImage(client, id, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    ASSERT_NE(shot, nullptr);

    // Tolerance: every channel of every pixel within 2 of the headless
    // value (the same Cairo and Pango draw both; the display adds nothing).
    constexpr int kTolerance = 2;
    std::vector<uint8> onScreen(headless.size());
    std::vector<uint8> difference(headless.size());
    int32 worst = 0;
    int64 differing = 0;
    for (int32 y = 0; y < height; ++y)
        for (int32 x = 0; x < width; ++x)
        {
            const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
            const unsigned long pixel = XGetPixel(shot, x, y);
            const uint8 rgb[3] = {uint8(pixel >> 16), uint8(pixel >> 8), uint8(pixel)};
            onScreen[at] = 255;
            difference[at] = 255;
            int32 most = 0;
            for (int c = 0; c < 3; ++c)
            {
                onScreen[at + 1 + size_t(c)] = rgb[c];
                const int32 d = std::abs(int32(rgb[c]) - int32(headless[at + 1 + size_t(c)]));
                difference[at + 1 + size_t(c)] = uint8(std::min(255, d * 32));
                most = std::max(most, d);
            }
            worst = std::max(worst, most);
            differing += most > 0 ? 1 : 0;
        }
    XDestroyImage(shot);
    const std::filesystem::path folder = TW_DRAW_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    // Headless pixels show as they would on the display: over black.
    std::vector<uint8> headlessShown = headless;
    for (size_t i = 0; i < headlessShown.size(); i += 4)
        headlessShown[i] = 255;
    EXPECT_TRUE(tw::test::writePng(headlessShown, width, height, (folder / "x11-window-headless.png").string()));
    EXPECT_TRUE(tw::test::writePng(onScreen, width, height, (folder / "x11-window-xvfb.png").string()));
    EXPECT_TRUE(tw::test::writePng(difference, width, height, (folder / "x11-window-difference.png").string()));
    EXPECT_LE(worst, kTolerance) << differing << " pixels differ";
    // Something was drawn at all: the window is not one colour.
    size_t distinct = 0;
    for (size_t i = 4; i < onScreen.size(); i += 4)
        distinct += std::memcmp(&onScreen[i], &onScreen[0], 4) != 0 ? 1 : 0;
    EXPECT_GT(distinct, onScreen.size() / 40);
}

// The screenshot of a window on the display, as A, R, G, B bytes (alpha 255).
std::vector<uint8> screenshot(Display* client, Window id, int32 width, int32 height)
{
    return tw::test::serverPixels(client, id, width, height);
}

uint32 rgbOf(const std::vector<uint8>& pixels, int32 width, int32 h, int32 v)
{
    const uint8* p = &pixels[(size_t(v) * size_t(width) + size_t(h)) * 4];
    return (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
}

TEST_F(X11Windows, AGrownWindowOnTheDisplayLooksLikeItsHeadlessRendering)
{
    tw::test::TextEngineScope pango{tp::TextEngineKind::Pango};
    constexpr uint32 kPinned = 0xC02020;
    // The tree gets a view pinned to the bottom right corner; the window
    // grows by 100 × 80 pixels after its first drawing and is drawn again
    // from what that invalidated alone.
    auto grow = [](Application& app) {
        auto* pinned = new FillView(URect(300, 203, 350, 217), UColor(kPinned), true);
        pinned->setSizeMode(UView::kAttachRight | UView::kAttachBottom);
        app.window->addSubView(pinned);
        app.window->setSizeLimits(URect(100, 100, 1000, 1000));
    };
    constexpr int32 kWidth = 460;
    constexpr int32 kHeight = 300;
    int32 width = 0;
    int32 height = 0;
    const std::vector<uint8> headless = headlessRendering(
        grow, [](Application& app) { app.window->setSize(UPoint(kWidth, kHeight)); }, width, height);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    ASSERT_TRUE(tp::X11Windowing::isConnected());

    Application app;
    grow(app);
    app.runLoop();
    app.window->setSize(UPoint(kWidth, kHeight));
    app.runLoop();
    const Window id = tp::X11Windowing::windowId(app.window->getWindowRef());
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(client, id, &attributes));
    ASSERT_EQ(attributes.width, kWidth);
    ASSERT_EQ(attributes.height, kHeight);
    const std::vector<uint8> onScreen = screenshot(client, id, kWidth, kHeight);
    ASSERT_FALSE(onScreen.empty());
    const std::filesystem::path folder = TW_DRAW_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(tw::test::writePng(onScreen, kWidth, kHeight, (folder / "x11-grown-window-xvfb.png").string()));

    // Chosen pixels: the margin to the right and below shows the window's
    // background, the pinned view stands in its new place and its old place
    // shows the background again.
    const uint32 background = rgbOf(headless, kWidth, 5, kHeight - 5);
    for (const auto& [h, v] : std::vector<std::pair<int32, int32>>{{440, 20}, {380, 120}, {30, 280}, {455, 295}})
    {
        SCOPED_TRACE(testing::Message() << "margin at " << h << ", " << v);
        EXPECT_EQ(rgbOf(headless, kWidth, h, v), background);
        EXPECT_EQ(rgbOf(onScreen, kWidth, h, v), background);
    }
    EXPECT_EQ(rgbOf(onScreen, kWidth, 420, 290), kPinned);
    EXPECT_EQ(rgbOf(headless, kWidth, 420, 290), kPinned);
    EXPECT_EQ(rgbOf(onScreen, kWidth, 320, 210), background);
    EXPECT_EQ(rgbOf(headless, kWidth, 320, 210), background);
    // And the rest equals the headless rendering (within 2 a channel).
    int32 worst = 0;
    for (size_t i = 0; i < onScreen.size(); i += 4)
        for (size_t c = 1; c < 4; ++c)
            worst = std::max(worst, std::abs(int32(onScreen[i + c]) - int32(headless[i + c])));
    EXPECT_LE(worst, 2);
}

// A window that grew before it was shown, and is drawn before the server
// has mapped it: what it drew first was only the grown margin, yet the
// whole of it reaches the server, not black where it never drew. It is
// drawn early by the loop (the map still on its way), or at once outside
// the loop.
TEST_F(X11Windows, AWindowDrawnBeforeTheServerMapsItShowsWhole)
{
    const struct
    {
        const char* how;
        std::function<void(RunningApplication&)> drawEarly;
    } cases[] = {
        {"by the loop", [](RunningApplication&) { tp::X11Windowing::present(); }},
        {"outside the loop", [](RunningApplication& app) { tp::renderView(app.window->getRootView()); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        RunningApplication app(URect(60, 80, 260, 160), "early", false);
        app.window->setSize(UPoint(236, 130));
        app.window->show();
        c.drawEarly(app);
        app.runLoop();
        const Window id = tp::X11Windowing::windowId(app.window->getWindowRef());
        XWindowAttributes attributes{};
        ASSERT_TRUE(XGetWindowAttributes(client, id, &attributes));
        ASSERT_EQ(attributes.map_state, IsViewable);
        ASSERT_EQ(attributes.width, 236);
        const std::vector<uint8> onScreen = screenshot(client, id, 236, 130);
        ASSERT_FALSE(onScreen.empty());
        const uint32 background = rgbOf(onScreen, 236, 230, 125);  // in the grown margin
        EXPECT_NE(background, 0u);
        for (const auto& [h, v] : std::vector<std::pair<int32, int32>>{{2, 2}, {100, 40}, {199, 79}})
        {
            SCOPED_TRACE(testing::Message() << "at " << h << ", " << v);
            EXPECT_EQ(rgbOf(onScreen, 236, h, v), background);
        }
    }
}

TEST_F(X11Windows, KeysTypedOnTheDisplayReachTheControllerAsKeyCodes)
{
    Application app;
    app.runLoop();
    const Window id = tp::X11Windowing::windowId(app.window->getWindowRef());
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(client, &focus, &revert);
    EXPECT_EQ(focus, id) << "the active window takes the keyboard focus";
    XSetInputFocus(client, id, RevertToParent, CurrentTime);

    const struct
    {
        KeySym modifier;  // NoSymbol: none
        KeySym key;
        char character;
        uint8 virtualKey;
        uint8 modifiers;
    } cases[] = {
        {NoSymbol, XK_a, 'a', 145, 0},
        {XK_Shift_L, XK_a, 'A', 145, UKeyCode::kShift},
        {XK_Control_L, XK_a, 'a', 145, UKeyCode::kCommand},
        {XK_Alt_L, XK_a, 'a', 145, UKeyCode::kOption},
        {XK_Super_L, XK_a, 'a', 145, UKeyCode::kControl},
        {NoSymbol, XK_1, '1', 129, 0},
        {XK_Control_L, XK_comma, ',', 0, UKeyCode::kCommand},
        {NoSymbol, XK_Return, 0, 4, 0},
        {NoSymbol, XK_Escape, 0, 6, 0},
        {XK_Shift_L, XK_Left, 0, 11, UKeyCode::kShift},
        {NoSymbol, XK_F1, 0, 40, 0},
        {NoSymbol, XK_KP_1, 0, 25, 0},
        {NoSymbol, XK_Delete, 0, 22, 0},
    };
    auto press = [&](KeySym sym, bool down) {
        XTestFakeKeyEvent(client, XKeysymToKeycode(client, sym), down ? True : False, CurrentTime);
    };
    for (const auto& c : cases)
    {
        app.controller->keys.clear();
        if (c.modifier != NoSymbol)
            press(c.modifier, true);
        press(c.key, true);
        press(c.key, false);
        if (c.modifier != NoSymbol)
            press(c.modifier, false);
        XSync(client, False);
        app.runLoop();
        const RecordingUController::Key* typed = nullptr;
        for (const auto& key : app.controller->keys)
            if (key.down && key.code.virtualKey != 54 && key.code.virtualKey != 55 && key.code.virtualKey != 56)
            {
                typed = &key;
                break;
            }
        const std::string name = XKeysymToString(c.key);
        ASSERT_NE(typed, nullptr) << name;
        EXPECT_EQ(typed->code.character, c.character) << name;
        EXPECT_EQ(typed->code.virtualKey, c.virtualKey) << name;
        EXPECT_EQ(typed->code.modifiers, c.modifiers) << name;
    }

    // Shift alone: a key down and a key up of the shift key.
    app.controller->keys.clear();
    press(XK_Shift_L, true);
    press(XK_Shift_L, false);
    XSync(client, False);
    app.runLoop();
    auto seen = [&] {
        std::vector<std::string> keys;
        for (const auto& key : app.controller->keys)
            keys.push_back(std::string(key.down ? "down " : "up ") + std::to_string(key.code.virtualKey) + " " +
                           std::to_string(key.code.modifiers));
        return keys;
    };
    EXPECT_EQ(seen(), (std::vector<std::string>{"down 54 1", "up 54 0"}));

    // A held key repeats (the server's auto-repeat, made quick here) with
    // no releases in between: downs, then one up.
    XkbSetAutoRepeatRate(client, XkbUseCoreKbd, 50, 20);
    app.controller->keys.clear();
    press(XK_b, true);
    XSync(client, False);
    // Held until the server has repeated it at least once.
    EXPECT_TRUE(tw::test::waitUntil([&] {
        app.runLoop();
        return seen().size() >= 2;
    }));
    press(XK_b, false);
    XSync(client, False);
    app.runLoop();
    const std::vector<std::string> held = seen();
    ASSERT_GE(held.size(), 3u) << "a down, at least one repeat, an up";
    for (size_t i = 0; i + 1 < held.size(); ++i)
        EXPECT_EQ(held[i], "down 146 0");
    EXPECT_EQ(held.back(), "up 146 0");
}

// A window acts only on keys pressed after it showed: a key typed while
// another window had the keyboard (the splash of a start, the window below)
// and read only once a new window stands in front is not handed to it, nor
// is its release; the next key is.
TEST_F(X11Windows, AKeyTypedBeforeAWindowShowedIsNotHandedToIt)
{
    Application app;
    app.runLoop();
    ASSERT_TRUE(focusReaches(tp::X11Windowing::windowId(app.window->getWindowRef())));
    const auto type = [&](KeySym sym) {
        const KeyCode code = XKeysymToKeycode(client, sym);
        XTestFakeKeyEvent(client, code, True, CurrentTime);
        XTestFakeKeyEvent(client, code, False, CurrentTime);
        XSync(client, False);
    };
    app.controller->keys.clear();
    type(XK_a);  // the server has it; the program reads it only later

    auto* second = new UDocWindow(URect(120, 140, 320, 260), 0x10, "second");
    UWindowEventHandler::installWindowHandler(second);
    second->show();
    app.controller->selectWindow(second);
    app.runLoop();
    ASSERT_TRUE(focusReaches(tp::X11Windowing::windowId(second->getWindowRef())));
    app.runLoop();
    type(XK_b);
    app.runLoop();

    std::vector<std::string> seen;
    for (const auto& key : app.controller->keys)
        seen.push_back(std::string(key.down ? "down " : "up ") + std::to_string(key.code.virtualKey));
    EXPECT_EQ(seen, (std::vector<std::string>{"down 146", "up 146"})) << "145 is the a typed before";
    second->close();
}

// --- A lost connection ---

using X11LostConnection = X11ClientSuite;

TEST_F(X11LostConnection, KillingTheServerGivesAnErrorNotACrash)
{
    tp::WindowRef window = makeWindow(tp::kDocumentWindowClass, {100, 100, 300, 400});
    tp::showWindow(window);
    settle();
    XCloseDisplay(client);
    client = nullptr;

    server->stop();
    tp::X11Windowing::sync();
    tp::EventRef event = nullptr;
    tp::receiveNextEvent({}, 0.05, tp::EventPull::Remove, &event);
    if (event != nullptr)
        event->release();
    EXPECT_FALSE(tp::X11Windowing::isConnected());
    EXPECT_NE(tp::X11Windowing::connectionError(), "");
    // The window layer goes on without a display.
    tp::setWindowBounds(window, tp::kWindowContentRgn, {110, 110, 310, 410});
    tp::hideWindow(window);
    tp::WindowRef another = makeWindow(tp::kDocumentWindowClass, {10, 10, 50, 50});
    EXPECT_NE(another, nullptr);
    tp::disposeWindow(another);
    tp::disposeWindow(window);
    // Starting again is refused (no server), not fatal. Tests running side
    // by side may start a server on the number this one had: the display
    // asked for is one that no server of theirs takes (Xvfb looks for a free
    // number below 59536, the last port above 6000).
    ::setenv("DISPLAY", ":61999", 1);
    EXPECT_FALSE(tp::useWindowBackend(tp::WindowBackendKind::X11));
}

// gui-demo on a display of its own, in a process of its own: the server
// goes away under it.
TEST(X11GuiDemo, KillingTheServerEndsTheProgramWithItsMessageAndAnErrorWithinASecond)
{
    tw::test::XvfbServer server;
    if (const std::string why = server.start(); !why.empty())
        GTEST_SKIP() << why;
    // The child's environment: this one with the display, never headless.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::strncmp(*entry, "TONEWRIGHT_PLATFORM=", 20) != 0 && std::strncmp(*entry, "DISPLAY=", 8) != 0 &&
            std::strncmp(*entry, "ASAN_OPTIONS=", 13) != 0)
            variables.emplace_back(*entry);
    variables.push_back("DISPLAY=" + server.displayName());
    // The second measured is the program's own; a sanitized build's leak scan
    // at exit takes longer than that on a busy machine.
    variables.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    int out[2];
    int err[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::string program = TW_GUI_DEMO;
    char* argv[] = {program.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    // Everything a pipe holds within the time, or until `until` is in it.
    auto readFor = [](int fd, std::chrono::milliseconds time, std::string& text, const char* until) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end && (!until || text.find(until) == std::string::npos))
        {
            pollfd wanted{fd, POLLIN, 0};
            if (::poll(&wanted, 1, 20) <= 0)
                continue;
            char buffer[512];
            const ssize_t got = ::read(fd, buffer, sizeof(buffer));
            if (got <= 0)
                break;
            text.append(buffer, size_t(got));
        }
    };
    std::string shown;
    readFor(out[0], std::chrono::seconds(20), shown, "on the display");
    ASSERT_NE(shown.find("on the display"), std::string::npos) << shown;

    server.stop();
    const auto lost = std::chrono::steady_clock::now();
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - lost < tw::test::kNoProgress)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (ended == 0)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    std::string errors;
    readFor(err[0], std::chrono::milliseconds(200), errors, nullptr);
    close(out[0]);
    close(err[0]);
    ASSERT_EQ(ended, child) << "still running a minute after the display went";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(errors.find("the connection to the display was lost"), std::string::npos) << errors;
    // Reported once.
    EXPECT_EQ(errors.find("the connection to the display was lost"),
              errors.rfind("the connection to the display was lost"))
        << errors;
}

// --- Presenting ---

// How the server takes pixels: through a shared segment, without the
// extension, or with the extension but unable to attach our segments (a
// server running as another user cannot map a segment of mode 0600).
enum class ServerKind
{
    SharedMemory,
    NoExtension,
    SegmentRefused
};

class X11Present : public ::testing::TestWithParam<ServerKind>
{
};

// Whether an address lies in a System V shared memory segment of ours.
bool inSharedSegment(const void* address)
{
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr)
        return false;
    const auto at = reinterpret_cast<uintptr_t>(address);
    bool found = false;
    char line[512];
    while (!found && std::fgets(line, sizeof(line), maps) != nullptr)
    {
        unsigned long from = 0;
        unsigned long to = 0;
        if (std::sscanf(line, "%lx-%lx", &from, &to) == 2 && at >= from && at < to)
            found = std::strstr(line, "/SYSV") != nullptr;
    }
    std::fclose(maps);
    return found;
}

TEST_P(X11Present, OnlyTheChangedAreaReachesTheServerAndItMatchesThePort)
{
    tw::test::XvfbServer server;
    if (GetParam() == ServerKind::NoExtension)
        server.extraArguments = {"-extension", "MIT-SHM"};
    if (GetParam() == ServerKind::SegmentRefused)
    {
        if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0)
            GTEST_SKIP() << "needs root and setpriv to run the server as another user";
        server.launcher = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    if (const std::string why = server.start(); !why.empty())
        GTEST_SKIP() << why;
    tp::HeadlessWindowing::reset();
    ASSERT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::X11)) << tp::X11Windowing::connectionError();
    Display* client = XOpenDisplay(server.displayName().c_str());
    ASSERT_NE(client, nullptr);
    {
        auto* controller = new RecordingUController;
        auto* desktop = new UDesktop;
        auto* glue = new UCarbonEventHandler;
        auto* window = new UDocWindow(URect(40, 60, 240, 160), 0x10, "present");
        UWindowEventHandler::installWindowHandler(window);
        auto* left = new FillView(URect(10, 10, 90, 90), UColor(0xC82828u), true);
        auto* right = new FillView(URect(110, 10, 190, 90), UColor(0x28C828u), true);
        window->addSubView(left);
        window->addSubView(right);
        window->show();
        tp::X11Windowing::sync();
        const tp::WindowRef ref = window->getWindowRef();
        const Window id = tp::X11Windowing::windowId(ref);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(tp::X11Windowing::presentsThroughSharedMemory(), GetParam() == ServerKind::SharedMemory);

        // The server's copy of the window against the port's pixels.
        auto differences = [&](int x0, int y0, int x1, int y1) {
            std::vector<uint8> pixels;
            int32 width = 0;
            int32 height = 0;
            EXPECT_TRUE(tp::copyWindowPixels(ref, pixels, width, height));
            XImage* shot = XGetImage(client, id, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
            if (shot == nullptr)
                return -1;
            int count = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                {
                    const unsigned long pixel = XGetPixel(shot, x, y);
                    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
                    count += (uint8(pixel >> 16) != pixels[at + 1] || uint8(pixel >> 8) != pixels[at + 2] ||
                              uint8(pixel) != pixels[at + 3])
                                 ? 1
                                 : 0;
                }
            XDestroyImage(shot);
            return count;
        };
        EXPECT_EQ(differences(0, 0, 200, 100), 0);

        // Another client paints the window black (no exposure: the server
        // keeps what it painted); the right swatch changes and is redrawn.
        // Only its area comes back: the left one stays black on the server.
        GC black = XCreateGC(client, id, 0, nullptr);
        XSetForeground(client, black, BlackPixel(client, DefaultScreen(client)));
        XFillRectangle(client, id, black, 0, 0, 200, 100);
        XFreeGC(client, black);
        XSync(client, False);
        right->color = UColor(0x1E3CDCu);
        URect all;
        right->getLocalRect(all);
        right->invalidate(all);
        tp::X11Windowing::present();
        tp::X11Windowing::sync();  // the server has handled it before the other client looks
        EXPECT_EQ(differences(110, 10, 190, 90), 0) << "the changed swatch is on the server";
        XImage* spot = XGetImage(client, id, 50, 50, 1, 1, AllPlanes, ZPixmap);
        ASSERT_NE(spot, nullptr);
        EXPECT_EQ(XGetPixel(spot, 0, 0) & 0xFFFFFF, 0u) << "the unchanged swatch was not sent again";
        XDestroyImage(spot);

        // Presents in a row: the segment is written again only once the
        // server is done with it; the last one is what the server shows.
        for (int i = 0; i < 20; ++i)
        {
            right->color = UColor(uint8(i * 10), 60, 90);
            right->invalidate(all);
            tp::X11Windowing::present();
        }
        tp::X11Windowing::sync();
        EXPECT_EQ(differences(110, 10, 190, 90), 0);
        for (int i = 0; i < 5; ++i)
        {
            right->color = UColor(uint8(i * 10), 100, 50);
            right->invalidate(all);
            tp::X11Windowing::present();
            tp::X11Windowing::sync();
            EXPECT_EQ(differences(110, 10, 190, 90), 0) << "round " << i;
        }

        // With the extension the port draws straight into the segment the
        // server reads; otherwise its pixels are ordinary memory.
        auto portInSegment = [&] {
            cairo_surface_t* surface = tp::getWindowSurface(ref);
            return surface != nullptr && inSharedSegment(cairo_image_surface_get_data(surface));
        };
        EXPECT_EQ(portInSegment(), GetParam() == ServerKind::SharedMemory);

        // Drawing outside a render pass, right after a present the server
        // may still be reading: the port waits for it, and all of it is
        // presented.
        right->color = UColor(0xFAFA00u);
        right->invalidate(all);
        tp::X11Windowing::present();
        tp::DrawContext* context = tp::beginWindowContext(ref);
        ASSERT_NE(context, nullptr);
        context->setFillColor({0.0, 0.5, 1.0, 1.0});
        context->fillRect({20, 20, 40, 40});  // base space: from the bottom left
        tp::endWindowContext(ref, context);
        tp::X11Windowing::sync();
        EXPECT_EQ(differences(0, 0, 200, 100), 0) << "drawn outside a render pass";

        // A resize gives the port new pixels of the new size (a new segment
        // with the extension) that keep the old ones where both overlap, as
        // the server keeps the window's contents; all of it is presented.
        std::vector<uint8> before;
        int32 width = 0;
        int32 height = 0;
        ASSERT_TRUE(tp::copyWindowPixels(ref, before, width, height));
        window->setSize(UPoint(300, 150));
        tp::X11Windowing::sync();
        tp::X11Windowing::sync();
        std::vector<uint8> resized;
        ASSERT_TRUE(tp::copyWindowPixels(ref, resized, width, height));
        EXPECT_EQ(width, 300);
        EXPECT_EQ(height, 150);
        // Kept or drawn again, never blank: no pixel drawn before the resize
        // lost its colour.
        int drawn = 0;
        int blanked = 0;
        for (size_t y = 0; y < 100; ++y)
            for (size_t x = 0; x < 200; ++x)
            {
                drawn += before[(y * 200 + x) * 4] != 0 ? 1 : 0;
                blanked += before[(y * 200 + x) * 4] != 0 && resized[(y * 300 + x) * 4] == 0 ? 1 : 0;
            }
        EXPECT_GT(drawn, 8000);
        EXPECT_EQ(blanked, 0);
        EXPECT_EQ(differences(0, 0, 300, 150), 0) << "after the resize";
        EXPECT_EQ(portInSegment(), GetParam() == ServerKind::SharedMemory);
        EXPECT_EQ(tp::X11Windowing::takeProtocolError(), "");
        window->close();
        glue->release();
        desktop->release();
        controller->release();
    }
    XCloseDisplay(client);
    tp::HeadlessWindowing::reset();
    tp::useWindowBackend(tp::WindowBackendKind::Headless);
    tp::X11Windowing::disconnect();
}

INSTANTIATE_TEST_SUITE_P(Servers, X11Present,
                         ::testing::Values(ServerKind::SharedMemory, ServerKind::NoExtension,
                                           ServerKind::SegmentRefused),
                         [](const ::testing::TestParamInfo<ServerKind>& kind) {
                             switch (kind.param)
                             {
                             case ServerKind::SharedMemory:
                                 return "SharedMemory";
                             case ServerKind::NoExtension:
                                 return "NoExtension";
                             default:
                                 return "SegmentRefused";
                             }
                         });

}  // namespace
