// The player's windows as a user sees them on an X server of the test's own,
// without a window manager and under openbox: pop-up menus above the dialog
// they belong to, the strip of menu titles on the document window only, the
// editor window whole and the set-up dialog's title bar on the screen under a
// window manager. What the screen shows is read from the root window's pixels
// at chosen points.
#include "X11PlayerSession.h"

#include "../platform/WindowManagerProcess.h"
#include "platform/instrument/InstrumentEditor.h"
#include "platform/instrument/InstrumentTestHook.h"

namespace {

using namespace tw::test;

const char* const kDialogTitle = "Preferences";
const char* const kPanelTitle = "ASIO Control Panel";
const char* const kSplashTitle = "ToneWright Standalone";
// The stand-in instrument's editor: its window's title and size.
const char* const kEditorTitle = tw::instrument::kProductString;
constexpr int kEditorWidth = 400, kEditorHeight = 200;

// The pop-ups of the set-up dialog (points of its content): the driver and
// the MIDI input.
struct PopUp
{
    const char* what;
    int x, y;
};
constexpr PopUp kDialogPopUps[] = {{"the driver pop-up", 100, 22}, {"the MIDI Input pop-up", 100, 211}};
constexpr int kControlPanelX = 65, kControlPanelY = 150;
constexpr int kCloseX = 258, kCloseY = 311;
// The control panel's buffer-size pop-up.
constexpr int kSizeMenuX = 50, kSizeMenuY = 18;

// The frame every open menu is drawn with, and the strip's background.
constexpr uint32_t kMenuFrame = 0x8C8C8C;
constexpr uint32_t kStripBackground = 0xE8E8E8;

class X11PlayerWindows : public X11PlayerSession
{
protected:
    // A window manager on the test's server, for the rest of the test.
    void manageWindows()
    {
        if (std::string why = manager.start(server.displayName(), root / "window-manager"); !why.empty())
            GTEST_SKIP() << why;
    }
    void TearDown() override
    {
        X11PlayerSession::TearDown();
        manager.stop();
    }

    // The shown client window of that title, at the top level or inside a
    // window manager's frame; 0 when none comes in time.
    Window waitForClient(const std::string& title)
    {
        Window found = 0;
        waitUntil([&] {
            for (Window top : topLevelWindows()) {
                if (windowTitle(top) == title)
                    return (found = top) != 0;
                if ((found = framedClient(top, title)) != 0)
                    return true;
            }
            return false;
        });
        return found;
    }
    Window framedClient(Window frame, const std::string& title)
    {
        for (Window child : childrenOf(frame)) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(client, child, &attributes) && attributes.map_state == IsViewable &&
                windowTitle(child) == title)
                return child;
        }
        return 0;
    }

    // The screen's pixels over the box (what the user sees there).
    Image screen(const Box& box) { return grab(DefaultRootWindow(client), box); }
    // The whole screen, written as name.ppm into the folder TW_KEEP_SCREENS
    // names (when it is set), to look at when a test fails.
    void keepScreen(const std::string& name)
    {
        const char* folder = std::getenv("TW_KEEP_SCREENS");
        if (!folder || !*folder)
            return;
        const Screen* shown = DefaultScreenOfDisplay(client);
        screen({0, 0, shown->width, shown->height}).save(fs::path(folder) / (name + ".ppm"));
    }
    // Whether the screen shows a menu's frame all round the box.
    bool menuShownAt(const Box& box)
    {
        const Image shown = screen(box);
        if (shown.empty())
            return false;
        const int w = shown.width, h = shown.height;
        const std::pair<int, int> edges[] = {{0, h / 2}, {w - 1, h / 2}, {w / 2, 0}, {w / 2, h - 1}, {0, 0}, {w - 1, h - 1}};
        for (const auto& [x, y] : edges)
            if (shown.at(x, y) != kMenuFrame)
                return false;
        return true;
    }

    // Presses on the pop-up at the point of the window, checks that its menu
    // shows on the screen, and closes it (Escape) without a choice.
    void checkPopUpShows(Window window, int x, int y, const char* what)
    {
        const std::vector<Window> before = topLevelWindows();
        moveTo(window, x, y + menuStripHeight(window));
        pressButton();
        const Window menu = waitForNewWindow(before, tw::test::kNoProgress);
        if (!menu) {
            releaseButton();
            FAIL() << what << ": no menu opened\n" << standardError();
        }
        const Box box = geometry(menu);
        const bool shown = waitUntil([&] { return menuShownAt(box); }, tw::test::kNoProgress);
        if (!shown)
            keepScreen("popup");
        EXPECT_TRUE(shown) << what << ": the menu at " << box.x << "," << box.y << " " << box.width << "x"
                           << box.height << " is not on the screen";
        EXPECT_TRUE(keyUntil(XK_Escape, [&] { return !shownIn(menu); })) << what;
        releaseButton();
    }

    // The pop-ups of the set-up dialog that the first start shows.
    void checkDialogPopUps()
    {
        start();
        const Window dialog = waitForClient(kDialogTitle);
        ASSERT_NE(dialog, 0u) << standardError();
        ASSERT_TRUE(waitUntil([&] { return grab(dialog).colours() > 8; })) << standardError();
        for (const PopUp& popUp : kDialogPopUps)
            checkPopUpShows(dialog, popUp.x, popUp.y, popUp.what);
    }

    WindowManagerProcess manager;
};

TEST_F(X11PlayerWindows, PopUpMenusOpenAboveTheSetupDialog)
{
    checkDialogPopUps();
}

TEST_F(X11PlayerWindows, PopUpMenusOpenAboveTheSetupDialogUnderAWindowManager)
{
    manageWindows();
    if (IsSkipped())
        return;
    checkDialogPopUps();
}

// A pop-up of the driver's control panel (a modal dialog) leaves the strip
// where it was: on the editor window, not on the panel.
TEST_F(X11PlayerWindows, TheStripStaysOnTheEditorWindowWhenAPopUpOpensInTheControlPanel)
{
    start();
    const Window dialog = waitForClient(kDialogTitle);
    ASSERT_NE(dialog, 0u) << standardError();
    ASSERT_TRUE(waitUntil([&] { return grab(dialog).colours() > 8; })) << standardError();
    const Window editor = waitForStripWindow();
    ASSERT_NE(editor, 0u) << standardError();
    const int strip = menuStripHeight(editor);

    clickContent(dialog, kControlPanelX, kControlPanelY);
    const Window panel = waitForClient(kPanelTitle);
    ASSERT_NE(panel, 0u) << standardError();
    // Until the player draws the panel, the screen shows there what lay
    // under it: the panel is drawn once its four corners show one
    // background.
    Image before;
    ASSERT_TRUE(waitUntil([&] {
        before = grab(panel);
        if (before.empty() || before.colours() <= 8)
            return false;
        const int right = before.width - 4, bottom = before.height - 4;
        const uint32_t corner = before.at(3, 3);
        return before.at(right, 3) == corner && before.at(3, bottom) == corner && before.at(right, bottom) == corner;
    })) << "the panel is not drawn";
    ASSERT_EQ(menuStripHeight(panel), 0);

    checkPopUpShows(panel, kSizeMenuX, kSizeMenuY, "the buffer-size pop-up");

    // The editor shows its strip; the panel has none, and its top is as it was.
    const Box editorBox = geometry(editor);
    EXPECT_TRUE(waitUntil([&] {
        const Image top = screen({editorBox.x, editorBox.y, editorBox.width, strip});
        return !top.empty() && top.at(editorBox.width - 4, strip / 2) == kStripBackground;
    })) << "the editor's strip is not shown";
    EXPECT_EQ(menuStripHeight(editor), strip);
    EXPECT_EQ(menuStripHeight(panel), 0);
    // The closed pop-up's place is drawn again a moment after it goes.
    Image after;
    EXPECT_TRUE(waitUntil([&] {
        after = grab(panel);
        return !after.empty() && after.sameIn(before, 0, 0, after.width, strip);
    })) << "the panel's top changed";
    if (HasFailure()) {
        keepScreen("panel");
        if (const char* folder = std::getenv("TW_KEEP_SCREENS"); folder && *folder) {
            before.save(fs::path(folder) / "panel-before.ppm");
            after.save(fs::path(folder) / "panel-after.ppm");
        }
    }
}

// Without an instrument the alert says so over the splash: neither of them
// shows the strip (there is no document window).
TEST_F(X11PlayerWindows, NoStripOverTheSplashBehindTheNotFoundAlert)
{
    makeContents(Instrument::None);
    start();
    const Window splash = waitForClient(kSplashTitle);
    ASSERT_NE(splash, 0u) << standardError();
    // The alert is the other window that is drawn (titled with the
    // application's name, as the splash is): a window shown for a moment
    // and gone again (the list is read before it goes) is passed over.
    Window alert = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (Window window : topLevelWindows())
                if (window != splash && grab(window).colours() > 1)
                    return (alert = window) != 0;
            return false;
        },
        std::chrono::seconds(60)))
        << standardError();
    ASSERT_TRUE(waitForDrawn(splash, std::chrono::seconds(60)));
    for (Window window : topLevelWindows())
        EXPECT_EQ(menuStripHeight(window), 0) << windowTitle(window);
    // The splash's top on the screen: its own picture, no strip's grey.
    const Box box = geometry(splash);
    const Image top = screen({box.x, box.y, box.width, 22});
    ASSERT_FALSE(top.empty());
    for (int x = 0; x < top.width; x += 8)
        for (int y = 0; y < top.height; y += 4)
            ASSERT_NE(top.at(x, y), kStripBackground) << "the strip's grey at " << x << "," << y;
}

// Under a window manager whose title bars are tall (a large title font), the
// set-up dialog of the first start keeps its title bar on the screen: it
// stands lower than its place (60 pixels down) by what the frame lacks.
TEST_F(X11PlayerWindows, TheSetupDialogShowsItsTitleBarUnderAWindowManagerWithTallTitleBars)
{
    const fs::path config = root / "window-manager" / "config" / "openbox";
    fs::create_directories(config);
    std::ofstream(config / "rc.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><theme>\n"
           "<font place=\"ActiveWindow\"><size>48</size></font>\n"
           "<font place=\"InactiveWindow\"><size>48</size></font>\n"
           "</theme></openbox_config>\n";
    manageWindows();
    if (IsSkipped())
        return;
    start();
    const Window dialog = waitForClient(kDialogTitle);
    ASSERT_NE(dialog, 0u) << standardError();
    const Atom extents = XInternAtom(client, "_NET_FRAME_EXTENTS", False);
    int above = -1;
    int top = 0;
    const bool onScreen = waitUntil([&] {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(client, dialog, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) == Success && data && format == 32 && count == 4)
            above = int(reinterpret_cast<const long*>(data)[2]);
        if (data)
            XFree(data);
        top = geometry(dialog).y;
        return above > 0 && top == std::max(60, above);
    });
    if (!onScreen)
        keepScreen("tall-title-bars");
    EXPECT_TRUE(onScreen) << "the dialog's top is at " << top << ", its frame reaches " << above << " above it";
    EXPECT_GT(above, 60) << "the title bars are not tall enough to show the fault";
    EXPECT_TRUE(waitUntil([&] { return grab(dialog).colours() > 8; })) << "the dialog is not drawn";
}

// Under a window manager the editor's window is as tall as the strip and the
// editor together (its size hints say so), and the editor's bottom rows show.
// A window manager shows the splash only after the player first drew it,
// and the start handles no event while the splash waits: the splash is drawn
// again all the same, not left blank.
TEST_F(X11PlayerWindows, TheSplashIsDrawnUnderAWindowManagerWhileTheStartWaits)
{
    manageWindows();
    if (IsSkipped())
        return;
    start({"TONEWRIGHT_SPLASH_MS=3600000"});
    ASSERT_TRUE(waitForTrace("splash shown")) << standardError();
    const Window splash = waitForClient(kSplashTitle);
    ASSERT_NE(splash, 0u) << standardError();
    EXPECT_TRUE(waitUntil([&] { return grab(splash).colours() > 8; })) << "the splash is blank";
    EXPECT_FALSE(traced("startup")) << "the wait ended early";
    ::kill(child, SIGINT);
    EXPECT_EQ(waitForExit(), 0) << standardError();
}

TEST_F(X11PlayerWindows, TheEditorWindowIsWholeUnderAWindowManager)
{
    manageWindows();
    if (IsSkipped())
        return;
    start();
    const Window editor = waitForClient(kEditorTitle);
    ASSERT_NE(editor, 0u) << standardError();
    int strip = 0;
    ASSERT_TRUE(waitUntil([&] { return (strip = menuStripHeight(editor)) > 0; })) << "no strip on the editor";
    const int height = strip + kEditorHeight;
    // The window and, on the screen, the editor's bottom corners.
    const auto whole = [&] {
        const Box box = geometry(editor);
        if (box.height != height || box.width != kEditorWidth)
            return false;
        const Image bottom = screen({box.x, box.y + height - 3, box.width, 1});
        return !bottom.empty() && bottom.at(3, 0) == tw::instrument::InstrumentEditor::kBackground &&
               bottom.at(box.width - 3, 0) == tw::instrument::InstrumentEditor::kBackground;
    };
    const bool shown = waitUntil(whole);
    if (!shown)
        keepScreen("editor");
    EXPECT_TRUE(shown) << "the editor window is " << geometry(editor).height << " high, not " << height;
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(client, editor, &hints, &supplied));
    EXPECT_EQ(hints.min_height, height);
    EXPECT_EQ(hints.max_height, height);
    EXPECT_EQ(hints.min_width, kEditorWidth);
}

// An instrument whose editor window takes the keyboard itself (as real ones
// do: the server gives a key to the window under the pointer that asks for
// keys): the menus' keys the instrument does not take still reach the menus
// while the pointer is over it.
TEST_F(X11PlayerWindows, MenuKeysWorkWhileThePointerIsOverAnEditorThatTakesKeys)
{
    ASSERT_EQ(runAndStop(), 0) << standardError();
    // A start after the first: no dialog of its own.
    start();
    ASSERT_TRUE(waitForTrace("running")) << standardError();
    const Window editor = waitForStripWindow();
    ASSERT_NE(editor, 0u) << standardError();
    const int strip = menuStripHeight(editor);
    // The instrument's own window, of another client, over the whole editor.
    Window content = 0;
    for (Window child : childrenOf(editor)) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(client, child, &attributes) && attributes.y == strip)
            content = child;
    }
    ASSERT_NE(content, 0u);
    const Window instrument =
        XCreateSimpleWindow(client, content, 0, 0, kEditorWidth, kEditorHeight, 0, 0, 0x336699);
    XSelectInput(client, instrument, KeyPressMask | KeyReleaseMask);
    XMapWindow(client, instrument);
    XSync(client, False);
    ASSERT_TRUE(waitUntil([&] { return grab(editor).at(kEditorWidth / 2, strip + kEditorHeight / 2) == 0x336699; }));
    XSetInputFocus(client, editor, RevertToParent, CurrentTime);
    moveTo(editor, kEditorWidth / 2, strip + kEditorHeight / 2);

    struct Case
    {
        const char* what;
        KeySym key;
        bool closeButton;  // closed by its Close button, else by Escape
    };
    // Each opens a window: the set-up dialog, the file dialogs, the question
    // before quitting.
    const Case cases[] = {
        {"Ctrl+F1 (Preferences)", XK_F1, true},
        {"Ctrl+O (Load Program)", XK_o, false},
        {"Ctrl+S (Save Program)", XK_s, false},
        {"Ctrl+Q (Quit)", XK_q, false},
    };
    for (const Case& c : cases) {
        const std::vector<Window> before = topLevelWindows();
        pressKey(c.key, ControlMask);
        // The set-up dialog looks for drivers and ports as it opens: on a
        // busy machine that takes a while, and a window that came late would
        // be taken for the next key's.
        const Window opened = waitForNewWindow(before, tw::test::kNoProgress);
        EXPECT_NE(opened, 0u) << c.what << " did nothing\n" << standardError();
        if (!opened)
            continue;
        EXPECT_TRUE(waitForDrawn(opened)) << c.what;
        // The keyboard goes back to the editor, which the closed window
        // leaves in front.
        if (c.closeButton) {
            click(opened, kCloseX, kCloseY);
            EXPECT_TRUE(waitForWindowGone(opened)) << c.what;
        } else {
            EXPECT_TRUE(keyUntil(XK_Escape, [&] { return !shownIn(opened); })) << c.what;
        }
        XSetInputFocus(client, editor, RevertToParent, CurrentTime);
        moveTo(editor, kEditorWidth / 2, strip + kEditorHeight / 2);
    }
    EXPECT_TRUE(running()) << "Escape at the question before quitting goes on playing";
    XDestroyWindow(client, instrument);
    XSync(client, False);
}
}  // namespace
