// The player's windows as a user sees them on an X server of the test's own,
// without a window manager and under openbox: pop-up menus above the dialog
// they belong to, the strip of menu titles on the document window only, the
// editor window whole and the set-up dialog's title bar on the screen under a
// window manager; with a real instrument, the dialogs and alerts above the
// editor with the keyboard, which goes back to the editor when they close,
// each in the middle of the screen every time; while a modal window runs,
// the keys and the strip of the windows below it doing nothing; a tap on
// the splash ending its wait, the splash a splash to a window manager, shown
// without a frame, keys typed during it no answer to the alert that follows; a second start showing the minimised player; instruments'
// editors (the tests' own and real ones) shown whole below the drawn strip,
// at the size they say, and an instrument's own dialog above the player's
// window; every window of the class its bundle's name gives; a long bundle
// name's title cut so that every title of the strip stays in the window; a
// stop signal that ends the player while one of its menus is open.
// What the screen shows is read from the root window's pixels at
// chosen points.
#include "X11PlayerSession.h"

#include "RealInstrument.h"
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
// The background of every dialog and alert.
constexpr uint32_t kDialogBackground = 0xECECEC;

class X11PlayerWindows : public X11PlayerSession
{
protected:
    // A window manager on the test's server, for the rest of the test.
    void manageWindows()
    {
        if (std::string why = manager.start(server.displayName(), root / "window-manager"); !why.empty())
            GTEST_SKIP() << why;
        managed = true;
    }
    void TearDown() override
    {
        X11PlayerSession::TearDown();
        manager.stop();
    }
    // The real instrument as plugin.vst, for the rest of the test, which
    // skips without it.
    void useInstrument(const RealInstrument& instrument)
    {
        if (const std::string why = realInstrumentMissing(instrument); !why.empty())
            GTEST_SKIP() << why;
        makeContents(Instrument::None);
        fs::copy_file(instrument.path, root / "Contents" / "plugin.vst");
        environmentAdded.push_back(withoutLeakCheck());
    }

    // A start whose splash waits until it is clicked: the splash's window
    // once shown, 0 when none showed.
    Window startOnTheSplash()
    {
        start({"TONEWRIGHT_SPLASH_MS=3600000"});
        return waitForTrace("splash shown") ? waitForClient(kSplashTitle) : 0;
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

    // Our window that is the top-level window or, under a window manager,
    // the one inside its frame (each of ours names the player's process).
    Window ownWindowIn(Window top)
    {
        const Atom pid = XInternAtom(client, "_NET_WM_PID", False);
        const auto named = [&](Window window) {
            int count = 0;
            Atom* properties = XListProperties(client, window, &count);
            const bool found = properties && std::find(properties, properties + count, pid) != properties + count;
            if (properties)
                XFree(properties);
            return found;
        };
        if (named(top))
            return top;
        for (Window child : childrenOf(top))
            if (named(child))
                return child;
        return 0;
    }
    // The window the keys opened (the keys pressed again while none opens:
    // a key pressed before the editor took the keyboard went elsewhere).
    Window openWith(KeySym key, unsigned modifiers)
    {
        std::vector<Window> before = topLevelWindows();
        Window opened = 0;
        for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
            pressKey(key, modifiers);
            opened = ownWindowIn(waitForNewWindow(before, std::chrono::seconds(attempt < 4 ? 5 : 60)));
        }
        return opened;
    }
    // Whether the keyboard focus is in the window (or in a window inside
    // it: the instrument's own in the editor).
    bool hasFocus(Window window)
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(client, &focus, &revert);
        for (Window at = focus; at != 0 && at != DefaultRootWindow(client);) {
            if (at == window)
                return true;
            Window rootWindow = 0, parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(client, at, &rootWindow, &parent, &children, &count))
                return false;
            if (children)
                XFree(children);
            at = parent;
        }
        return false;
    }
    // The 32-bit values of a window's property of that type (none without it).
    std::vector<long> longsProperty(Window window, const char* name, Atom type)
    {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> values;
        if (XGetWindowProperty(client, window, XInternAtom(client, name, False), 0, 1024, False, type, &actual,
                               &format, &count, &after, &data) == Success &&
            data && format == 32)
            values.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + count);
        if (data)
            XFree(data);
        return values;
    }
    // The window manager's active window (0: none).
    Window activeWindow()
    {
        const std::vector<long> active = longsProperty(DefaultRootWindow(client), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        return active.empty() ? 0 : Window(active.front());
    }
    // Whether the window is the top one: of the window manager's stack, or
    // of the shown top-level windows without one.
    bool onTop(Window window)
    {
        if (managed) {
            const std::vector<long> stack =
                longsProperty(DefaultRootWindow(client), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
            return !stack.empty() && Window(stack.back()) == window;
        }
        const std::vector<Window> shown = topLevelWindows();
        return !shown.empty() && shown.back() == window;
    }
    // The top-level window that holds ours (the frame under a window manager).
    Window ownTopOf(Window window)
    {
        for (Window top : topLevelWindows())
            if (top == window || ownWindowIn(top) == window)
                return top;
        return window;
    }

    WindowManagerProcess manager;
    bool managed = false;  // the window manager runs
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
    const Window splash = startOnTheSplash();
    ASSERT_NE(splash, 0u) << standardError();
    EXPECT_TRUE(waitUntil([&] { return grab(splash).colours() > 8; })) << "the splash is blank";
    EXPECT_FALSE(traced("startup")) << "the wait ended early";
    ::kill(child, SIGINT);
    EXPECT_EQ(waitForExit(), 0) << standardError();
}

// A click ends the splash wait however short it is: a touchpad's tap, whose
// press and release both fall between two of the wait's looks at the
// buttons held.
TEST_F(X11PlayerWindows, AShortClickOnTheSplashEndsTheWait)
{
    const Window splash = startOnTheSplash();
    ASSERT_NE(splash, 0u) << standardError();
    ASSERT_TRUE(waitForDrawn(splash));
    const Box box = geometry(splash);
    click(splash, box.width / 2, box.height / 2);  // pressed and released at once
    EXPECT_TRUE(waitForTrace("startup")) << "the wait went on after the tap";
    ::kill(child, SIGINT);
    EXPECT_EQ(waitForExit(), 0) << standardError();
}

// Under a window manager the splash is a splash window to it: its frame is
// the splash itself, at the same place and size, with no title bar or border
// round it, and a click on it still ends the wait.
TEST_F(X11PlayerWindows, TheSplashIsAFramelessSplashUnderAWindowManagerAndAClickEndsItsWait)
{
    manageWindows();
    if (IsSkipped())
        return;
    const Window splash = startOnTheSplash();
    ASSERT_NE(splash, 0u) << standardError();
    std::string type;
    for (const long atom : longsProperty(splash, "_NET_WM_WINDOW_TYPE", XA_ATOM)) {
        char* name = XGetAtomName(client, Atom(atom));
        type += std::string(type.empty() ? "" : " ") + (name ? name : "?");
        if (name)
            XFree(name);
    }
    EXPECT_EQ(type, "_NET_WM_WINDOW_TYPE_SPLASH");
    // Shown, the splash is inside the frame the window manager made for it,
    // which it sized before it showed it.
    const Window frame = ownTopOf(splash);
    ASSERT_NE(frame, splash) << "the window manager did not frame the splash";
    XWindowAttributes own{}, framing{};
    ASSERT_TRUE(XGetWindowAttributes(client, splash, &own));
    ASSERT_TRUE(XGetWindowAttributes(client, frame, &framing));
    EXPECT_EQ(own.x, 0);
    EXPECT_EQ(own.y, 0);
    EXPECT_EQ(framing.width, own.width);
    EXPECT_EQ(framing.height, own.height);
    EXPECT_EQ(framing.border_width, 0);
    if (HasFailure())
        keepScreen("splash-frame");
    ASSERT_TRUE(waitForDrawn(splash));
    // What the screen shows of the frame is the splash's picture and
    // nothing round it: no title bar, no buttons, no border.
    const Image framed = grab(frame);
    EXPECT_TRUE(!framed.empty() && framed == grab(splash)) << "the frame shows more than the splash";
    if (HasFailure())
        keepScreen("splash-frame");
    EXPECT_FALSE(traced("startup")) << "the wait ended before the click";
    click(splash, own.width / 2, own.height / 2);
    EXPECT_TRUE(waitForTrace("startup")) << "the wait went on after the click";
    ::kill(child, SIGINT);
    EXPECT_EQ(waitForExit(), 0) << standardError();
}

// Keys typed during the splash are no answer to the alert that follows:
// with Kars (no editor the player can embed), Return pressed while the
// splash waits leaves "Failed to open Plugin Editor!" up, drawn, until the
// user answers it.
TEST_F(X11PlayerWindows, KeysTypedDuringTheSplashDoNotAnswerTheAlertThatFollows)
{
    useInstrument(kKars);
    if (IsSkipped())
        return;
    const Window splash = startOnTheSplash();
    ASSERT_NE(splash, 0u) << standardError();
    ASSERT_TRUE(waitForDrawn(splash));
    const Box box = geometry(splash);
    moveTo(splash, box.width / 2, box.height / 2);  // the keys go to the window under the pointer
    pressKey(XK_Return);
    // A modifier held ends the wait; the start goes on to the alert.
    const KeyCode control = XKeysymToKeycode(client, XK_Control_L);
    XTestFakeKeyEvent(client, control, True, CurrentTime);
    XSync(client, False);
    const bool waitEnded = waitForTrace("startup");
    XTestFakeKeyEvent(client, control, False, CurrentTime);
    XSync(client, False);
    ASSERT_TRUE(waitEnded) << standardError();

    // The alert is drawn only once the keys read before it were handled: a
    // Return handed to it would have closed it undrawn.
    Window alert = 0;
    ASSERT_TRUE(waitUntil([&] {
        for (Window window : topLevelWindows())
            if (window != splash && windowTitle(window) == kSplashTitle)
                return (alert = window) != 0;
        return false;
    })) << standardError();
    const auto drawn = [&] {
        const Image shown = grab(alert);
        return !shown.empty() && shown.at(4, 4) == kDialogBackground &&
               shown.at(shown.width - 5, shown.height - 5) == kDialogBackground && shown.colours() > 8;
    };
    EXPECT_TRUE(waitUntil([&] { return drawn() || !shownIn(alert); })) << standardError();
    EXPECT_TRUE(drawn()) << "the alert closed before it was drawn";
    EXPECT_TRUE(running());
    pressKey(XK_Return);  // the user's answer
    EXPECT_EQ(waitForExit(), 1) << standardError();
    EXPECT_NE(standardError().find("Failed to open Plugin Editor!"), std::string::npos) << standardError();
}

// Each bundle is a program of its own to the desktop, which groups windows
// by their class (a task bar's entry): every window of the player, the main
// window and the first start's set-up dialog, is of the class its bundle's
// CFBundleName names, its instance the name in lower case as X's programs
// have it.
TEST_F(X11PlayerWindows, EveryWindowIsOfTheClassItsBundlesNameGives)
{
    struct Case
    {
        const char* copy;  // the copy's CFBundleName, null for the test's bundle
        const char* instance;
        const char* windowClass;
    };
    for (const Case& c : {Case{nullptr, "tonewright", "ToneWright"}, Case{"Organ: Swell", "organ-swell", "Organ: Swell"}}) {
        SCOPED_TRACE(c.windowClass);
        Lines extra;
        if (c.copy) {
            ASSERT_NO_FATAL_FAILURE(makeBundle(c.copy));
            extra.push_back("TONEWRIGHT_CONTENTS_DIR=" + contentsOf(c.copy).string());
        }
        start(extra);
        ASSERT_NE(waitForWindow(kEditorTitle), 0u) << standardError();
        ASSERT_NE(waitForWindow(kDialogTitle), 0u) << standardError();
        size_t seen = 0;
        for (Window top : topLevelWindows()) {
            const Window ours = ownWindowIn(top);
            XClassHint hint{};
            if (ours == 0 || !XGetClassHint(client, ours, &hint))
                continue;
            ++seen;
            EXPECT_STREQ(hint.res_name, c.instance) << windowTitle(ours);
            EXPECT_STREQ(hint.res_class, c.windowClass) << windowTitle(ours);
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        EXPECT_GE(seen, 2u);
        ::kill(child, SIGINT);
        ASSERT_EQ(waitForExit(), 0) << standardError();
    }
}

// A long bundle name makes a long first title ("<name> Standalone"): it is
// cut to what the window leaves it, so every title lies within the window,
// each menu opens below its title (by a click or by the arrow keys) and on
// the screen. The titles are read from the strip's pixels: the runs of text
// between the gaps that part titles.
TEST_F(X11PlayerWindows, ALongBundleNameLeavesEveryTitleOfTheStripWithinTheWindow)
{
    const std::string name = "A Bundle Name Long Enough To Push The Other Titles Out Of The Window 072";
    ASSERT_EQ(name.size(), 72u);
    ASSERT_NO_FATAL_FAILURE(makeBundle(name));
    const Lines copy = {"TONEWRIGHT_CONTENTS_DIR=" + contentsOf(name).string()};
    ASSERT_EQ(runAndStop(SIGINT, copy), 0) << standardError();  // past the first start's set-up dialog
    start(copy);
    const Window editor = waitForStripWindow();
    ASSERT_NE(editor, 0u) << standardError();
    const Box window = geometry(editor);
    const int strip = menuStripHeight(editor);

    struct Title
    {
        int left = 0, right = 0;  // the text's first and last columns
    };
    // A gap this wide parts two titles (words part by a space).
    constexpr int kTitleGap = 12;
    const auto titles = [&] {
        std::vector<Title> found;
        const Image shown = grab(editor, {0, 0, window.width, strip});
        int lastText = -kTitleGap;
        for (int x = 0; x < shown.width; ++x) {
            bool text = false;
            for (int y = 2; y < shown.height - 2 && !text; ++y)
                text = shown.at(x, y) != kStripBackground;
            if (!text)
                continue;
            if (x - lastText >= kTitleGap)
                found.push_back({x, x});
            found.back().right = x;
            lastText = x;
        }
        return found;
    };
    std::vector<Title> shown;
    const bool three = waitUntil([&] { return (shown = titles()).size() == 3; });
    if (!three)
        keepScreen("long-name-strip");
    ASSERT_TRUE(three) << shown.size() << " titles shown on the strip";
    EXPECT_LT(shown.back().right, window.width - 2) << "Help reaches the window's edge";

    // Each menu's place against its title's: at its left, below the strip,
    // wholly on the screen.
    const Screen* display = DefaultScreenOfDisplay(client);
    const auto expectBelow = [&](Window menu, const Title& title, const char* what) {
        const Box box = geometry(menu);
        EXPECT_LE(box.x, window.x + title.left) << what;
        EXPECT_GE(box.x, window.x + title.left - kTitleGap) << what;
        EXPECT_EQ(box.y, window.y + strip) << what;
        EXPECT_GE(box.x, 0) << what;
        EXPECT_LE(box.x + box.width, display->width) << what;
    };
    // From the first menu, Right opens File and then Help.
    std::vector<Window> before = topLevelWindows();
    click(editor, shown[0].left + 4, strip / 2);
    Window menu = waitForNewWindow(before);
    ASSERT_NE(menu, 0u) << "a click on the first title opened no menu";
    expectBelow(menu, shown[0], "the first menu");
    for (size_t next = 1; next < shown.size(); ++next) {
        std::vector<Window> others = topLevelWindows();
        others.erase(std::remove(others.begin(), others.end(), menu), others.end());
        ASSERT_TRUE(keyUntil(XK_Right, [&] { return !shownIn(menu) && (menu = waitForNewWindow(others, {})) != 0; }))
            << "Right opened no menu";
        expectBelow(menu, shown[next], next == 1 ? "File by Right" : "Help by Right");
    }
    ASSERT_TRUE(keyUntil(XK_Escape, [&] { return !shownIn(menu); }));

    // A click on File opens it: its first item is Save Program.
    before = topLevelWindows();
    click(editor, (shown[1].left + shown[1].right) / 2, strip / 2);
    menu = waitForNewWindow(before);
    ASSERT_NE(menu, 0u) << "a click on File opened no menu";
    expectBelow(menu, shown[1], "File by a click");
    ASSERT_TRUE(chooseInMenu(menu, 0));
    const Window dialog = waitForWindow("Save plugin Program");
    ASSERT_NE(dialog, 0u) << "the File menu did not choose Save Program";
    ASSERT_TRUE(waitForDrawn(dialog));
    ASSERT_TRUE(keyUntil(XK_Escape, [&] { return !shownIn(dialog); }));
    ::kill(child, SIGINT);
    EXPECT_EQ(waitForExit(), 0) << standardError();
}

// A second start shows the running player: its editor window, minimised,
// comes back on top with the keyboard, and the second start ends with
// status 0. Under a window manager the window is asked to be made active
// (_NET_ACTIVE_WINDOW): it is no longer iconic, stands on top of the
// manager's stack and is the active window; without one it is mapped,
// raised and focused.
class X11PlayerSecondStart : public X11PlayerWindows
{
protected:
    // The window's ICCCM state (1 normal, 3 iconic; -1 none).
    long wmState(Window window)
    {
        const std::vector<long> state = longsProperty(window, "WM_STATE", XInternAtom(client, "WM_STATE", False));
        return state.empty() ? -1 : state.front();
    }
    bool viewable(Window window)
    {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(client, window, &attributes) && attributes.map_state == IsViewable;
    }

    void checkASecondStartShowsTheMinimisedPlayer()
    {
        ASSERT_EQ(runAndStop(), 0) << standardError();  // past the first start's set-up dialog
        start();
        ASSERT_TRUE(waitForTrace("running")) << standardError();
        const Window editor = waitForClient(kEditorTitle);
        ASSERT_NE(editor, 0u) << standardError();
        ASSERT_TRUE(waitForDrawn(editor));
        // Minimised as the user does it: the window manager asked; without
        // one, taken off the screen by another client.
        constexpr long kIconic = 3, kNormal = 1;
        if (managed) {
            XIconifyWindow(client, editor, DefaultScreen(client));
            XSync(client, False);
            ASSERT_TRUE(waitUntil([&] { return wmState(editor) == kIconic && !viewable(editor); }));
        } else {
            XUnmapWindow(client, editor);
            XSync(client, False);
            ASSERT_TRUE(waitUntil([&] { return !viewable(editor); }));
        }

        const pid_t first = child;
        child = -1;
        start();
        const int status = waitForExit();
        child = first;
        EXPECT_EQ(status, 0) << standardError();

        std::string seen;
        const bool shown = waitUntil([&] {
            if (!viewable(editor)) {
                seen = "not on the screen";
            } else if (managed && wmState(editor) != kNormal) {
                seen = "iconic";
            } else if (!onTop(editor)) {
                seen = "not on top";
            } else if (managed && activeWindow() != editor) {
                seen = "not the active window";
            } else if (!hasFocus(editor)) {
                seen = "without the keyboard";
            } else {
                return true;
            }
            return false;
        });
        if (!shown)
            keepScreen("second-start");
        EXPECT_TRUE(shown) << "the editor window is " << seen;
        EXPECT_TRUE(running());
    }
};

TEST_F(X11PlayerSecondStart, ShowsTheMinimisedPlayerUnderAWindowManager)
{
    manageWindows();
    if (IsSkipped())
        return;
    checkASecondStartShowsTheMinimisedPlayer();
}

TEST_F(X11PlayerSecondStart, ShowsTheMinimisedPlayerWithoutAWindowManager)
{
    checkASecondStartShowsTheMinimisedPlayer();
}

// While a modal window runs (the quit question, a file dialog, the alert of
// a file that cannot be loaded, the about box, the driver's control panel),
// the key commands and the strip's menus of the windows below it do
// nothing: nothing opens over it, and its own key closes it as before.
TEST_F(X11PlayerWindows, AModalWindowHoldsBackTheKeysAndMenusOfTheWindowsBelowIt)
{
    ASSERT_EQ(runAndStop(), 0) << standardError();  // past the first start's set-up dialog
    writeFile(root / "zz.fxp", "not a program");
    start();
    ASSERT_TRUE(waitForTrace("running")) << standardError();
    const Window editor = waitForStripWindow();
    ASSERT_NE(editor, 0u) << standardError();
    ASSERT_TRUE(waitForDrawn(editor));
    const int strip = menuStripHeight(editor);
    Window setup = 0;  // the set-up dialog the control panel belongs to
    const auto openFrom = [&](const std::function<void()>& act) {
        const std::vector<Window> before = topLevelWindows();
        act();
        return ownWindowIn(waitForNewWindow(before));
    };
    const struct
    {
        const char* what;
        std::function<Window()> open;
        KeySym answer;  // the modal window's own key that closes it
    } cases[] = {
        {"the quit question", [&] { return openWith(XK_q, ControlMask); }, XK_Escape},
        {"the open dialog", [&] { return openWith(XK_o, ControlMask); }, XK_Escape},
        {"the alert of a file that cannot be loaded",
         [&] {
             const Window dialog = openWith(XK_o, ControlMask);
             if (!dialog || !waitForDrawn(dialog))
                 return Window(0);
             return openFrom([&] {
                 pressKey(XK_End);  // its last row, the file
                 keyUntil(XK_Return, [&] { return !shownIn(dialog); });
             });
         },
         XK_Return},
        {"the about box", [&] { return openFrom([&] { pickMenuItem(editor, 0, 0); }); }, XK_Escape},
        {"the driver's control panel",
         [&] {
             setup = openWith(XK_F1, ControlMask);
             if (!setup || !waitUntil([&] { return grab(setup).colours() > 8; }))
                 return Window(0);
             return openFrom([&] { clickContent(setup, kControlPanelX, kControlPanelY); });
         },
         XK_Escape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Window modal = c.open();
        ASSERT_NE(modal, 0u) << "it did not open\n" << standardError();
        ASSERT_TRUE(waitUntil([&] { return hasFocus(modal) && grab(modal).colours() > 8; }));
        const std::vector<Window> shown = topLevelWindows();
        // The File menu's keys and a press on the strip's first title.
        for (const KeySym key : {XK_o, XK_s, XK_q, XK_F1})
            pressKey(key, ControlMask);
        const Box panel = geometry(modal);
        const Box strips = geometry(editor);
        const bool stripCovered = strips.x + 8 >= panel.x && strips.x + 8 < panel.x + panel.width &&
                                  strips.y + strip / 2 >= panel.y && strips.y + strip / 2 < panel.y + panel.height;
        if (!stripCovered)
            click(editor, 8, strip / 2);
        // Its own key, after them: what they opened would stand over it.
        pressKey(c.answer);
        EXPECT_TRUE(waitForWindowGone(ownTopOf(modal))) << "its own key did not close it";
        std::vector<Window> left = shown;
        std::erase(left, ownTopOf(modal));
        ASSERT_TRUE(waitUntil([&] { return topLevelWindows() == left; }))
            << topLevelWindows().size() << " windows shown, " << left.size() << " before it opened\n"
            << standardError();
        if (setup && shownIn(setup)) {
            clickContent(setup, kCloseX, kCloseY);
            ASSERT_TRUE(waitForWindowGone(setup));
        }
    }
    EXPECT_TRUE(running());
}

// A stop signal that comes while a menu is open ends the player as at any
// other time: a menu of the strip (a click opens it, and it stays open) and a
// pop-up of the set-up dialog (open while the button is held) close without a
// choice, and the player ends within half a second of the signal (beside the
// end of a trivial process measured just after), with status 0 and the
// settings as it found them.
TEST_F(X11PlayerWindows, AStopSignalWhileAMenuIsOpenEndsThePlayerWithinHalfASecond)
{
    ASSERT_EQ(runAndStop(), 0) << standardError();  // past the first start's set-up dialog
    // The sanitizer's leak scan at the end is the test tree's, not the quit's.
    environmentAdded.push_back(withoutLeakCheck());
    const auto opensAMenu = [&](const std::function<void()>& act) {
        const std::vector<Window> before = topLevelWindows();
        act();
        return waitForNewWindow(before) != 0;
    };
    const struct
    {
        const char* what;
        std::function<bool(Window editor)> open;  // whether the menu opened
        int signal;
    } cases[] = {
        {"a menu of the strip",
         [&](Window editor) { return opensAMenu([&] { click(editor, 8, menuStripHeight(editor) / 2); }); }, SIGINT},
        {"a pop-up of the set-up dialog",
         [&](Window) {
             const Window dialog = openWith(XK_F1, ControlMask);
             if (!dialog || !waitUntil([&] { return grab(dialog).colours() > 8; }))
                 return false;
             return opensAMenu([&] {
                 moveTo(dialog, kDialogPopUps[0].x, kDialogPopUps[0].y);
                 pressButton();
             });
         },
         SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string found = settings();
        start();
        ASSERT_TRUE(waitForTrace("running")) << standardError();
        const Window editor = waitForStripWindow();
        ASSERT_NE(editor, 0u) << standardError();
        ASSERT_TRUE(waitForDrawn(editor));
        ASSERT_TRUE(c.open(editor)) << "no menu opened\n" << standardError();
        int status = -1;
        const auto took = endWith(child, c.signal, status);
        releaseButton();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "wait status " << status << " " << took.count() / 1000 << " ms after the signal\n"
            << standardError();
        child = -1;
        const auto control = endOfATrivialChild(c.signal);
        EXPECT_LE(took, std::chrono::milliseconds(500) + control)
            << "ended " << took.count() / 1000 << " ms after the signal (a trivial child's end: "
            << control.count() / 1000.0 << " ms)\n"
            << standardError();
        EXPECT_EQ(settings(), found);
        std::printf("%s: ended %.1f ms after the signal; a trivial child's end %.1f ms\n", c.what,
                    double(took.count()) / 1000.0, double(control.count()) / 1000.0);
    }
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

// amsynth's editor is made through a toolkit whose X error handler ends the
// process on any error of any connection, the player's own among them. At
// the first start under a window manager the set-up dialog opens beside the
// editor: both come up, and SIGINT ends the player with status 0.
TEST_F(X11PlayerWindows, AmsynthsFirstStartShowsTheEditorAndTheSetupDialogAndEndsCleanly)
{
    manageWindows();
    if (IsSkipped())
        return;
    useInstrument(kAmsynth);
    if (IsSkipped())
        return;
    start();
    const Window editor = waitForClient("amsynth");
    ASSERT_NE(editor, 0u) << standardError();
    const Window dialog = waitForClient(kDialogTitle);
    ASSERT_NE(dialog, 0u) << standardError();
    EXPECT_TRUE(waitUntil([&] { return grab(dialog).colours() > 8; })) << "the set-up dialog is blank";
    EXPECT_TRUE(waitForDrawn(editor)) << "the editor is blank";
    ::kill(child, SIGINT);
    EXPECT_EQ(waitForExit(), 0) << standardError();
}

// The player's modal windows with a real instrument (Nekobi), whose editor
// draws through a window of its own: each opens above the window it belongs
// to with the keyboard, under a window manager and without one, gives the
// keyboard back to the editor when it closes, and opens where it belongs.
class X11PlayerModalWindows : public X11PlayerWindows
{
protected:
    void SetUp() override
    {
        X11PlayerWindows::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        useInstrument(kNekobi);
    }

    // The player started, its editor drawn; at the first start the set-up
    // dialog shows too.
    void startWithEditor()
    {
        start();
        editor = waitForClient("Nekobi");
        ASSERT_NE(editor, 0u) << standardError();
        ASSERT_TRUE(waitForDrawn(editor));
    }

    // Whether the screen shows the dialog's background at points of the
    // window (none given: its inner corners), over the editor or not.
    using Points = std::vector<std::pair<int, int>>;
    bool shownOnScreen(Window window, Points points = {})
    {
        const Box box = geometry(window);
        if (box.width < 16 || box.height < 16)
            return false;
        if (points.empty())
            points = {{4, 4}, {box.width - 5, 4}, {4, box.height - 5}, {box.width - 5, box.height - 5}};
        for (const auto& [x, y] : points) {
            const Image shown = screen({box.x + x, box.y + y, 1, 1});
            if (shown.empty() || shown.at(0, 0) != kDialogBackground)
                return false;
        }
        return true;
    }
    // The window opened above the others with the keyboard and drawn.
    void checkInFront(Window window, const char* what, const Points& points = {})
    {
        ASSERT_NE(window, 0u) << what << " did not open\n" << standardError();
        const bool inFront =
            waitUntil([&] { return hasFocus(window) && onTop(window) && shownOnScreen(window, points); });
        if (!inFront)
            keepScreen("in-front");
        EXPECT_TRUE(inFront) << what << ": the keyboard " << (hasFocus(window) ? "in it" : "elsewhere") << ", "
                             << (onTop(window) ? "on top" : "not on top") << ", "
                             << (shownOnScreen(window, points) ? "shown" : "hidden on the screen");
    }
    // The window closed by the key, the keyboard back on the editor.
    void checkClosesBackToEditor(Window window, KeySym key, const char* what)
    {
        EXPECT_TRUE(keyUntil(key, [&] { return !shownIn(window) && !shownIn(ownTopOf(window)); })) << what;
        EXPECT_TRUE(waitUntil([&] { return hasFocus(editor); })) << what << ": the keyboard is not back on the editor";
    }
    // The quit question, the open dialog and the alert of a file that
    // cannot be loaded (the open dialog's last row, chosen with Return),
    // then the set-up dialog opened again and its control panel, each
    // above the window it belongs to with the keyboard, which goes back to
    // that window when they close.
    void checkEachOpensInFront()
    {
        ASSERT_NO_FATAL_FAILURE(startWithEditor());
        // The set-up dialog of the first start, closed by its Close button.
        const Window setup = waitForClient(kDialogTitle);
        ASSERT_NE(setup, 0u) << standardError();
        ASSERT_TRUE(waitUntil([&] { return grab(setup).colours() > 8; }));
        // Points of its background between the groups and the buttons.
        checkInFront(setup, "the set-up dialog", {{20, 300}, {160, 305}, {210, 170}});
        clickContent(setup, kCloseX, kCloseY);
        EXPECT_TRUE(waitUntil([&] { return !shownIn(ownTopOf(setup)) && hasFocus(editor); }))
            << "the set-up dialog: the keyboard is not back on the editor";

        const Window question = openWith(XK_q, ControlMask);
        checkInFront(question, "the quit question");
        checkClosesBackToEditor(question, XK_Escape, "the quit question");
        EXPECT_TRUE(running()) << "Escape at the question goes on playing";

        writeFile(root / "zz.fxp", "not a program");
        const Window dialog = openWith(XK_o, ControlMask);
        checkInFront(dialog, "the open dialog");
        const std::vector<Window> before = topLevelWindows();
        pressKey(XK_End);
        ASSERT_TRUE(keyUntil(XK_Return, [&] { return !shownIn(ownTopOf(dialog)); })) << "the open dialog stayed open";
        const Window alert = ownWindowIn(waitForNewWindow(before));
        checkInFront(alert, "the alert of a file that cannot be loaded");
        checkClosesBackToEditor(alert, XK_Return, "the alert");

        // The set-up dialog opened again from its key, now that an alert
        // gave the keyboard back to the editor (the editor, made active
        // again, once took the keyboard back from it); the keys typed reach
        // it (Tab moves its focus ring).
        const Window again = openWith(XK_F1, ControlMask);
        checkInFront(again, "the set-up dialog opened again", {{20, 300}, {160, 305}, {210, 170}});
        const Image unfocused = grab(again);
        EXPECT_TRUE(keyUntil(XK_Tab, [&] { return grab(again) != unfocused; }))
            << "the set-up dialog opened again: Tab did not reach it";
        // Its control panel above it, which gives the keyboard back to it.
        const std::vector<Window> beforePanel = topLevelWindows();
        clickContent(again, kControlPanelX, kControlPanelY);
        const Window panel = ownWindowIn(waitForNewWindow(beforePanel));
        checkInFront(panel, "the control panel");
        EXPECT_TRUE(keyUntil(XK_Escape, [&] { return !shownIn(panel) && !shownIn(ownTopOf(panel)); }))
            << "the control panel";
        EXPECT_TRUE(waitUntil([&] { return hasFocus(again); }))
            << "the control panel: the keyboard is not back on the set-up dialog";
        clickContent(again, kCloseX, kCloseY);
        EXPECT_TRUE(waitUntil([&] { return !shownIn(ownTopOf(again)) && hasFocus(editor); }))
            << "the set-up dialog opened again: the keyboard is not back on the editor";
    }

    Window editor = 0;
};

TEST_F(X11PlayerModalWindows, EachOpensAboveTheEditorWithTheKeyboardUnderAWindowManager)
{
    manageWindows();
    if (IsSkipped())
        return;
    checkEachOpensInFront();
}

TEST_F(X11PlayerModalWindows, EachOpensAboveTheEditorWithTheKeyboardWithoutAWindowManager)
{
    checkEachOpensInFront();
}

// A dialog opened twice stands in the same place both times, where it
// belongs: in the middle of the screen. Under a window manager, which
// carries out a window's first moves on its own time.
TEST_F(X11PlayerModalWindows, ADialogOpensInTheMiddleOfTheScreenEveryTime)
{
    manageWindows();
    if (IsSkipped())
        return;
    ASSERT_EQ(runAndStop(), 0) << standardError();  // past the first start's set-up dialog
    ASSERT_NO_FATAL_FAILURE(startWithEditor());
    const struct
    {
        const char* what;
        std::function<Window()> open;
    } cases[] = {
        {"the save dialog", [&] { return openWith(XK_s, ControlMask); }},
        // The application menu's first item.
        {"the about box",
         [&] {
             const std::vector<Window> before = topLevelWindows();
             return pickMenuItem(editor, 0, 0) ? ownWindowIn(waitForNewWindow(before)) : Window(0);
         }},
    };
    const Screen* shown = DefaultScreenOfDisplay(client);
    for (const auto& c : cases)
        for (int time = 1; time <= 2; ++time) {
            const Window dialog = c.open();
            ASSERT_NE(dialog, 0u) << c.what << " did not open";
            ASSERT_TRUE(waitForDrawn(dialog)) << c.what;
            Box box;
            const bool centred = waitUntil([&] {
                box = geometry(dialog);
                return box.x == (shown->width - box.width) / 2 && box.y == (shown->height - box.height) / 2;
            });
            EXPECT_TRUE(centred) << c.what << " opened " << time << " time(s): at " << box.x << "," << box.y
                                 << ", " << box.width << "x" << box.height;
            ASSERT_TRUE(keyUntil(XK_Escape, [&] { return !shownIn(ownTopOf(dialog)); })) << c.what;
        }
}

// Escape cancels the save dialog at once, although its name field has the
// keyboard.
TEST_F(X11PlayerModalWindows, EscapeCancelsTheSaveDialog)
{
    ASSERT_EQ(runAndStop(), 0) << standardError();
    ASSERT_NO_FATAL_FAILURE(startWithEditor());
    const Window dialog = openWith(XK_s, ControlMask);
    ASSERT_NE(dialog, 0u) << "the save dialog did not open";
    ASSERT_TRUE(waitUntil([&] { return hasFocus(dialog) && grab(dialog).colours() > 8; }));
    pressKey(XK_Escape);
    EXPECT_TRUE(waitForWindowGone(dialog)) << "Escape left the save dialog open";
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_NE(entry.path().extension(), ".fxp") << entry.path() << " was saved";
}

// ---- instruments' editors -----------------------------------------------------------------

// The tests' own instrument with an editor window of its own
// (PlayerTestInstrument.cpp): its colour and size.
constexpr uint32_t kTestEditorColour = 0x3366CC;
constexpr int kTestEditorWidth = 200, kTestEditorHeight = 120;
// The title of its own dialog (TW_TEST_INSTRUMENT_DIALOG).
const char* const kInstrumentDialogTitle = "Instrument Notice";

// An instrument's editor in the player's window under a window manager, on
// a start after the first (no set-up dialog in front of it) with the null
// output: the strip above the editor drawn with its titles, the editor
// below it at its size.
class X11InstrumentEditors : public X11PlayerWindows
{
protected:
    void SetUp() override
    {
        X11PlayerWindows::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        fs::create_directories(settingsFolder());
        writeFile(settingsFile(), "<Defaults><list name=\"Entries\" type=\"list\">"
                                  "<item><string name=\"Group\" value=\"ToneWrightAudio\"/><member name=\"Values\">"
                                  "<string name=\"ASIO Driver\" value=\"Null Output\"/></member></item>"
                                  "<item><string name=\"Group\" value=\"ToneWright\"/><member name=\"Values\">"
                                  "<int name=\"First Start\" value=\"1\"/></member></item></list></Defaults>");
        manageWindows();
    }

    // Starts the player until its editor opened.
    void startWithEditor(const Lines& extra = {})
    {
        start(extra);
        waitUntil([&] { return traced("editor open") || traced("no editor"); });
        ASSERT_TRUE(traced("editor open")) << standardError();
    }
    // The same with the real instrument as plugin.vst; the test skips
    // without it.
    void startWith(const RealInstrument& instrument)
    {
        useInstrument(instrument);
        if (IsSkipped())
            return;
        startWithEditor();
    }

    // The shown window with a strip (the editor's), inside its frame; 0
    // when none comes in time.
    Window waitForEditorWindow()
    {
        Window found = 0;
        waitUntil([&] {
            for (Window top : topLevelWindows()) {
                std::vector<Window> candidates = childrenOf(top);
                candidates.push_back(top);
                for (Window window : candidates)
                    if (menuStripHeight(window) > 0)
                        return (found = window) != 0;
            }
            return false;
        });
        return found;
    }

    // The window's child below its strip: the content's own window.
    Window contentOf(Window editor)
    {
        const int strip = menuStripHeight(editor);
        for (Window child : childrenOf(editor)) {
            XWindowAttributes attributes{};
            if (strip > 0 && XGetWindowAttributes(client, child, &attributes) && attributes.y == strip)
                return child;
        }
        return 0;
    }

    // Whether the screen shows the strip drawn at the top of the window's
    // box: mostly its background, and the dark text of its titles.
    bool stripDrawn(const Box& box, int strip)
    {
        const Image top = screen({box.x, box.y, box.width, strip});
        if (top.empty())
            return false;
        const auto dark = [](uint32_t rgb) {
            return ((rgb >> 16) & 0xFF) < 0x60 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60;
        };
        size_t background = 0;
        bool text = false;
        for (uint32_t rgb : top.pixels) {
            background += rgb == kStripBackground;
            text = text || dark(rgb);
        }
        return text && background * 2 > top.pixels.size();
    }

    // The editor's window shows the strip drawn above the instrument's
    // editor, whose pixels at the points (counted from below the strip)
    // pass the check.
    void expectEditorBelowTheStrip(const char* what, const std::vector<std::pair<int, int>>& points,
                                   const std::function<bool(uint32_t)>& editorPixel)
    {
        const Window editor = waitForEditorWindow();
        ASSERT_NE(editor, 0u) << what << ": no window with a strip\n" << standardError();
        const int strip = menuStripHeight(editor);
        std::string seen;
        const bool whole = waitUntil([&] {
            const Box box = geometry(editor);
            if (!stripDrawn(box, strip)) {
                seen = "the strip is not drawn";
                return false;
            }
            const Image content = screen({box.x, box.y + strip, box.width, box.height - strip});
            for (const auto& [x, y] : points)
                if (content.empty() || x >= content.width || y >= content.height || !editorPixel(content.at(x, y))) {
                    seen = "the editor is not drawn at " + std::to_string(x) + "," + std::to_string(y);
                    return false;
                }
            return true;
        });
        if (!whole)
            keepScreen(what);
        EXPECT_TRUE(whole) << what << ": " << seen;
    }

    // The editor's window holds the strip and, below it, the content at
    // the editor's size.
    void expectEditorOfSize(int width, int height)
    {
        const Window editor = waitForEditorWindow();
        ASSERT_NE(editor, 0u) << "no window with a strip\n" << standardError();
        const int strip = menuStripHeight(editor);
        Box content;
        const bool sized = waitUntil([&] {
            content = geometry(contentOf(editor));
            const Box box = geometry(editor);
            return content.width == width && content.height == height && box.width == width &&
                   box.height == strip + height;
        });
        EXPECT_TRUE(sized) << "the content is " << content.width << "x" << content.height << ", not " << width
                           << "x" << height;
    }

    // SIGINT ends the player with status 0.
    void expectCleanEnd()
    {
        ::kill(child, SIGINT);
        EXPECT_EQ(waitForExit(), 0) << standardError();
    }
};

// An editor that places a window of its own at the top of the player's
// window (as a toolkit does with the window it was handed), as it opens or
// later: the window goes below the strip, which stays drawn above it.
TEST_F(X11InstrumentEditors, AnEditorWindowPlacedAtTheTopShowsBelowTheDrawnStrip)
{
    makeContents(Instrument::TestInstrument);
    const std::vector<std::pair<int, int>> corners = {
        {3, 3}, {kTestEditorWidth - 3, 3}, {3, kTestEditorHeight - 3}, {kTestEditorWidth - 3, kTestEditorHeight - 3}};
    for (const char* mode : {"top", "top-idle"}) {
        SCOPED_TRACE(mode);
        ASSERT_NO_FATAL_FAILURE(startWithEditor({std::string("TW_TEST_INSTRUMENT_WINDOW=") + mode}));
        expectEditorBelowTheStrip(mode, corners, [](uint32_t rgb) { return rgb == kTestEditorColour; });
        expectCleanEnd();
    }
}

// An instrument's own dialog that opens as its editor opens (LSP's update
// notice on its first run), before the player's window shows: a window
// manager puts the window shown last on top, and the dialog names as its
// owner the editor's window, which the manager does not know. It stays above
// the player's window, as a dialog that opens later does, also when the
// user brings the player's window to the front from a task bar.
TEST_F(X11InstrumentEditors, AnInstrumentsOwnDialogOpenedWithItsEditorStaysAboveThePlayersWindow)
{
    makeContents(Instrument::TestInstrument);
    ASSERT_NO_FATAL_FAILURE(startWithEditor({"TW_TEST_INSTRUMENT_DIALOG=1"}));
    const Window editor = waitForEditorWindow();
    const Window dialog = waitForClient(kInstrumentDialogTitle);
    ASSERT_NE(editor, 0u) << standardError();
    ASSERT_NE(dialog, 0u) << standardError();
    // Bottom to top, as the window manager stacks them.
    std::string order;
    const auto dialogAbove = [&] {
        const std::vector<long> stack =
            longsProperty(DefaultRootWindow(client), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
        order.clear();
        for (long window : stack)
            if (Window(window) == editor || Window(window) == dialog)
                order += Window(window) == editor ? "player " : "dialog ";
        return order == "player dialog ";
    };
    EXPECT_TRUE(waitUntil(dialogAbove)) << "bottom to top: " << order;
    // A window of another program takes the front and the keyboard; the
    // user brings the player's back.
    const Window other = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 64, 64, 0, 0, 0);
    XMapWindow(client, other);
    XSync(client, False);
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == other; }));
    XEvent activate{};
    activate.xclient.type = ClientMessage;
    activate.xclient.window = editor;
    activate.xclient.message_type = XInternAtom(client, "_NET_ACTIVE_WINDOW", False);
    activate.xclient.format = 32;
    activate.xclient.data.l[0] = 2;  // the user's request, through a task bar
    XSendEvent(client, DefaultRootWindow(client), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &activate);
    XSync(client, False);
    ASSERT_TRUE(waitUntil([&] { return activeWindow() != other; }));
    EXPECT_TRUE(dialogAbove()) << "after the player's window was brought to the front, bottom to top: " << order;
    XDestroyWindow(client, other);
    expectCleanEnd();
}

// amsynth's toolkit makes its editor's window apart and places it in the
// window it was handed. Its skin is no black of a window nobody drew, in the
// corners and across the middle.
TEST_F(X11InstrumentEditors, AmsynthsEditorShowsWholeBelowTheDrawnStrip)
{
    startWith(kAmsynth);
    if (IsSkipped() || HasFatalFailure())
        return;
    expectEditorBelowTheStrip("amsynth", {{5, 5}, {594, 5}, {5, 394}, {594, 394}, {150, 200}, {300, 200}, {450, 200}},
                              [](uint32_t rgb) { return rgb != 0; });
    expectCleanEnd();
}

// An editor that says its size only once it is open: the window takes that
// size below the strip.
TEST_F(X11InstrumentEditors, AnEditorThatSaysItsSizeOnlyOnceOpenGetsAWindowOfThatSize)
{
    makeContents(Instrument::TestInstrument);
    ASSERT_NO_FATAL_FAILURE(startWithEditor({"TW_TEST_INSTRUMENT_RECT_AFTER_OPEN=1"}));
    expectEditorOfSize(kTestEditorWidth, kTestEditorHeight);
    expectCleanEnd();
}

// LSP's trigger says its editor's size (960 x 590) only once the editor is
// open, and makes its window small before it gives it that size. It draws
// on a thread of its own while it gets no idle time, as at the program's
// end.
TEST_F(X11InstrumentEditors, LspsTriggerOpensItsEditorAtItsSizeAndEndsCleanly)
{
    startWith(kLspTrigger);
    if (IsSkipped() || HasFatalFailure())
        return;
    expectEditorOfSize(960, 590);
    expectCleanEnd();
}

}  // namespace
