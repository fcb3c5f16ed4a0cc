#include "core/FThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>

#include "WaitFor.h"

using tw::platform::Scheduling;
using tw::platform::SchedulingPolicy;

namespace {

using Clock = std::chrono::steady_clock;

int64 millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Records what the body saw of its own scheduling, then runs an optional step.
class ProbeThread : public FThread
{
public:
    std::function<void(ProbeThread&)> body;
    std::atomic<bool> ran{false};
    Scheduling requestedAtStart;
    Scheduling appliedAtStart;
    std::atomic<int32> prioritySetsBeforeRun{0};

    bool setPriority(int32 level) override
    {
        if (!ran)
            ++prioritySetsBeforeRun;
        return FThread::setPriority(level);
    }
    int32 run() override
    {
        requestedAtStart = getRequestedScheduling();
        appliedAtStart = getAppliedScheduling();
        ran = true;
        if (body)
            body(*this);
        return 0;
    }
};

}  // namespace

TEST(FThreadTest, EachLevelIsInForceWhenTheBodyStarts)
{
    const Scheduling expected[] = {
        {SchedulingPolicy::TimeSharing, 15}, {SchedulingPolicy::TimeSharing, 27}, {SchedulingPolicy::TimeSharing, 31},
        {SchedulingPolicy::RoundRobin, 35},  {SchedulingPolicy::RoundRobin, 39},  {SchedulingPolicy::RoundRobin, 48},
    };
    for (int32 level = 0; level <= 5; ++level) {
        ProbeThread thread;
        EXPECT_FALSE(thread.setPriority(level));  // no thread yet: only stored
        thread.start();
        ASSERT_TRUE(thread.join(-1));
        ASSERT_TRUE(thread.ran);
        EXPECT_EQ(level, thread.getPriority());
        EXPECT_EQ(expected[level], thread.requestedAtStart) << "level " << level;
        EXPECT_EQ(2, thread.prioritySetsBeforeRun) << "start applies the level through the override";
        const Scheduling applied = thread.appliedAtStart;
        if (expected[level].policy == SchedulingPolicy::RoundRobin && applied.policy == SchedulingPolicy::TimeSharing)
            EXPECT_EQ(31, applied.priority) << "refused real-time runs at normal priority";
        else if (expected[level].policy == SchedulingPolicy::RoundRobin)
            EXPECT_EQ(expected[level], applied);
        else
            EXPECT_LE(applied.priority, expected[level].priority);
    }
}

TEST(FThreadTest, SetPriorityOnARunningThread)
{
    std::atomic<bool> release{false};
    ProbeThread thread;
    thread.body = [&](ProbeThread&) {
        while (!release)
            FThread::sleep(1);
    };
    thread.setPriority(4);
    thread.start();
    while (!thread.ran)
        FThread::sleep(1);

    EXPECT_TRUE(thread.setPriority(1));
    EXPECT_EQ((Scheduling{SchedulingPolicy::TimeSharing, 27}), thread.getRequestedScheduling());
    EXPECT_EQ((Scheduling{SchedulingPolicy::TimeSharing, 27}), thread.getAppliedScheduling());

    EXPECT_TRUE(thread.setPriority(9));  // outside 0..5: stored, scheduling unchanged
    EXPECT_EQ(9, thread.getPriority());
    EXPECT_EQ((Scheduling{SchedulingPolicy::TimeSharing, 27}), thread.getRequestedScheduling());

    release = true;
    EXPECT_TRUE(thread.join(-1));
}

TEST(FThreadTest, JoinWithoutStartAnswersAtOnce)
{
    FThread thread;
    EXPECT_FALSE(thread.isStarted());
    EXPECT_EQ(0u, thread.getHandle());
    EXPECT_TRUE(thread.join(0));
    EXPECT_STREQ("", thread.getName());
    thread.setName("Name Server");
    EXPECT_STREQ("Name Server", thread.getName());
}

TEST(FThreadTest, TimedJoinFailsUntilACooperativeCancelEndsTheBody)
{
    ProbeThread thread;
    thread.body = [](ProbeThread& self) {
        while (!self.isCancelRequested())
            FThread::sleep(1);
    };
    thread.start();
    EXPECT_NE(0u, thread.getHandle());
    const auto start = Clock::now();
    EXPECT_FALSE(thread.join(100));
    EXPECT_GE(millisecondsSince(start), 95);
    thread.cancel();
    EXPECT_TRUE(thread.join(int(tw::test::kNoProgress.count())));
}

TEST(FThreadTest, SleepBlocksForItsTime)
{
    const auto start = Clock::now();
    FThread::sleep(30);
    EXPECT_GE(millisecondsSince(start), 29);
    const auto noTime = std::chrono::milliseconds(10);
    EXPECT_LT(tw::test::quickestRun([] { FThread::sleep(0); }, noTime), noTime);
}
