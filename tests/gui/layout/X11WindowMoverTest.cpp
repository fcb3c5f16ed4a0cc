// The window mover on an Xvfb server of the test's own: presses and drags
// made through XTest move a frameless window of style 0x8000 by its
// background and resize a frameless resizable window from its lower right
// corner; the server's own idea of the window's place and size is checked.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gui/RunningApplicationTestSupport.h"
#include "gui/layout/UWindowMover.h"
#include "gui/views/UDocWindow.h"
#include "platform/window/EventManager.h"
#include "gui/X11TestSupport.h"
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace tp = tw::platform;

namespace {

// Fires once on the event loop's clock.
struct Step
{
    std::function<void()> action;
    tp::EventLoopTimerRef timer = nullptr;
    bool fired = false;
    static void fire(tp::EventLoopTimerRef, void* self)
    {
        auto* step = static_cast<Step*>(self);
        step->fired = true;
        step->action();
    }
};

class X11WindowMover : public tw::test::XvfbClientSuite
{
protected:
    void SetUp() override
    {
        XvfbClientSuite::SetUp();
        if (setUpStopped())
            return;
        mover = new UWindowMover;
        UWindowMover::setMover(mover);
    }
    void TearDown() override
    {
        if (mover) {
            UWindowMover::setMover(nullptr);
            mover->release();
        }
        XvfbClientSuite::TearDown();
    }

    // A shown window of that style in place of the application's own.
    UDocWindow* showWindow(RunningApplication& app, const URect& frame, uint32 style)
    {
        app.window->close();
        app.window = new UDocWindow(frame, style, "moved");
        UWindowEventHandler::installWindowHandler(app.window);
        app.window->show();
        app.runLoop();
        return app.window;
    }
    void pointer(int x, int y)
    {
        XTestFakeMotionEvent(client, 0, x, y, CurrentTime);
        XSync(client, False);
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(client, 1, down ? True : False, CurrentTime);
        XSync(client, False);
    }
    // Runs the loop until the step fired (and a little after).
    static void runUntil(RunningApplication& app, const Step& last)
    {
        for (int pass = 0; pass < 400 && !last.fired; ++pass) {
            app.runLoop();
            tp::EventRef event = nullptr;
            tp::receiveNextEvent({}, 0.01, tp::EventPull::LeaveInQueue, &event);
        }
        for (int pass = 0; pass < 10; ++pass)
            app.runLoop();
    }
    // The window's place on the screen and its size, as the server has it.
    std::string serverFrame(UWindow* window)
    {
        const Window id = tp::X11Windowing::windowId(window->getWindowRef());
        Window root = 0;
        Window child = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        XSync(client, False);
        XGetGeometry(client, id, &root, &x, &y, &width, &height, &border, &depth);
        XTranslateCoordinates(client, id, root, 0, 0, &x, &y, &child);
        return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
               std::to_string(height);
    }

    UWindowMover* mover = nullptr;
};

TEST_F(X11WindowMover, ADragOnTheBackgroundMovesAStyle8000Window)
{
    if (setUpStopped())
        return;
    RunningApplication app(URect(100, 100, 300, 250), "mover", false);
    UDocWindow* window = showWindow(app, URect(100, 100, 300, 250), UWindow::kNoTitleBar | UWindow::kMovedByContent);
    EXPECT_EQ("100,100 200x150", serverFrame(window));

    pointer(150, 150);
    app.runLoop();
    Step drag{[&] { pointer(190, 170); }};
    Step further{[&] { pointer(230, 200); }};
    Step release{[&] { button(false); }};
    tp::installEventLoopTimer(0.1, 0, Step::fire, &drag, &drag.timer);
    tp::installEventLoopTimer(0.2, 0, Step::fire, &further, &further.timer);
    tp::installEventLoopTimer(0.3, 0, Step::fire, &release, &release.timer);
    button(true);
    runUntil(app, release);
    tp::removeEventLoopTimer(drag.timer);
    tp::removeEventLoopTimer(further.timer);
    tp::removeEventLoopTimer(release.timer);

    EXPECT_FALSE(mover->isMoving()) << "the release ended the move";
    EXPECT_EQ("180,150 200x150", serverFrame(window));
    UPoint position;
    window->getPosition(position);
    EXPECT_EQ(180, position.h);
    EXPECT_EQ(150, position.v);
    EXPECT_EQ(tp::X11Windowing::takeProtocolError(), "");
}

TEST_F(X11WindowMover, ADragFromTheCornerResizesAFramelessWindow)
{
    if (setUpStopped())
        return;
    RunningApplication app(URect(100, 100, 300, 250), "mover", false);
    UDocWindow* window =
        showWindow(app, URect(100, 100, 300, 250), UWindow::kNoTitleBar | UWindow::kResizable | UWindow::kCloseBox);
    EXPECT_EQ("100,100 200x150", serverFrame(window));

    pointer(297, 247);  // 3 pixels inside the lower right corner
    app.runLoop();
    Step drag{[&] { pointer(317, 262); }};
    Step further{[&] { pointer(337, 277); }};
    Step release{[&] { button(false); }};
    tp::installEventLoopTimer(0.1, 0, Step::fire, &drag, &drag.timer);
    tp::installEventLoopTimer(0.2, 0, Step::fire, &further, &further.timer);
    tp::installEventLoopTimer(0.35, 0, Step::fire, &release, &release.timer);
    button(true);
    runUntil(app, release);
    tp::removeEventLoopTimer(drag.timer);
    tp::removeEventLoopTimer(further.timer);
    tp::removeEventLoopTimer(release.timer);

    EXPECT_EQ("100,100 240x180", serverFrame(window));
    EXPECT_EQ(240, window->getWidth());
    EXPECT_EQ(180, window->getHeight());
    EXPECT_EQ(tp::X11Windowing::takeProtocolError(), "");
}

}  // namespace
