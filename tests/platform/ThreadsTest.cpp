/*
 * Checks threads, mutexes, conditions, semaphores, deadlines and sleeps with real threads and a
 * steady clock. A thread is created behind a gate, may have its scheduling set before or after
 * creation, and runs its entry after open. The scheduling tests hand the entry an Observed, which
 * it fills from inside the new thread and the test reads after join. Timed tests put lower bounds
 * slightly under the requested wait.
 */
#include "platform/threads/Threads.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace tw::platform;

namespace {

using Clock = std::chrono::steady_clock;

// Truncates to whole milliseconds: 45.9 ms elapsed counts as 45.
int64 millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// What the thread saw of its own scheduling from its first instruction.
struct Observed
{
    // Must be set before the gate opens, because observe goes through it at once.
    Thread* thread = nullptr;
    // Atomic because a test reads it while the thread may still be alive. The two Scheduling
    // values are plain, so they may be read only after a join.
    std::atomic<bool> ran{false};
    Scheduling requested;
    Scheduling applied;
};

void observe(void* context)
{
    auto* seen = static_cast<Observed*>(context);
    seen->requested = seen->thread->requested();
    seen->applied = seen->thread->applied();
    seen->ran = true;
}

}  // namespace

TEST(ThreadsTest, EntryWaitsAtTheGateUntilOpened)
{
    Thread thread;
    Observed seen;
    seen.thread = &thread;
    ASSERT_TRUE(thread.create(&observe, &seen));
    EXPECT_NE(0u, thread.getHandle());
    // Gives an entry that slipped past the gate time to set the flag; without the pause the next
    // check could pass merely because the thread had not started yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(seen.ran);
    thread.open();
    EXPECT_TRUE(thread.join(-1));
    EXPECT_TRUE(seen.ran);
}

TEST(ThreadsTest, SchedulingIsInForceBeforeTheEntryRuns)
{
    // Asked for between create and open, or before the thread exists.
    struct Case
    {
        Scheduling asked;
        bool beforeCreate;
    };
    const Case cases[] = {
        {{SchedulingPolicy::TimeSharing, 15}, false},
        {{SchedulingPolicy::TimeSharing, 27}, false},
        {{SchedulingPolicy::RoundRobin, 39}, false},
        {{SchedulingPolicy::TimeSharing, 15}, true},
        {{SchedulingPolicy::RoundRobin, 40}, true},
    };
    for (const Case& each : cases) {
        const Scheduling& asked = each.asked;
        Thread thread;
        Observed seen;
        seen.thread = &thread;
        if (each.beforeCreate)
            thread.setScheduling(asked);
        ASSERT_TRUE(thread.create(&observe, &seen));
        if (!each.beforeCreate)
            thread.setScheduling(asked);
        thread.open();
        ASSERT_TRUE(thread.join(-1));
        SCOPED_TRACE(testing::Message() << asked.priority << (each.beforeCreate ? " before create" : ""));
        EXPECT_EQ(asked, seen.requested);
        if (asked.policy == SchedulingPolicy::TimeSharing) {
            // Stepping down in niceness is always allowed.
            EXPECT_EQ(SchedulingPolicy::TimeSharing, seen.applied.policy);
            // An applied value at or under the request passes: for 27, both 27 and 20 are accepted
            // and 28 is not.
            EXPECT_LE(seen.applied.priority, asked.priority);
        } else if (seen.applied.policy == SchedulingPolicy::RoundRobin) {
            // Round robin is granted exactly or not at all: a request for 39 gives 39 here, or
            // time sharing at 31 below.
            EXPECT_EQ(asked, seen.applied);
        } else {
            // Real-time refused (no RLIMIT_RTPRIO): normal priority, request kept.
            EXPECT_EQ((Scheduling{SchedulingPolicy::TimeSharing, 31}), seen.applied);
        }
    }
}

TEST(ThreadsTest, ARequestMadeBeforeCreateIsRecorded)
{
    Thread thread;
    const Scheduling asked{SchedulingPolicy::RoundRobin, 48};
    thread.setScheduling(asked);
    EXPECT_EQ(asked, thread.requested());
    EXPECT_FALSE(thread.isCreated());
    EXPECT_EQ(0u, thread.getHandle());
    EXPECT_TRUE(thread.join(0));  // nothing to join
}

TEST(ThreadsTest, TimedJoinGivesUpAndALaterJoinSucceeds)
{
    // Declared before the thread, so it outlives the Thread object whose entry polls it.
    std::atomic<bool> release{false};
    Thread thread;
    ASSERT_TRUE(thread.create(
        [](void* flag) {
            while (!static_cast<std::atomic<bool>*>(flag)->load())
                sleepMilliseconds(1);
        },
        &release));
    thread.open();
    const auto start = Clock::now();
    EXPECT_FALSE(thread.join(50));
    EXPECT_GE(millisecondsSince(start), 45);
    // Must come before the unlimited join, which would otherwise wait forever on the polling
    // entry.
    release = true;
    EXPECT_TRUE(thread.join(-1));
    EXPECT_TRUE(thread.join(0));  // joining again is harmless
}

TEST(ThreadsTest, AnUnopenedThreadEndsWithoutRunningWhenItsObjectGoes)
{
    // Static so that the captureless entry can name it, and so that it still exists if an entry
    // were to run late.
    static std::atomic<bool> ran{false};
    {
        Thread thread;
        ASSERT_TRUE(thread.create([](void*) { ran = true; }, nullptr));
    }
    sleepMilliseconds(20);
    EXPECT_FALSE(ran);
}

TEST(ThreadsTest, RecursiveAndPlainMutexes)
{
    Mutex recursive(LockKind::Recursive);
    recursive.lock();
    EXPECT_TRUE(recursive.tryLock());
    // Starts as true, so the false expected below can only come from the other thread's attempt.
    bool takenElsewhere = true;
    std::thread([&] { takenElsewhere = recursive.tryLock(); }).join();
    EXPECT_FALSE(takenElsewhere);
    // One unlock for lock and one for the successful tryLock; after a single one the mutex would
    // still be held.
    recursive.unlock();
    recursive.unlock();
    std::thread([&] {
        takenElsewhere = recursive.tryLock();
        if (takenElsewhere)
            recursive.unlock();
    }).join();
    EXPECT_TRUE(takenElsewhere);

    Mutex plain(LockKind::Plain);
    plain.lock();
    EXPECT_FALSE(plain.tryLock());
    plain.unlock();
}

TEST(ThreadsTest, ConditionDeadlinePasses)
{
    Mutex mutex(LockKind::Plain);
    Condition condition;
    const Deadline deadline = Deadline::afterMilliseconds(30);
    const auto start = Clock::now();
    mutex.lock();
    // Nothing signals this condition, so a true result is just an early wake and the loop waits
    // again. The deadline is a fixed point in time, so repeated waits do not stretch the 30 ms.
    while (condition.waitUntilDeadline(mutex, deadline)) {
    }
    mutex.unlock();
    EXPECT_TRUE(deadline.hasPassed());
    EXPECT_GE(millisecondsSince(start), 25);
}

TEST(ThreadsTest, SemaphoreCountsAndTimesOut)
{
    Semaphore semaphore(1);
    ASSERT_TRUE(semaphore.isValid());
    EXPECT_TRUE(semaphore.wait(0));
    EXPECT_FALSE(semaphore.wait(0));
    const auto start = Clock::now();
    EXPECT_FALSE(semaphore.wait(30));
    EXPECT_GE(millisecondsSince(start), 25);
    // Either order works: a signal that arrives before the wait stays in the count.
    std::thread signaller([&] { semaphore.signal(); });
    EXPECT_TRUE(semaphore.wait(int(tw::test::kNoProgress.count())));
    signaller.join();

    Semaphore invalid(-1);
    EXPECT_FALSE(invalid.isValid());
    // An unlimited wait on an invalid semaphore has to return false, not block.
    EXPECT_FALSE(invalid.wait(-1));
    invalid.signal();
}

TEST(ThreadsTest, SleepWaitsAtLeastItsTime)
{
    const auto start = Clock::now();
    sleepMilliseconds(20);
    EXPECT_GE(millisecondsSince(start), 19);
    const auto noTime = std::chrono::milliseconds(10);
    // Zero and negative times must both return promptly; the two calls together have to stay under
    // 10 ms.
    EXPECT_LT(tw::test::quickestRun(
                  [] {
                      sleepMilliseconds(0);
                      sleepMilliseconds(-5);
                  },
                  noTime),
              noTime);
}
