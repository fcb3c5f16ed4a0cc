// The player's windows as a user sees them on an X server of the test's own,
// without a window manager and under openbox: pop-up menus above the dialog
// they belong to, the strip of menu titles on the document window only, the
// editor window whole under a window manager. What the screen shows is read
// from the root window's pixels at chosen points.
#include "X11PlayerSession.h"

#include "../platform/WindowManagerProcess.h"

namespace {

using namespace tw::test;

const char* const kDialogTitle = "Preferences";

// The pop-ups of the set-up dialog (points of its content): the driver and
// the MIDI input.
struct PopUp
{
    const char* what;
    int x, y;
};
constexpr PopUp kDialogPopUps[] = {{"the driver pop-up", 100, 22}, {"the MIDI Input pop-up", 100, 211}};

// The frame every open menu is drawn with.
constexpr uint32_t kMenuFrame = 0x8C8C8C;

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
        Window rootWindow = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(client, frame, &rootWindow, &parent, &children, &count))
            return 0;
        for (unsigned i = 0; i < count && found == 0; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(client, children[i], &attributes) && attributes.map_state == IsViewable &&
                windowTitle(children[i]) == title)
                found = children[i];
        }
        if (children)
            XFree(children);
        return found;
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
        const Window menu = waitForNewWindow(before, std::chrono::seconds(20));
        if (!menu) {
            releaseButton();
            FAIL() << what << ": no menu opened\n" << standardError();
        }
        const Box box = geometry(menu);
        const bool shown = waitUntil([&] { return menuShownAt(box); }, std::chrono::seconds(10));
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

}  // namespace
