// The idle step, idle receivers and tasks, timers, the millisecond clock and
// mouse tracking, on the headless window system's virtual clock.
#include <gtest/gtest.h>

#include "ControllerTestSupport.h"
#include "core/FMessage.h"
#include "gui/WindowTestSupport.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/views/UTimer.h"
#include "platform/window/Cursors.h"

using namespace controllertest;

namespace {

// Counts its "Idle" messages; may run an action on each.
class IdleReceiver : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    int32 notify(FMessage* message) override
    {
        if (!message->is("Idle"))
            return 0;
        ++steps;
        lastTicks = message->getIntAttr("CurrentTicks");
        if (onStep)
            onStep();
        return 1;
    }
    int32 steps = 0;
    int64 lastTicks = 0;
    std::function<void()> onStep;
};

class IdleTask final : public IIdleHandler
{
public:
    virtual ~IdleTask() = default;
    int32 queryInterface(const uint8*, void**) override { return -1; }
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    void onIdle() override { ++steps; }
    int32 steps = 0;
};

// Logs the "Timer" messages by the virtual time they arrive at.
class TimerTarget : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    int32 notify(FMessage* message) override
    {
        if (!message->is("Timer"))
            return 0;
        CmObject* timer = message->getObjectAttr("Timer");
        firedBy = timer;
        times.push_back(tp::getCurrentEventTime());
        return 1;
    }
    std::vector<double> times;
    CmObject* firedBy = nullptr;
};

using UControllerIdle = ControllerFixture;

TEST_F(UControllerIdle, WorkRunsAboutEveryTenMilliseconds)
{
    IdleReceiver receiver;
    controller->addIdleHandler(&receiver);
    // The clock moves in 60 Hz ticks: 1000/60 ms a tick.
    constexpr double kTick = 1000.0 / 60.0;
    struct Step
    {
        double advanceMs;  // before the call
        int32 steps;       // the receiver's count afterwards
    };
    const Step steps[] = {
        {0, 1},          // due at once
        {3, 1},          // 3 ms later: only mouse tracking
        {kTick - 3, 2},  // a tick after the first: 16 ms, past due
        {1, 2},          // within the tick: not yet
        {3 * kTick, 3},  // long past due
    };
    for (const Step& step : steps) {
        tp::HeadlessWindowing::advanceClock(step.advanceMs / 1000.0);
        EXPECT_EQ(1, controller->onIdle());
        EXPECT_EQ(step.steps, receiver.steps) << step.advanceMs;
    }
    EXPECT_EQ(int64(int32(UController::getCurrentTicks())), receiver.lastTicks);

    // A due time far ahead (the clock wrapped) is dropped: the call after
    // it runs the work.
    tp::HeadlessWindowing::useVirtualClock(500.0);
    controller->onIdle();
    EXPECT_EQ(3, receiver.steps);
    controller->onIdle();
    EXPECT_EQ(4, receiver.steps);
    controller->removeIdleHandler(&receiver);
}

TEST_F(UControllerIdle, BlockedIdleTracksTheMouseOnly)
{
    IdleReceiver receiver;
    controller->addIdleHandler(&receiver);
    const bool was = UController::blockIdle(true);
    EXPECT_FALSE(was);
    controller->onIdle();
    EXPECT_EQ(0, receiver.steps);
    EXPECT_TRUE(UController::blockIdle(false));
    controller->onIdle();
    EXPECT_EQ(1, receiver.steps);
    controller->removeIdleHandler(&receiver);
}

TEST_F(UControllerIdle, AReceiverMayLeaveDuringItsCall)
{
    IdleReceiver first;
    IdleReceiver second;
    IdleReceiver third;
    first.onStep = [&] { controller->removeIdleHandler(&first); };
    for (IdleReceiver* receiver : {&first, &second, &third})
        controller->addIdleHandler(receiver);
    EXPECT_EQ(3, controller->countIdleHandlers());
    controller->onIdle();
    // The loop goes on with the count as it is now: the second moved into
    // the first's place and waits for the next step.
    EXPECT_EQ(1, first.steps);
    EXPECT_EQ(0, second.steps);
    EXPECT_EQ(1, third.steps);
    tp::HeadlessWindowing::advanceClock(0.02);
    controller->onIdle();
    EXPECT_EQ(1, first.steps);
    EXPECT_EQ(1, second.steps);
    EXPECT_EQ(2, third.steps);
    controller->removeIdleHandler(&second);
    controller->removeIdleHandler(&third);
}

TEST_F(UControllerIdle, TasksAnswerTheirCodes)
{
    IdleTask task;
    IdleTask other;
    EXPECT_EQ(0, controller->addIdleTask(&task));
    EXPECT_EQ(0, controller->addIdleTask(&other));
    controller->onIdle();
    EXPECT_EQ(1, task.steps);
    EXPECT_EQ(0, controller->removeIdleTask(&task));
    EXPECT_EQ(2, controller->removeIdleTask(&task));  // not registered (any more)
    EXPECT_EQ(1, controller->countIdleTasks());
    tp::HeadlessWindowing::advanceClock(0.02);
    controller->onIdle();
    EXPECT_EQ(1, task.steps);
    EXPECT_EQ(2, other.steps);
    EXPECT_EQ(0, controller->asIPlatform()->removeIdleTask(&other));
}

TEST_F(UControllerIdle, ATimerFiresEveryPeriod)
{
    TimerTarget target;
    const double start = tp::getCurrentEventTime();
    UTimer* timer = controller->createTimer(&target, 7, 250);
    ASSERT_NE(nullptr, timer);
    EXPECT_EQ(7, timer->getTimerId());
    while (target.times.size() < 3)
        UController::processPending();
    ASSERT_EQ(3u, target.times.size());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(0.25 * double(i + 1), target.times[i] - start, 1e-6) << i;
    EXPECT_EQ(timer, target.firedBy);
    controller->destroyTimer(timer);
    const size_t fired = target.times.size();
    for (int i = 0; i < 20; ++i)
        UController::processPending();  // a second of virtual time
    EXPECT_EQ(fired, target.times.size());
}

TEST_F(UControllerIdle, TheMillisecondClockWrapsLikeTheTickCount)
{
    struct Case
    {
        double seconds;
        uint32 ticks;
    };
    // ticks * 1000 wraps at 2^32 before the division by 60.
    const Case cases[] = {
        {0.0, 0u},
        {1.0, 1000u},
        {2.5, 2500u},
        {71582.75, uint32((uint32(4294965u) * 1000u)) / 60u},
        {71582.80, uint32(uint32(4294968u) * 1000u) / 60u},  // past the wrap: small again
    };
    for (const Case& c : cases) {
        tp::HeadlessWindowing::useVirtualClock(c.seconds);
        EXPECT_EQ(c.ticks, UController::getCurrentTicks()) << c.seconds;
    }
    EXPECT_LT(UController::getCurrentTicks(), 1000u);

    IdleReceiver receiver;
    controller->addIdleHandler(&receiver);
    tp::HeadlessWindowing::useVirtualClock(71582.7);
    controller->onIdle();
    tp::HeadlessWindowing::useVirtualClock(71582.9);  // across the wrap
    controller->onIdle();  // the due time lies far ahead now: reset
    controller->onIdle();
    EXPECT_EQ(2, receiver.steps);
    controller->removeIdleHandler(&receiver);
}

TEST_F(UControllerIdle, SleepMovesTheVirtualClock)
{
    // Whole ticks of the 60 Hz clock: 150 ms are 9 ticks.
    const uint32 before = UController::getCurrentTicks();
    UController::sleep(150);
    EXPECT_EQ(before + 150, UController::getCurrentTicks());
    UController::sleepUntil(before + 100);  // past: returns at once
    EXPECT_EQ(before + 150, UController::getCurrentTicks());
    UController::sleepUntil(before + 300);
    EXPECT_EQ(before + 300, UController::getCurrentTicks());
}

TEST_F(UControllerIdle, ReportedActivityResetsTheScreenSaver)
{
    const uint32 resets = tp::countScreenSaverResets();
    controller->onIdle();
    EXPECT_EQ(resets, tp::countScreenSaverResets());
    UController::allowSystemSleep(false);
    tp::HeadlessWindowing::advanceClock(0.02);
    controller->onIdle();
    EXPECT_EQ(resets + 1, tp::countScreenSaverResets());
    UController::allowSystemSleep(true);
}

// ---- mouse tracking ------------------------------------------------------------------------------

// Logs enter, leave and move; its answers are set per test.
class TrackView : public UView
{
public:
    TrackView(const URect& frame, const char* name, Trace& trace) : UView(frame, name), trace(trace) {}
    CmObject* clone() const override { return nullptr; }
    bool onMouseEnter() override
    {
        trace.push_back("enter " + std::string(getName().text()));
        return takesEnter;
    }
    bool onMouseLeave() override
    {
        trace.push_back("leave " + std::string(getName().text()));
        return takesLeave;
    }
    bool onMouseMove(const UPoint& p) override
    {
        trace.push_back("move " + std::string(getName().text()) + " " + std::to_string(p.h) + "," +
                        std::to_string(p.v));
        return takesMove;
    }
    bool onMouseUp(const UPoint&) override
    {
        trace.push_back("up " + std::string(getName().text()));
        return false;
    }
    bool takesEnter = true;
    bool takesLeave = true;
    bool takesMove = false;
    Trace& trace;
};

class UControllerTracking : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        window = new DocWindow(URect(100, 100, 400, 300), 0x10);
        UDesktop::getDesktop()->getDocumentPlane()->addSubView(window);
        window->show();
        group = new TrackView(URect(0, 0, 200, 150), "group", trace);
        group->takesEnter = false;  // a container: the walk goes inside
        left = new TrackView(URect(10, 10, 90, 90), "left", trace);
        right = new TrackView(URect(100, 10, 190, 90), "right", trace);
        group->addSubView(left);
        group->addSubView(right);
        window->addSubView(group);
        trace.clear();
    }
    void TearDown() override
    {
        window->close();
        ControllerFixture::TearDown();
    }
    // A point of the window's content, made global.
    UPoint at(int32 h, int32 v)
    {
        UPoint point(h, v);
        window->localToGlobal(point);
        return point;
    }

    DocWindow* window = nullptr;
    TrackView* group = nullptr;
    TrackView* left = nullptr;
    TrackView* right = nullptr;
};

TEST_F(UControllerTracking, TheMouseGoesFromViewToView)
{
    controller->trackMouse(at(20, 20));
    EXPECT_EQ(left, controller->getMouseOverView());
    controller->trackMouse(at(30, 25));
    controller->trackMouse(at(120, 20));
    EXPECT_EQ(right, controller->getMouseOverView());
    controller->trackMouse(at(195, 140));  // in the group only
    EXPECT_EQ(nullptr, controller->getMouseOverView());
    // A view that declines a move inside it is found again by the search
    // (entered without a leave).
    EXPECT_EQ(trace, (Trace{"enter group", "enter left", "move left 20,15", "enter group", "enter left", "leave left",
                            "enter group", "enter right", "leave right", "enter group"}));
}

TEST_F(UControllerTracking, AViewThatDeclinesTheLeaveButTakesTheMoveKeepsTheMouse)
{
    controller->trackMouse(at(20, 20));
    left->takesLeave = false;
    left->takesMove = true;
    controller->trackMouse(at(120, 20));
    EXPECT_EQ(left, controller->getMouseOverView());
    EXPECT_EQ(trace, (Trace{"enter group", "enter left", "leave left", "move left 110,10"}));
    left->takesMove = false;  // declines both now: the mouse goes on
    controller->trackMouse(at(125, 20));
    EXPECT_EQ(right, controller->getMouseOverView());
}

TEST_F(UControllerTracking, NothingMovesWhileBusySuspendedOrBlocked)
{
    controller->trackMouse(at(20, 20));
    trace.clear();
    UController::setBusyCursor(true);
    controller->trackMouse(at(120, 20));
    UController::setBusyCursor(false);
    controller->suspendMouseTracking(true);
    controller->trackMouse(at(120, 20));
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(left, controller->getMouseOverView());
    tp::HeadlessWindowing::postMouse(tp::kEventMouseMoved, {int16(at(120, 20).v), int16(at(120, 20).h)}, 0, 0);
    EXPECT_TRUE(controller->suspendMouseTracking(false));  // tracking again: where the mouse is now
    EXPECT_EQ(right, controller->getMouseOverView());
}

TEST_F(UControllerTracking, TheIdleStepTracksOnlyAMovedMouse)
{
    tp::HeadlessWindowing::postMouse(tp::kEventMouseMoved, {int16(at(20, 20).v), int16(at(20, 20).h)}, 0, 0);
    controller->onIdle();
    EXPECT_EQ(left, controller->getMouseOverView());
    const size_t seen = trace.size();
    tp::HeadlessWindowing::advanceClock(0.02);
    controller->onIdle();
    EXPECT_EQ(seen, trace.size());  // not moved: no tracking
}

TEST_F(UControllerTracking, DestroyedViewsAreForgotten)
{
    controller->trackMouse(at(20, 20));
    controller->setCursor(new UCursor(tp::kThemeIBeamCursor, 4), left);
    EXPECT_EQ(tp::kThemeIBeamCursor, tp::getShownCursor());
    group->removeSubView(left);
    left->release();  // the last reference
    EXPECT_EQ(nullptr, controller->getMouseOverView());
    EXPECT_EQ(nullptr, controller->getCursorOwner());
    EXPECT_EQ(tp::kThemeArrowCursor, tp::getShownCursor());
}

TEST_F(UControllerTracking, ActivationLeavesTheMouseOverView)
{
    controller->trackMouse(at(20, 20));
    trace.clear();
    controller->setActive(false);
    EXPECT_FALSE(UController::isActive());
    EXPECT_EQ(trace, (Trace{"leave left", "up left"}));
    trace.clear();
    controller->setActive(false);  // no change: nothing
    EXPECT_TRUE(trace.empty());
    controller->setActive(true);
    EXPECT_TRUE(UController::isActive());
}

}  // namespace
