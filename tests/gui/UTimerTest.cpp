// Timers on the event loop: UTimer's schedule and messages, its release
// through the controller, and the shared idle timer's users.
#include <gtest/gtest.h>

#include <vector>

#include "EventGlueTestSupport.h"
#include "gui/views/UTimer.h"

namespace tp = tw::platform;

namespace {

// Records when each "Timer" message arrived and from which timer.
class TimerTarget : public CmObject
{
public:
    // The target lives on the test's stack and is never copied, so there is nothing to clone.
    CmObject* clone() const override { return nullptr; }
    int32 notify(FMessage* message) override
    {
        if (!message->is("Timer"))
            return 0;
        // The time is the event loop's own, so the tests can compare it with the schedule; the
        // sender is kept because one target may serve several timers.
        fires.push_back({tp::getCurrentEventTime(), message->getObjectAttr("Timer")});
        return 1;
    }
    struct Fire
    {
        double time;
        CmObject* timer;
    };
    std::vector<Fire> fires;
};

class UTimerTest : public EventGlueFixture
{
protected:
    // Lets the event loop wait for `seconds` with nothing to receive.
    static void runFor(double seconds)
    {
        // Timers fire while this call waits. The empty list names no event kinds; should an event
        // arrive all the same, it is taken off the queue and released here.
        tp::EventRef event = nullptr;
        tp::receiveNextEvent({}, seconds, tp::EventPull::Remove, &event);
        if (event)
            event->release();
    }
};

}  // namespace

TEST_F(UTimerTest, FiresOnePeriodAfterCreationThenEveryPeriod)
{
    TimerTarget target;
    const double start = now();
    UTimer* timer = controller->createTimer(&target, 7, 10);
    EXPECT_TRUE(timer->isRunning());
    EXPECT_EQ(timer->getTimerId(), 7);
    EXPECT_EQ(timer->getPeriod(), 10u);
    EXPECT_TRUE(timer->isKindOf("UTimer"));
    EXPECT_TRUE(timer->isKindOf("CmObject"));
    runFor(0.035);
    // This must be an ASSERT, since the loop below reads three entries.
    ASSERT_EQ(target.fires.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(target.fires[i].time - start, 0.01 * double(i + 1), 1e-6);
        EXPECT_EQ(target.fires[i].timer, timer);
    }
    EXPECT_EQ(timer->notify(nullptr), 0);
    controller->destroyTimer(timer);
}

TEST_F(UTimerTest, OneTargetTellsItsTimersApart)
{
    TimerTarget target;
    UTimer* fast = controller->createTimer(&target, 1, 10);
    UTimer* slow = controller->createTimer(&target, 2, 25);
    runFor(0.05);
    int32 fastCount = 0;
    int32 slowCount = 0;
    for (const auto& fire : target.fires)
        (fire.timer == fast ? fastCount : slowCount) += 1;
    // The fast timer fires at 10, 20, 30, 40 and 50 ms, the slow one at 25 and 50, so a fire due
    // exactly when the wait ends still counts.
    EXPECT_EQ(fastCount, 5);
    EXPECT_EQ(slowCount, 2);
    fast->release();
    slow->release();
}

TEST_F(UTimerTest, ReleasingTheLastReferenceStopsIt)
{
    TimerTarget target;
    UTimer* timer = controller->createTimer(&target, 0, 10);
    // With the creator's reference this makes two, so two releases are needed. The fire at 10 ms
    // falls in the first wait, those at 20 and 30 in the second, and the last wait adds none.
    timer->addRef();
    runFor(0.015);
    EXPECT_EQ(target.fires.size(), 1u);
    timer->release();  // still held once: keeps running
    runFor(0.02);
    EXPECT_EQ(target.fires.size(), 3u);
    timer->release();
    runFor(0.05);
    EXPECT_EQ(target.fires.size(), 3u);
}

TEST_F(UTimerTest, TimerWithoutTargetFiresWithoutEffect)
{
    UTimer* timer = controller->createTimer(nullptr, 0, 5);
    // The wait spans several 5 ms periods with nobody to tell, and the timer keeps running.
    runFor(0.02);
    EXPECT_TRUE(timer->isRunning());
    timer->release();
}

TEST_F(UTimerTest, IdleTimerRunsWhileItHasUsers)
{
    IdleCounter idle;
    controller->addIdleHandler(&idle);
    handler->retainIdleTimer();
    // The second retain adds a user, not a second timer: the steps still come 0.04 s apart.
    handler->retainIdleTimer();
    EXPECT_TRUE(handler->hasIdleTimer());
    runFor(0.1);
    EXPECT_EQ(idle.steps, 2);  // 0.04 and 0.08
    EXPECT_TRUE(idle.sawIdleFlag);
    handler->releaseIdleTimer();
    EXPECT_TRUE(handler->hasIdleTimer());
    runFor(0.1);
    // At 0.2 s in all, the steps at 0.12, 0.16 and 0.20 have joined the first two.
    EXPECT_EQ(idle.steps, 5);
    handler->releaseIdleTimer();
    EXPECT_FALSE(handler->hasIdleTimer());
    runFor(0.1);
    EXPECT_EQ(idle.steps, 5);
    // More releases than retains change nothing.
    handler->releaseIdleTimer();
    // The count stops at zero and does not go negative.
    EXPECT_EQ(handler->getIdleTimerUsers(), 0);
    // The counter is a local object, so the controller must let go of it before the test returns.
    controller->removeIdleHandler(&idle);
}

TEST_F(UTimerTest, RemovingTheHandlersEndsTheIdleTimerWhateverItsUsers)
{
    handler->retainIdleTimer();
    handler->retainIdleTimer();
    handler->retainIdleTimer();
    // One call drops all three users, with no matching releases.
    handler->removeHandlers();
    EXPECT_EQ(handler->getIdleTimerUsers(), 0);
    EXPECT_FALSE(handler->hasIdleTimer());
}

TEST_F(UTimerTest, IdleStepReleasingItsOwnTimerDoesNotDeadlock)
{
    IdleCounter idle;
    // The step gives up the only user while the timer is firing. The wait of 0.2 s has room for
    // five steps, yet only the first one happens.
    idle.onStep = [&](int32) { handler->releaseIdleTimer(); };
    controller->addIdleHandler(&idle);
    handler->retainIdleTimer();
    runFor(0.2);
    EXPECT_EQ(idle.steps, 1);
    EXPECT_FALSE(handler->hasIdleTimer());
    controller->removeIdleHandler(&idle);
}
