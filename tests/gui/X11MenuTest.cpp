// The menus on an X server of the test's own (Xvfb): the application's menu
// bar as a strip at the top of the front document window, above its
// content; a menu opened by a click on its title (XTest) in a window of its
// own; an item chosen there reaching its target as "MenuSelect"; a pop-up
// asked for at the screen's bottom kept on the screen; a shortcut chosen
// from the keyboard without a menu opening. The other client (the user) is
// played from a thread on a connection of its own while the test runs our
// loop. Without Xvfb the tests skip.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "core/FMessage.h"
#include "frame/GApplication.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UWindowEventHandler.h"
#include "platform/window/MenuWindows.h"
#include "platform/window/NativeWindows.h"
#include "platform/window/X11Windowing.h"

// The shared fixture brings in Xlib's headers as well: after ours.
#include "X11TestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace tp = tw::platform;

namespace {

// Logs the tags of the "MenuSelect" messages it gets.
class ChoiceLog : public CmObject
{
public:
    int32 notify(FMessage* message) override
    {
        if (message->is("MenuSelect"))
            tags.push_back(int32(message->getIntAttr("Tag")));
        return message->is("MenuCanSelect") ? 1 : 0;
    }
    std::atomic<int32> last{0};
    std::vector<int32> tags;
};

class X11Menu : public tw::test::XvfbClientSuite
{
protected:
    void SetUp() override
    {
        XvfbClientSuite::SetUp();
        if (setUpStopped())
            return;
        root = DefaultRootWindow(client);
        controller = new UController;
        application = new GApplication(1, "Menu Player", false);
        controller->setApplication(application);
        glue = new UCarbonEventHandler;
        glue->installApplicationHandlers();
        window = new UDocWindow(URect(200, 150, 600, 450), 0x10, "Player");
        UWindowEventHandler::installWindowHandler(window);
        window->show();

        auto* bar = new UMenuBar;
        file = new UMenu("File");
        file->appendItem("Open", 2, &choices, nullptr, 0)->setShortcut(UKeyCode('O', 0, UKeyCode::kCommand));
        file->appendItem("Save", 4, &choices, nullptr, 0)->setShortcut(UKeyCode('S', 0, UKeyCode::kCommand));
        file->appendItem("~-~", 0, nullptr, nullptr, 0);
        file->appendItem("Close", 3, &choices, nullptr, 0)->setChecked(true);
        bar->addMenu(file);
        bar->addMenu(new UMenu("Edit"));
        controller->setMenuBar(bar);
        bar->release();
        UController::getMenuBar()->install(nullptr);
        runLoop();
    }
    void TearDown() override
    {
        if (client == nullptr && why.empty())
            return;
        if (glue != nullptr) {
            controller->setMenuBar(nullptr);
            window->close();
            glue->removeHandlers();
            glue->release();
            controller->setApplication(nullptr);
            application->release();
            controller->release();
        }
        tp::X11Windowing::sync();
        closeClient();
        XvfbClientSuite::TearDown();
    }

    void runLoop() { tw::test::runX11Loop(client, glue); }

    // Runs our loop until the condition holds or the time is over.
    bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end)
            glue->runEventLoopPass();
        tp::X11Windowing::sync();
        return done();
    }

    // The user's side, on the test's own connection.
    void click(Display* user, int x, int y)
    {
        XTestFakeMotionEvent(user, 0, x, y, CurrentTime);
        XTestFakeButtonEvent(user, 1, True, CurrentTime);
        XTestFakeButtonEvent(user, 1, False, CurrentTime);
        XSync(user, False);
    }

    // The screen's pixels of a rectangle, as A, R, G, B bytes.
    static std::vector<uint8> shoot(Display* user, Window from, int x, int y, int width, int height)
    {
        std::vector<uint8> pixels(size_t(width) * size_t(height) * 4, 0);
        XImage* shot = XGetImage(user, from, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (shot == nullptr)
            return {};
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const unsigned long pixel = XGetPixel(shot, column, row);
                uint8* at = pixels.data() + (size_t(row) * size_t(width) + size_t(column)) * 4;
                at[0] = 0xFF;
                at[1] = uint8(pixel >> 16);
                at[2] = uint8(pixel >> 8);
                at[3] = uint8(pixel);
            }
        XDestroyImage(shot);
        return pixels;
    }

    // Our override-redirect windows the server shows (the open menus).
    static std::vector<Window> shownMenus(Display* user, Window root)
    {
        std::vector<Window> found;
        Window rootOfTree = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(user, root, &rootOfTree, &parent, &children, &count))
            return found;
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(user, children[i], &attributes) && attributes.override_redirect &&
                attributes.map_state == IsViewable && attributes.width > 20)
                found.push_back(children[i]);
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }

    // Waits (on the user's side) until a menu is shown, and answers its place.
    static bool waitForMenu(Display* user, Window root, XWindowAttributes& place)
    {
        for (int i = 0; i < 500; ++i) {
            const std::vector<Window> menus = shownMenus(user, root);
            if (!menus.empty() && XGetWindowAttributes(user, menus.back(), &place))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    Window root = 0;
    UController* controller = nullptr;
    GApplication* application = nullptr;
    UCarbonEventHandler* glue = nullptr;
    UDocWindow* window = nullptr;
    UMenu* file = nullptr;
    ChoiceLog choices;
};

TEST_F(X11Menu, TheStripSitsAboveTheContent)
{
    tp::WindowRef ref = window->getWindowRef();
    EXPECT_EQ(tp::getMenuBarWindow(), ref);
    const int16 strip = tp::getMenuStripHeight();
    ASSERT_GT(strip, 0);
    tp::ShortRect content;
    tp::getWindowBounds(ref, tp::kWindowContentRgn, content);
    EXPECT_EQ(content.width(), 400);  // the content keeps its size
    EXPECT_EQ(content.height(), 300);
    XWindowAttributes outer;
    ASSERT_TRUE(XGetWindowAttributes(client, tp::X11Windowing::windowId(ref), &outer));
    EXPECT_EQ(outer.height, 300 + strip);
    // A plug-in's editor opens in the content area, below the strip.
    const auto contentWindow = Window(tp::getNativeWindowHandle(ref));
    XWindowAttributes inner;
    ASSERT_TRUE(XGetWindowAttributes(client, contentWindow, &inner));
    EXPECT_EQ(inner.y, strip);
    EXPECT_EQ(inner.height, 300);

    const std::vector<uint8> pixels = shoot(client, tp::X11Windowing::windowId(ref), 0, 0, 400, strip);
    ASSERT_FALSE(pixels.empty());
    std::filesystem::create_directories(TW_DRAW_SNAPSHOT_DIR);
    EXPECT_TRUE(tw::test::writePng(pixels, 400, strip, std::string(TW_DRAW_SNAPSHOT_DIR) + "/x11-menu-strip.png"));
    // The strip is drawn: its background is no black of an undrawn window.
    EXPECT_NE(pixels[size_t(strip / 2) * 400 * 4 + 390 * 4 + 1], 0);
}

TEST_F(X11Menu, AClickOpensAMenuAndAnItemIsChosen)
{
    tp::ShortRect title;
    ASSERT_TRUE(tp::getMenuTitleBounds(tp::getMenuHandle(tp::MenuID(file->getPlatformMenuId())), title));
    std::atomic<bool> shown{false};
    std::atomic<bool> saved{false};
    XWindowAttributes place{};
    std::thread user([&] {
        Display* own = XOpenDisplay(server->displayName().c_str());
        ASSERT_NE(own, nullptr);
        click(own, (title.left + title.right) / 2, (title.top + title.bottom) / 2);
        if (waitForMenu(own, DefaultRootWindow(own), place)) {
            shown = true;
            const std::vector<uint8> pixels =
                shoot(own, DefaultRootWindow(own), place.x, place.y, place.width, place.height);
            saved = tw::test::writePng(pixels, place.width, place.height,
                                       std::string(TW_DRAW_SNAPSHOT_DIR) + "/x11-menu-open.png");
            // "Save" is the second row.
            click(own, place.x + 30, place.y + 1 + 20 + 10);
        }
        XCloseDisplay(own);
    });
    std::filesystem::create_directories(TW_DRAW_SNAPSHOT_DIR);
    const bool chosen = runUntil([&] { return !choices.tags.empty(); });
    user.join();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(saved);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(choices.tags, std::vector<int32>{4});
    EXPECT_TRUE(shownMenus(client, root).empty());  // the menu went again
}

}  // namespace

namespace {

TEST_F(X11Menu, APopUpAtTheBottomStaysOnTheScreen)
{
    const int screenHeight = DisplayHeight(client, DefaultScreen(client));
    std::atomic<bool> shown{false};
    XWindowAttributes place{};
    std::thread user([&] {
        Display* own = XOpenDisplay(server->displayName().c_str());
        ASSERT_NE(own, nullptr);
        shown = waitForMenu(own, DefaultRootWindow(own), place);
        XTestFakeKeyEvent(own, XKeysymToKeycode(own, XK_Escape), True, CurrentTime);
        XTestFakeKeyEvent(own, XKeysymToKeycode(own, XK_Escape), False, CurrentTime);
        XSync(own, False);
        XCloseDisplay(own);
    });
    UMenu menu("Pop");
    for (const char* title : {"One", "Two", "Three"})
        menu.appendItem(title, 1, &choices, nullptr, 0);
    const int32 chosen = menu.popup(UPoint(300, screenHeight - 5), -1, nullptr, UMenu::kNoPreselect);
    user.join();
    EXPECT_EQ(chosen, -1);  // closed with Escape
    ASSERT_TRUE(shown);
    EXPECT_EQ(place.x, 300);
    EXPECT_EQ(place.y + place.height, screenHeight - 6);
    EXPECT_TRUE(choices.tags.empty());
}

TEST_F(X11Menu, AShortcutFiresWithoutAMenuOpening)
{
    std::atomic<int32> menusSeen{0};
    std::thread user([&] {
        Display* own = XOpenDisplay(server->displayName().c_str());
        ASSERT_NE(own, nullptr);
        const KeyCode control = XKeysymToKeycode(own, XK_Control_L);
        const KeyCode s = XKeysymToKeycode(own, XK_s);
        XTestFakeKeyEvent(own, control, True, CurrentTime);
        XTestFakeKeyEvent(own, s, True, CurrentTime);
        XTestFakeKeyEvent(own, s, False, CurrentTime);
        XTestFakeKeyEvent(own, control, False, CurrentTime);
        XSync(own, False);
        for (int i = 0; i < 20; ++i) {
            menusSeen += int32(shownMenus(own, DefaultRootWindow(own)).size());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        XCloseDisplay(own);
    });
    const bool chosen = runUntil([&] { return !choices.tags.empty(); });
    user.join();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(choices.tags, std::vector<int32>{4});
    EXPECT_EQ(menusSeen, 0);
}

}  // namespace
