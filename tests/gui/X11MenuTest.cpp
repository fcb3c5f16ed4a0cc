// The menus on an X server of the test's own (Xvfb): the application's menu
// bar as a strip at the top of the front document window, above its
// content, a title too long for it cut; a menu opened by a click on its title (XTest) in a window of its
// own; an item chosen there reaching its target as "MenuSelect"; a pop-up
// asked for at the screen's bottom kept on the screen; a pop-up opened by a
// click staying open for the next click, a drag's release choosing; a
// press on a window in front of the strip reaching that window; a
// shortcut chosen from the keyboard without a menu opening; the strip coming to a window
// shown after the bar, a child another program made in the window before
// the bar staying in sight, the handle for another program's window (the
// content's own window, below a strip that comes later), a window another
// program placed at the top of ours going below the strip, the bar taken
// down after its window went. The other client (the user) is played from a
// thread on a connection of its own while the test runs our loop. Without
// Xvfb the tests skip.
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
#include "gui/dialogs/UModalDialog.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UWindowEventHandler.h"
#include "platform/window/MenuWindows.h"
#include "platform/window/NativeViews.h"
#include "platform/window/NativeWindows.h"
#include "platform/window/X11Windowing.h"

// The shared fixture brings in Xlib's headers as well: after ours.
#include "X11TestSupport.h"
#include "WaitFor.h"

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

// A dialog that counts the presses that reach it.
class PressedDialog : public UModalDialog
{
public:
    explicit PressedDialog(const URect& frame) : UModalDialog(frame, 0, "In front") {}
    bool onMouseDown(const UPoint&) override
    {
        ++presses;
        return true;
    }
    std::atomic<int32> presses{0};
};

class X11Menu : public tw::test::XvfbClientSuite
{
protected:
    void SetUp() override
    {
        startApplication();
        if (setUpStopped())
            return;
        window = showWindow(URect(200, 150, 600, 450));
        installBar();
        runLoop();
    }

    // The application without a window or a bar.
    void startApplication()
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
    }

    UDocWindow* showWindow(const URect& frame)
    {
        auto* shown = new UDocWindow(frame, 0x10, "Player");
        UWindowEventHandler::installWindowHandler(shown);
        shown->show();
        return shown;
    }

    // The application's bar, with the strip on the front document window.
    void installBar()
    {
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
    }
    void TearDown() override
    {
        if (client == nullptr && why.empty())
            return;
        if (glue != nullptr) {
            controller->setMenuBar(nullptr);
            if (window != nullptr)
                window->close();
            if (other != nullptr)
                other->close();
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

    // Runs our loop and lets the server work until the condition holds or
    // the time is over.
    bool settleUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        runLoop();
        while (!done() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            runLoop();
        }
        return done();
    }

    // The screen's colour at a point of a window, as 0xRRGGBB.
    uint32 screenColourAt(Window window, int x, int y)
    {
        int rootX = 0;
        int rootY = 0;
        Window child = 0;
        XTranslateCoordinates(client, window, root, x, y, &rootX, &rootY, &child);
        const std::vector<uint8> pixel = shoot(client, root, rootX, rootY, 1, 1);
        return pixel.empty() ? 0xFFFFFFFFu : tw::test::rgbAt(pixel, 1, 0, 0);
    }

    int outerHeight(UWindow* shown)
    {
        XWindowAttributes outer{};
        XGetWindowAttributes(client, tp::X11Windowing::windowId(shown->getWindowRef()), &outer);
        return outer.height;
    }

    static Window parentOf(Display* display, Window window)
    {
        Window rootOfTree = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &rootOfTree, &parent, &children, &count))
            return 0;
        if (children != nullptr)
            XFree(children);
        return parent;
    }

    // Runs our loop until the condition holds or the time is over.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = tw::test::kNoProgress)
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
    UDocWindow* other = nullptr;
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

// Another program's window placed at the top of a window with a strip (a
// toolkit puts an editor's window it made elsewhere at the top of the window
// that holds the one it was handed) goes into the content's window at the
// same place, below the strip, and is the content's foreign view.
TEST_F(X11Menu, AWindowPlacedAtTheTopOfAWindowWithAStripGoesBelowIt)
{
    tp::WindowRef ref = window->getWindowRef();
    const int16 strip = tp::getMenuStripHeight();
    ASSERT_GT(strip, 0);
    const Window outer = tp::X11Windowing::windowId(ref);
    const auto content = Window(tp::getNativeWindowHandle(ref));
    ASSERT_NE(content, outer);
    Display* other = XOpenDisplay(server->displayName().c_str());
    ASSERT_NE(other, nullptr);
    constexpr unsigned long kGreen = 0x00C000;
    const Window child = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 200, 100, 0, 0, kGreen);
    XReparentWindow(other, child, outer, 0, 0);
    XMapWindow(other, child);
    XSync(other, False);

    const bool below = settleUntil([&] {
        return parentOf(client, child) == content && screenColourAt(content, 5, 5) == kGreen;
    });
    EXPECT_TRUE(below) << "the window stayed at the top, under the content's window";
    EXPECT_EQ(parentOf(client, child), content);
    EXPECT_EQ(screenColourAt(content, 195, 95), kGreen);
    EXPECT_NE(screenColourAt(outer, 5, strip / 2), kGreen) << "the window covers the strip";
    XWindowAttributes placed;
    ASSERT_TRUE(XGetWindowAttributes(client, child, &placed));
    EXPECT_EQ(placed.x, 0);
    EXPECT_EQ(placed.y, 0);
    int foreign = 0;
    for (tp::NativeView* view : tp::getSubviews(tp::findViewById(tp::getRootView(ref), tp::kViewWindowContentId)))
        foreign += tp::isForeignView(view) && tp::getForeignHandle(view) == uint64(child);
    EXPECT_EQ(foreign, 1);
    XCloseDisplay(other);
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

// A first title too long for the strip is cut (with an ellipsis) to what the
// others leave it: every title lies within the window, in order.
TEST_F(X11Menu, ATitleTooLongForTheStripIsCutAndEveryTitleStaysWithinTheWindow)
{
    auto* bar = new UMenuBar;
    auto* first = new UMenu((std::string(60, 'W') + " Standalone").c_str());
    bar->addMenu(first);
    bar->addMenu(new UMenu("File"));
    bar->addMenu(new UMenu("Help"));
    controller->setMenuBar(bar);
    bar->release();
    UController::getMenuBar()->install(nullptr);
    runLoop();
    tp::ShortRect content;
    tp::getWindowBounds(window->getWindowRef(), tp::kWindowContentRgn, content);
    int16 left = content.left;
    for (int32 i = 0; i < UController::getMenuBar()->getMenuCount(); ++i) {
        tp::ShortRect title;
        UMenu* menu = UController::getMenuBar()->getMenu(i);
        ASSERT_TRUE(tp::getMenuTitleBounds(tp::getMenuHandle(tp::MenuID(menu->getPlatformMenuId())), title));
        EXPECT_EQ(title.left, left) << menu->getTitle();
        EXPECT_GT(title.width(), 20) << menu->getTitle();
        EXPECT_LE(title.right, content.right) << menu->getTitle();
        left = title.right;
    }
    EXPECT_EQ(left, content.right) << "the cut title leaves no room unused";
    const int16 strip = tp::getMenuStripHeight();
    const std::vector<uint8> pixels = shoot(client, tp::X11Windowing::windowId(window->getWindowRef()), 0, 0, 400, strip);
    std::filesystem::create_directories(TW_DRAW_SNAPSHOT_DIR);
    EXPECT_TRUE(tw::test::writePng(pixels, 400, strip, std::string(TW_DRAW_SNAPSHOT_DIR) + "/x11-menu-strip-cut.png"));
}

// A press on a window in front of the strip (a dialog over the editor) is
// that window's: the strip's menu does not open under it.
TEST_F(X11Menu, APressOnAWindowInFrontOfTheStripIsThatWindows)
{
    tp::ShortRect title;
    ASSERT_TRUE(tp::getMenuTitleBounds(tp::getMenuHandle(tp::MenuID(file->getPlatformMenuId())), title));
    auto* front = new PressedDialog(URect(title.left - 40, title.top - 20, title.left + 160, title.top + 100));
    UWindowEventHandler::installWindowHandler(front);
    front->show();
    runLoop();
    ASSERT_EQ(tp::getMenuBarWindow(), window->getWindowRef()) << "the strip moved to the window in front";
    std::atomic<bool> menuShown{false};
    std::thread user([&] {
        Display* own = XOpenDisplay(server->displayName().c_str());
        ASSERT_NE(own, nullptr);
        click(own, (title.left + title.right) / 2, (title.top + title.bottom) / 2);
        // A menu that opened under the window is closed again, so that the
        // test ends.
        const auto end = std::chrono::steady_clock::now() + tw::test::kNoProgress;
        while (front->presses == 0 && !menuShown && std::chrono::steady_clock::now() < end) {
            if (!shownMenus(own, DefaultRootWindow(own)).empty()) {
                menuShown = true;
                const KeyCode escape = XKeysymToKeycode(own, XK_Escape);
                XTestFakeKeyEvent(own, escape, True, CurrentTime);
                XTestFakeKeyEvent(own, escape, False, CurrentTime);
                XSync(own, False);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        XCloseDisplay(own);
    });
    const bool pressed = runUntil([&] { return front->presses > 0 || menuShown; });
    user.join();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(front->presses, 1);
    EXPECT_FALSE(menuShown) << "the strip's menu opened under the window in front";
    EXPECT_TRUE(choices.tags.empty());
    front->hide();
    front->close();
    front->release();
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

// A button that pops its menu up below itself on a press, as an option
// menu does; it keeps what each pop-up answered.
class PopUpButton : public UView
{
public:
    PopUpButton(const URect& frame, UMenu* shown) : UView(frame), menu(shown) {}
    CmObject* clone() const override { return nullptr; }
    bool onMouseDown(const UPoint&) override
    {
        UPoint below(0, getHeight());
        localToGlobal(below);
        answers.push_back(menu->popup(below, -1, nullptr, UMenu::kNoPreselect));
        return true;
    }
    UMenu* menu;
    std::vector<int32> answers;
};

// A pop-up opened by a click stays open: the release of the click is not
// taken for a choice, nor for a click outside. Then a click on a row
// chooses it, a click outside or Escape closes it without a choice; a
// press dragged to a row and released there chooses in one gesture.
TEST_F(X11Menu, APopUpOpenedByAClickStaysOpenUntilARowIsClickedOrItIsClosed)
{
    UMenu menu("Pop");
    for (const char* title : {"One", "Two", "Three"})
        menu.appendItem(title, 1, &choices, nullptr, 0);
    auto* button = new PopUpButton(URect(20, 20, 120, 40), &menu);
    window->addSubView(button);
    runLoop();
    UPoint at(50, 10);
    button->localToGlobal(at);
    // Rows are 20 pixels high inside a frame of 1; "Two" is the second.
    constexpr int kSecondRow = 1 + 20 + 10;

    enum class Opening { Click, Press };
    struct Ending
    {
        const char* what;
        Opening opening;
        std::function<void(Display*, const XWindowAttributes&)> act;
        int32 answer;
    };
    const auto key = [](Display* user, KeySym symbol) {
        XTestFakeKeyEvent(user, XKeysymToKeycode(user, symbol), True, CurrentTime);
        XTestFakeKeyEvent(user, XKeysymToKeycode(user, symbol), False, CurrentTime);
        XSync(user, False);
    };
    const Ending endings[] = {
        {"a click on a row", Opening::Click,
         [&](Display* user, const XWindowAttributes& place) { click(user, place.x + 30, place.y + kSecondRow); }, 1},
        {"a click outside", Opening::Click, [&](Display* user, const XWindowAttributes&) { click(user, 5, 5); }, -1},
        {"Escape", Opening::Click, [&](Display* user, const XWindowAttributes&) { key(user, XK_Escape); }, -1},
        {"a release after a drag", Opening::Press,
         [&](Display* user, const XWindowAttributes&) {
             XTestFakeButtonEvent(user, 1, False, CurrentTime);
             XSync(user, False);
         },
         1},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        button->answers.clear();
        std::atomic<bool> shown{false};
        std::atomic<bool> stayed{false};
        std::thread user([&] {
            Display* own = XOpenDisplay(server->displayName().c_str());
            ASSERT_NE(own, nullptr);
            const Window rootWindow = DefaultRootWindow(own);
            XTestFakeMotionEvent(own, 0, at.h, at.v, CurrentTime);
            XTestFakeButtonEvent(own, 1, True, CurrentTime);
            if (ending.opening == Opening::Click)
                XTestFakeButtonEvent(own, 1, False, CurrentTime);
            XSync(own, False);
            XWindowAttributes place{};
            if (waitForMenu(own, rootWindow, place)) {
                shown = true;
                // Over "Two": the menu highlights it only while it runs,
                // after the opening press's release.
                const std::vector<uint8> before = shoot(own, rootWindow, place.x, place.y + 21, place.width, 20);
                XTestFakeMotionEvent(own, 0, place.x + 30, place.y + kSecondRow, CurrentTime);
                XSync(own, False);
                stayed = tw::test::waitUntil([&] {
                    const std::vector<uint8> now = shoot(own, rootWindow, place.x, place.y + 21, place.width, 20);
                    return !now.empty() && now != before && !shownMenus(own, rootWindow).empty();
                });
                ending.act(own, place);
            } else if (ending.opening == Opening::Press) {
                XTestFakeButtonEvent(own, 1, False, CurrentTime);
                XSync(own, False);
            }
            XCloseDisplay(own);
        });
        const bool answered = runUntil([&] { return !button->answers.empty(); });
        user.join();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(stayed) << "the menu closed before the pointer reached a row";
        ASSERT_TRUE(answered);
        EXPECT_EQ(button->answers, std::vector<int32>{ending.answer});
        runUntil([&] { return shownMenus(client, root).empty(); });
        EXPECT_TRUE(shownMenus(client, root).empty()) << "the menu went";
    }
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

namespace {

// The application started without a window or a bar: each test makes them
// in the order it shows.
class X11MenuInOrder : public X11Menu
{
protected:
    void SetUp() override { startApplication(); }
};

TEST_F(X11MenuInOrder, AWindowShownAfterTheBarGetsTheStrip)
{
    installBar();
    runLoop();
    EXPECT_EQ(tp::getMenuBarWindow(), nullptr);

    window = showWindow(URect(200, 150, 600, 450));
    runLoop();
    tp::WindowRef ref = window->getWindowRef();
    ASSERT_EQ(tp::getMenuBarWindow(), ref);
    const int16 strip = tp::getMenuStripHeight();
    ASSERT_GT(strip, 0);
    XWindowAttributes outer;
    ASSERT_TRUE(XGetWindowAttributes(client, tp::X11Windowing::windowId(ref), &outer));
    EXPECT_EQ(outer.height, 300 + strip);
    XWindowAttributes inner;
    ASSERT_TRUE(XGetWindowAttributes(client, Window(tp::getNativeWindowHandle(ref)), &inner));
    EXPECT_EQ(inner.y, strip);
    EXPECT_EQ(inner.height, 300);
    // Drawn: no black of a strip nobody drew.
    uint32 colour = 0;
    settleUntil([&] {
        colour = screenColourAt(tp::X11Windowing::windowId(ref), 390, strip / 2);
        return colour != 0u;
    });
    EXPECT_NE(colour, 0u);
}

TEST_F(X11MenuInOrder, AChildMadeBeforeTheBarStaysAboveTheContentUnderTheStrip)
{
    window = showWindow(URect(200, 150, 600, 450));
    runLoop();
    tp::WindowRef ref = window->getWindowRef();
    // Another program (a plug-in's editor) makes its window in ours, as a
    // host hands it the window before the bar comes.
    Display* other = XOpenDisplay(server->displayName().c_str());
    ASSERT_NE(other, nullptr);
    constexpr unsigned long kGreen = 0x00C000;
    const Window child = XCreateSimpleWindow(other, Window(tp::getNativeWindowHandle(ref)), 0, 0, 200, 100, 0, 0,
                                             kGreen);
    XMapWindow(other, child);
    XSync(other, False);
    // The bar comes before our loop hears of the child.
    installBar();
    const int16 strip = tp::getMenuStripHeight();
    ASSERT_GT(strip, 0);
    const auto content = Window(tp::getNativeWindowHandle(ref));
    ASSERT_NE(content, tp::X11Windowing::windowId(ref)) << "no content window below the strip";

    const bool joined = settleUntil([&] {
        return parentOf(client, child) == content && screenColourAt(content, 5, 5) == kGreen;
    });
    EXPECT_TRUE(joined) << "the child stayed behind the content";
    EXPECT_EQ(parentOf(client, child), content);
    EXPECT_EQ(screenColourAt(content, 5, 5), kGreen);
    EXPECT_EQ(screenColourAt(content, 195, 95), kGreen);
    // The strip stays the strip's.
    EXPECT_NE(screenColourAt(tp::X11Windowing::windowId(ref), 5, strip / 2), kGreen);
    XWindowAttributes placed;
    ASSERT_TRUE(XGetWindowAttributes(client, child, &placed));
    EXPECT_EQ(placed.x, 0);
    EXPECT_EQ(placed.y, 0);
    EXPECT_EQ(placed.map_state, IsViewable);
    XCloseDisplay(other);
}

// The handle another program is to make its window in (a plug-in's editor,
// opened before the bar comes) is the content's own window from the start:
// the strip that comes later stands above it, and the other program's
// window stays in it.
TEST_F(X11MenuInOrder, TheEmbeddingHandleIsTheContentsWindowBelowALaterStrip)
{
    window = showWindow(URect(200, 150, 600, 450));
    runLoop();
    tp::WindowRef ref = window->getWindowRef();
    const Window outer = tp::X11Windowing::windowId(ref);
    const auto handle = Window(tp::getEmbeddingHandle(ref));
    ASSERT_NE(handle, outer) << "no content window of its own";
    EXPECT_EQ(parentOf(client, handle), outer);
    EXPECT_EQ(Window(tp::getNativeWindowHandle(ref)), handle);
    Display* other = XOpenDisplay(server->displayName().c_str());
    ASSERT_NE(other, nullptr);
    constexpr unsigned long kGreen = 0x00C000;
    const Window child = XCreateSimpleWindow(other, handle, 0, 0, 200, 100, 0, 0, kGreen);
    XMapWindow(other, child);
    XSync(other, False);
    runLoop();

    installBar();
    const int16 strip = tp::getMenuStripHeight();
    ASSERT_GT(strip, 0);
    EXPECT_EQ(Window(tp::getNativeWindowHandle(ref)), handle);
    XWindowAttributes inner{};
    const bool below = settleUntil([&] {
        return XGetWindowAttributes(client, handle, &inner) && inner.y == strip &&
               screenColourAt(handle, 5, 5) == kGreen;
    });
    EXPECT_TRUE(below);
    EXPECT_EQ(inner.y, strip);
    EXPECT_EQ(inner.height, 300);
    EXPECT_EQ(outerHeight(window), 300 + strip);
    EXPECT_EQ(parentOf(client, child), handle);
    EXPECT_EQ(screenColourAt(handle, 195, 95), kGreen);
    EXPECT_NE(screenColourAt(outer, 5, strip / 2), kGreen) << "the window covers the strip";
    XCloseDisplay(other);
}

TEST_F(X11MenuInOrder, TheStripFollowsWhenItsWindowGoesAndTheBarComesDownSafelyAfter)
{
    window = showWindow(URect(100, 100, 400, 300));
    installBar();
    other = showWindow(URect(500, 100, 800, 300));
    runLoop();
    const int16 strip = tp::getMenuStripHeight();
    ASSERT_GT(strip, 0);
    EXPECT_EQ(outerHeight(window), 200 + strip);
    EXPECT_EQ(outerHeight(other), 200);

    window->close();
    window = nullptr;
    runLoop();
    ASSERT_EQ(tp::getMenuBarWindow(), other->getWindowRef());
    EXPECT_EQ(outerHeight(other), 200 + strip);
    other->close();
    other = nullptr;
    runLoop();
    EXPECT_EQ(tp::getMenuBarWindow(), nullptr);

    // Taken down with no window left: nothing of the windows that went is
    // touched (ASan saw a use after free here).
    controller->setMenuBar(nullptr);
    runLoop();
    EXPECT_EQ(tp::getMenuStripHeight(), 0);
    window = showWindow(URect(200, 150, 600, 450));
    runLoop();
    EXPECT_EQ(outerHeight(window), 300);
}

}  // namespace
