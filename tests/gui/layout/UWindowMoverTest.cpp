/*
 * Checks how a window is resized by its edges and moved by its content with the mouse. The first
 * tests call the edge and limit arithmetic directly, without a window system fixture. The later
 * ones drive windows through one shared mover, which the fixture installs with setMover and which
 * windows and size handles reach from their mouse handlers. A resize tracks the mouse inside a
 * single call, so its drags must be scripted before that call starts. A move is spread over
 * separate calls that begin, track and end it, and the tests set the pointer between them.
 */
#include "gui/layout/UWindowMover.h"

#include <gtest/gtest.h>

#include "frame/UController.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/layout/USizeHandle.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "gui/views/UWindowEventHandler.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/NativeViews.h"

namespace tp = tw::platform;
using controltest::Script;

namespace {

// Gives left,top,right,bottom, so that a failed comparison prints readable edges.
std::string text(const URect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The flags a window needs to be resized by the mover: no title bar, yet resizable.
constexpr uint32 kFrameless = UWindow::kNoTitleBar | UWindow::kResizable | UWindow::kCloseBox;

}  // namespace

// ---- the arithmetic ----------------------------------------------------------------------------

TEST(UWindowMoverEdges, APointNearAnEdgeNamesThatEdge)
{
    UWindowMover mover;
    UView view(URect(0, 0, 200, 100));
    struct Case
    {
        UPoint point;
        // Expected direction: -1 is the left or top edge, 1 the right or bottom, 0 neither. Both
        // set at once means a corner.
        int32 x, y;
    };
    const Case cases[] = {
        {UPoint(197, 97), 1, 1},   // 3 from the right and the bottom
        {UPoint(3, 50), -1, 0},    // 3 from the left, in the middle of the height
        {UPoint(100, 2), 0, -1},   // the top edge
        {UPoint(100, 50), 0, 0},   // the middle
        {UPoint(5, 5), 0, 0},      // exactly the margin is inside
        {UPoint(196, 96), 1, 1},   // beyond width - margin
        {UPoint(195, 95), 0, 0},   // width - margin itself is not
    };
    for (const Case& c : cases) {
        // Starts at a value that is no direction, so an output that is not written fails the
        // comparison.
        int32 x = 9;
        int32 y = 9;
        mover.getResizeDirection(&view, c.point, x, y);
        EXPECT_EQ(c.x, x) << c.point.h << "," << c.point.v;
        EXPECT_EQ(c.y, y) << c.point.h << "," << c.point.v;
    }
}

TEST(UWindowMoverEdges, TheDraggedEdgeStopsAtTheLimits)
{
    const URect start(100, 100, 300, 250);
    // The rectangle is used as four numbers: left and top hold the minimum width and height, right
    // and bottom the maximum. A maximum of 0 means no limit.
    const URect limits(80, 50, 400, 300);  // min 80 x 50, max 400 x 300
    struct Case
    {
        int32 dx, dy;
        UPoint delta;
        const char* frame;
    };
    // The start frame is 200 x 150. A direction of 0 ignores the delta on that axis, as with the
    // 99 in the second case. When a limit is hit, the opposite edge stays put: dragging the left
    // edge by 150 would leave a width of 50, so it stops at 300 - 80 = 220. The top edge likewise
    // stops at 250 - 300 = -50.
    const Case cases[] = {
        {1, 1, UPoint(40, 30), "100,100,340,280"},
        {-1, 0, UPoint(-20, 99), "80,100,300,250"},
        {-1, 0, UPoint(150, 0), "220,100,300,250"},   // minimum width kept by the left edge
        {1, 0, UPoint(-500, 0), "100,100,180,250"},   // minimum width kept by the right edge
        {1, 1, UPoint(900, 900), "100,100,500,400"},  // maximum width and height
        {0, -1, UPoint(0, -400), "100,-50,300,250"},  // top edge up to the maximum height
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.frame, text(UWindowMover::resizedFrame(start, limits, c.dx, c.dy, c.delta)))
            << c.dx << "," << c.dy;
    // No maximum: the window grows as far as it is dragged.
    EXPECT_EQ("100,100,1300,250",
              text(UWindowMover::resizedFrame(start, URect(80, 20, 0, 0), 1, 0, UPoint(1000, 0))));
}

// Both calls return the state they found, not the new one. They do not nest: after two disables
// the first enable already switches the mover on, which is why the second one answers true.
TEST(UWindowMoverEdges, DisableAndEnableAnswerTheStateBefore)
{
    UWindowMover mover;
    EXPECT_TRUE(mover.isEnabled());
    EXPECT_TRUE(mover.disable());
    EXPECT_FALSE(mover.disable());
    EXPECT_FALSE(mover.enable());
    EXPECT_TRUE(mover.enable());
}

// ---- windows moved and resized -----------------------------------------------------------------

class UWindowMoverTest : public controltest::ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        mover = new UWindowMover;
        UWindowMover::setMover(mover);
    }
    void TearDown() override
    {
        // The shared pointer is cleared before the mover is released, so nothing can reach a
        // released mover through it while the base fixture tears down.
        UWindowMover::setMover(nullptr);
        mover->release();
        ControlFixture::TearDown();
    }

    // Presses at a global point, drags through the moves and releases, all
    // scripted on the event clock; the action runs while the button is down.
    void pressDragRelease(const UPoint& press, const std::vector<UPoint>& moves, const std::function<void()>& action,
                          bool cancelAfterMoves = false)
    {
        // The press is posted and flushed before the script exists, so the tracking started by the
        // action sees only the drags, the key and the release.
        controller->setMouseLocation(press);
        tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(press.h, press.v), 1, 0);
        tp::flushEventQueue();
        Script script;
        double at = 0.05;
        for (const UPoint& p : moves) {
            // The point is captured by value because the script runs after the loop variable is
            // gone. The steps are 0.1 apart: two moves come at 0.05 and 0.15, and the release at
            // 0.25.
            script.at(at, [=] { Script::mouse(tp::kEventMouseDragged, p.h, p.v); });
            at += 0.1;
        }
        if (cancelAfterMoves) {
            script.at(at, [] { tp::HeadlessWindowing::postKey(tp::kEventRawKeyDown, 53, 27, 0); });
            at += 0.1;
        }
        // Without moves the release falls on the press point; back() must not be called on an
        // empty vector.
        const UPoint last = moves.empty() ? press : moves.back();
        script.at(at, [=] { Script::mouse(tp::kEventMouseUp, last.h, last.v); });
        // The controller has to report the button as held before the action runs, and as released
        // once it has returned.
        controller->setMouseButtons(1, 1);
        controltest::Watchdog watchdog(*controller, nullptr, 5000);
        action();
        controller->setMouseButtons(0, 0);
        tp::flushEventQueue();
    }

    UPoint global(UWindow* window, int32 h, int32 v)
    {
        // localToGlobal converts its argument in place, hence the local copy.
        UPoint p(h, v);
        window->localToGlobal(p);
        return p;
    }

    UWindowMover* mover = nullptr;
};

// The framed and the fixed window each lack one of the two flags that are needed, kNoTitleBar and
// kResizable. Maximizing rules out even a window that has both.
TEST_F(UWindowMoverTest, FramelessResizableWindowsQualifyFramedOrMaximizedOnesDoNot)
{
    UWindow* frameless = makeWindow(URect(100, 100, 300, 250), kFrameless);
    UWindow* framed = makeWindow(URect(100, 100, 300, 250), UWindow::kResizable | UWindow::kCloseBox);
    UWindow* fixed = makeWindow(URect(100, 100, 300, 250), UWindow::kNoTitleBar | UWindow::kCloseBox);
    // A framed resizable window has a native grow box; a frameless one has none.
    EXPECT_NE(nullptr, tp::findViewById(tp::getRootView(framed->getWindowRef()), tp::kViewWindowGrowBoxId));
    EXPECT_TRUE(tp::isGrowBoxTransparent(
        tp::findViewById(tp::getRootView(framed->getWindowRef()), tp::kViewWindowGrowBoxId)));
    EXPECT_EQ(nullptr, tp::findViewById(tp::getRootView(frameless->getWindowRef()), tp::kViewWindowGrowBoxId));

    EXPECT_TRUE(mover->canResize(frameless, UPoint()));
    EXPECT_FALSE(mover->canResize(framed, UPoint()));
    EXPECT_FALSE(mover->canResize(fixed, UPoint()));
    frameless->setMaximized(true);
    EXPECT_FALSE(mover->canResize(frameless, UPoint()));
}

// The press is 3 from the right and bottom edges of a 200 x 150 window, so both edges follow. Each
// delta counts from the press, not from the previous move: the result is 300 + 40, not 300 + 20 +
// 40.
TEST_F(UWindowMoverTest, ADragFromTheLowerRightCornerResizesTowardIt)
{
    UWindow* window = makeWindow(URect(100, 100, 300, 250), kFrameless);
    const UPoint press = global(window, 197, 147);
    pressDragRelease(press, {UPoint(press.h + 20, press.v + 10), UPoint(press.h + 40, press.v + 30)},
                     [&] { EXPECT_TRUE(window->onMouseDown(UPoint(197, 147))); });
    EXPECT_EQ("100,100,340,280", text(window->getFrame()));
}

// At 3 from the left and halfway down, only the left edge is named. The 40 of vertical movement is
// dropped.
TEST_F(UWindowMoverTest, ADragFromTheLeftEdgeMovesOnlyThatEdge)
{
    UWindow* window = makeWindow(URect(100, 100, 300, 250), kFrameless);
    const UPoint press = global(window, 3, 75);
    pressDragRelease(press, {UPoint(press.h - 30, press.v + 40)},
                     [&] { EXPECT_TRUE(window->onMouseDown(UPoint(3, 75))); });
    EXPECT_EQ("70,100,300,250", text(window->getFrame()));
}

// A cancelled resize still answers true, since it did run; only the frame tells that it was
// undone.
TEST_F(UWindowMoverTest, TheCancelKeyPutsTheStartFrameBack)
{
    UWindow* window = makeWindow(URect(100, 100, 300, 250), kFrameless);
    const UPoint press = global(window, 197, 147);
    pressDragRelease(
        press, {UPoint(press.h + 50, press.v + 50)}, [&] { EXPECT_TRUE(mover->resize(window, 1, 1)); }, true);
    EXPECT_EQ("100,100,300,250", text(window->getFrame()));
}

TEST_F(UWindowMoverTest, AResizeTellsTheWindowItStartsAndEnds)
{
    UWindow* window = makeWindow(URect(100, 100, 300, 250), kFrameless);
    RecordingController recorder;
    // The recorder lives on the stack, so the window must let go of it before the test returns.
    window->setController(&recorder);
    const UPoint press = global(window, 197, 147);
    pressDragRelease(press, {UPoint(press.h + 10, press.v)}, [&] { EXPECT_TRUE(mover->resize(window, 1, 0)); });
    EXPECT_EQ("100,100,310,250", text(window->getFrame()));
    EXPECT_EQ(1, recorder.count("MsgWindowSizeStart"));
    EXPECT_EQ(1, recorder.count("MsgWindowSizeEnd"));
    EXPECT_FALSE(mover->resize(window, 0, 0));  // no edge: nothing runs
    EXPECT_EQ(1, recorder.count("MsgWindowSizeStart"));
    window->setController(nullptr);
}

// The kMovedByContent flag alone decides here: the second window differs only in lacking it, and
// its click is left unhandled.
TEST_F(UWindowMoverTest, ABackgroundClickMovesAStyle8000WindowAndOnlyThat)
{
    UWindow* moved = makeWindow(URect(100, 100, 300, 250), UWindow::kNoTitleBar | UWindow::kMovedByContent);
    UWindow* still = makeWindow(URect(400, 100, 600, 250), UWindow::kNoTitleBar);

    const UPoint press = global(moved, 50, 50);
    controller->setMouseLocation(press);
    controller->setMouseButtons(1, 1);
    EXPECT_TRUE(moved->onMouseDown(UPoint(50, 50)));
    EXPECT_TRUE(mover->isMoving());
    controller->setMouseLocation(UPoint(press.h + 30, press.v + 20));
    // The point passed in is not used for the move. The window follows the controller's mouse
    // location, 30 and 20 away from the press, which takes it from 100,100 to 130,120.
    EXPECT_TRUE(moved->onMouseMove(UPoint(0, 0)));
    UPoint position;
    moved->getPosition(position);
    EXPECT_EQ(UPoint(130, 120), position);
    controller->setMouseButtons(0, 0);
    moved->onMouseUp(UPoint(0, 0));
    EXPECT_FALSE(mover->isMoving());
    controller->setMouseLocation(UPoint(press.h + 90, press.v + 90));
    moved->onMouseMove(UPoint(0, 0));
    moved->getPosition(position);
    EXPECT_EQ(UPoint(130, 120), position);  // ended: no longer follows

    controller->setMouseLocation(global(still, 50, 50));
    controller->setMouseButtons(1, 1);
    EXPECT_FALSE(still->onMouseDown(UPoint(50, 50)));
    EXPECT_FALSE(mover->isMoving());
    controller->setMouseButtons(0, 0);
}

// The pointer grabs the window 50,50 from its corner, and that distance is kept. The pointer
// position is limited to the last pixel of the desktop, right - 1 and bottom - 1, so the window
// itself may hang over the edge but the grabbed point may not.
TEST_F(UWindowMoverTest, AMoveKeepsThePointerReferenceOnTheDesktop)
{
    UWindow* window = makeWindow(URect(100, 100, 300, 250), UWindow::kNoTitleBar | UWindow::kMovedByContent);
    const URect desktop = UDesktop::getDesktopRect();
    controller->setMouseLocation(UPoint(150, 150));
    controller->setMouseButtons(1, 1);
    mover->beginMove(window);
    controller->setMouseLocation(UPoint(desktop.right + 500, desktop.bottom + 500));
    mover->trackMove(window);
    UPoint position;
    window->getPosition(position);
    EXPECT_EQ(UPoint(desktop.right - 1 - 50, desktop.bottom - 1 - 50), position);
    mover->endMove(window);
    controller->setMouseButtons(0, 0);
}

TEST_F(UWindowMoverTest, AWindowWithAGrowBoxOrMaximizedStillMovesByStyle8000)
{
    UWindow* window = makeWindow(URect(100, 100, 300, 250), kFrameless | UWindow::kMovedByContent);
    window->setMaximized(true);
    // Two pixels from both edges would be a resize in a normal state; because a maximized window
    // cannot be resized, the click falls through to the move.
    const UPoint corner = global(window, window->getWidth() - 2, window->getHeight() - 2);
    controller->setMouseLocation(corner);
    controller->setMouseButtons(1, 1);
    EXPECT_TRUE(mover->onMouseDown(window));
    EXPECT_TRUE(mover->isMoving());  // a move, not a resize
    mover->endMove(window);
    controller->setMouseButtons(0, 0);
}

TEST_F(UWindowMoverTest, OnlyThePrimaryButtonAndAnEnabledMoverStartAMove)
{
    UWindow* window = makeWindow(URect(100, 100, 300, 250), UWindow::kNoTitleBar | UWindow::kMovedByContent);
    controller->setMouseLocation(global(window, 50, 50));
    controller->setMouseButtons(4, 4);
    EXPECT_FALSE(mover->onMouseDown(window));
    controller->setMouseButtons(1, 1);
    // The system's own resize of a window pauses the mover.
    EXPECT_EQ(tp::eventNotHandledErr, sendWindowEvent(window, tp::kEventWindowResizeStarted));
    EXPECT_FALSE(mover->isEnabled());
    // A disabled mover still takes the click but starts nothing. A true result is therefore no
    // proof of a move; isMoving() is.
    EXPECT_TRUE(mover->onMouseDown(window));
    EXPECT_FALSE(mover->isMoving());
    sendWindowEvent(window, tp::kEventWindowResizeCompleted);
    EXPECT_TRUE(mover->isEnabled());
    EXPECT_TRUE(mover->onMouseDown(window));
    EXPECT_TRUE(mover->isMoving());
    mover->endMove(window);
    controller->setMouseButtons(0, 0);
}

// While mouse tracking is suspended, a click on the window still reaches the mover, and the
// ordinary mouse up ends the move.
TEST_F(UWindowMoverTest, ANestedClickSkipsTheViewsAndGoesToTheMover)
{
    UWindow* window = makeWindow(URect(100, 100, 300, 250), UWindow::kNoTitleBar | UWindow::kMovedByContent);
    controller->setMouseLocation(global(window, 50, 50));
    controller->setMouseButtons(1, 1);
    controller->suspendMouseTracking(true);
    EXPECT_TRUE(window->onMouseDown(UPoint(50, 50)));
    EXPECT_TRUE(mover->isMoving());
    controller->suspendMouseTracking(false);
    window->onMouseUp(UPoint(50, 50));
    EXPECT_FALSE(mover->isMoving());
    controller->setMouseButtons(0, 0);
}

// With the button held, the window moved by its content answers enter but not leave, so the
// pointer can outrun it during a drag; leave is answered once the button is up. The resizable
// window needs no button, but it does need a mover.
TEST_F(UWindowMoverTest, EnterAnswersForStyle8000DragsAndResizableWindows)
{
    UWindow* moved = makeWindow(URect(100, 100, 300, 250), UWindow::kNoTitleBar | UWindow::kMovedByContent);
    UWindow* sized = makeWindow(URect(400, 100, 600, 250), kFrameless);
    UWindow* plain = makeWindow(URect(100, 300, 300, 450), UWindow::kCloseBox);
    controller->setMouseButtons(1, 1);
    EXPECT_TRUE(moved->onMouseEnter());
    EXPECT_FALSE(moved->onMouseLeave());
    controller->setMouseButtons(0, 0);
    EXPECT_TRUE(moved->onMouseLeave());
    EXPECT_TRUE(sized->onMouseEnter());
    EXPECT_FALSE(plain->onMouseEnter());
    // Removing the mover does not destroy it: the fixture still holds it, and the same object is
    // installed again below.
    UWindowMover::setMover(nullptr);
    EXPECT_FALSE(sized->onMouseEnter());
    UWindowMover::setMover(mover);
}

TEST_F(UWindowMoverTest, ASizeHandleResizesThroughTheMoverAndTakesTheClickWithout)
{
    UWindow* window = makeWindow(URect(100, 100, 300, 250), kFrameless);
    auto* handle = new USizeHandle(URect(185, 135, 200, 150), 1, 1);
    window->addSubView(handle);
    EXPECT_TRUE(handle->onMouseEnter());
    // The handle sits at 185,135 in the window, so its own point 5,5 is the window's 190,140.
    // Press and click have to name the same spot, or the first drag would add the difference.
    const UPoint press = global(window, 190, 140);
    pressDragRelease(press, {UPoint(press.h + 25, press.v + 15)},
                     [&] { EXPECT_TRUE(handle->onMouseDown(UPoint(5, 5))); });
    EXPECT_EQ("100,100,325,265", text(window->getFrame()));

    UWindowMover::setMover(nullptr);
    EXPECT_FALSE(handle->onMouseEnter());
    // No drag is scripted for this call: without a mover the handle swallows the click, and the
    // frame stays as the first drag left it.
    EXPECT_TRUE(handle->onMouseDown(UPoint(5, 5)));
    EXPECT_EQ("100,100,325,265", text(window->getFrame()));
    UWindowMover::setMover(mover);
}

TEST_F(UWindowMoverTest, AnOldStyleWindowGetsDragsOnlyWhileItMoves)
{
    UWindow* window =
        makeWindow(URect(100, 100, 300, 250), UWindow::kNoTitleBar | UWindow::kMovedByContent | UWindow::kOldStyle);
    // Sends a drag straight to the window's event target with the location inside the event. The
    // controller's mouse location is not touched, so a change of position comes from the event
    // itself.
    auto drag = [&](int32 h, int32 v) {
        tp::EventRef event = tp::PlatformEvent::create(tp::kEventClassMouse, tp::kEventMouseDragged);
        event->set(tp::kEventParamMouseLocation, tp::typeHIPoint, tp::FloatPoint{float(h), float(v)});
        const tp::EventStatus status =
            tp::sendEventToEventTarget(event, tp::getWindowEventTarget(window->getWindowRef()));
        event->release();
        return status;
    };
    drag(160, 160);  // not asked for yet
    UPoint position;
    window->getPosition(position);
    EXPECT_EQ(UPoint(100, 100), position);
    controller->setMouseLocation(UPoint(150, 150));
    controller->setMouseButtons(1, 1);
    mover->beginMove(window);
    // The move began at 150,150, so a drag to 170,180 shifts the window by 20 and 30. The same
    // kind of event has no effect before beginMove or after endMove.
    EXPECT_EQ(tp::noErr, drag(170, 180));
    window->getPosition(position);
    EXPECT_EQ(UPoint(120, 130), position);
    mover->endMove(window);
    drag(200, 200);
    window->getPosition(position);
    EXPECT_EQ(UPoint(120, 130), position);
    controller->setMouseButtons(0, 0);
}
