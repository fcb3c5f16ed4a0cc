#include "core/FSemaphore.h"
#include "core/FThreadBarrier.h"
#include "core/FWaitCondition.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int64 millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Whether the thread of this process sleeps in the kernel (state S).
bool sleepingInTheKernel(pid_t thread)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string text;
    std::getline(stat, text);
    const size_t nameEnd = text.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < text.size() && text[nameEnd + 2] == 'S';
}

}  // namespace

TEST(FWaitConditionTest, ASignalWithNobodyWaitingIsKeptForOneWait)
{
    FWaitCondition condition;
    condition.signal();
    const auto start = Clock::now();
    condition.wait();  // would never return without the kept signal
    EXPECT_LT(millisecondsSince(start), tw::test::kNoProgress.count());
    EXPECT_FALSE(condition.waitTimeout(20)) << "the kept signal was consumed";
}

TEST(FWaitConditionTest, ResetForgetsAKeptSignal)
{
    FWaitCondition condition;
    condition.signal();
    condition.reset();
    EXPECT_FALSE(condition.waitTimeout(10));
}

TEST(FWaitConditionTest, WaitTimeoutTimesOutWithoutLeavingASignal)
{
    FWaitCondition condition;
    const auto start = Clock::now();
    EXPECT_FALSE(condition.waitTimeout(50));
    EXPECT_GE(millisecondsSince(start), 45);
    EXPECT_FALSE(condition.waitTimeout(0));
    std::thread signaller([&] {
        pause(10);
        condition.signal();
    });
    EXPECT_TRUE(condition.waitTimeout(int(tw::test::kNoProgress.count())));
    signaller.join();
}

TEST(FWaitConditionTest, BroadcastReleasesEveryWaiterAndThenClears)
{
    FWaitCondition condition;
    std::atomic<int> aboutToWait{0};
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    pid_t ids[3] = {};
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&, i] {
            ids[i] = ::gettid();
            ++aboutToWait;
            condition.wait();
            ++released;
        });
    // All three asleep at once: each is inside its wait (one that still
    // took the lock would be running or about to run).
    EXPECT_TRUE(tw::test::waitUntil([&] {
        return aboutToWait == 3 && std::all_of(std::begin(ids), std::end(ids), sleepingInTheKernel);
    }));
    condition.broadcast();
    tw::test::waitUntil([&] { return released == 3; });
    EXPECT_EQ(3, released);
    while (released < 3)  // never leave a thread blocked, even after a failure
        condition.broadcast();
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_FALSE(condition.waitTimeout(10)) << "no signal left after the last waiter";
}

TEST(FSemaphoreTest, CountsDownAndTimesOut)
{
    FSemaphore semaphore(2);
    ASSERT_TRUE(semaphore.isValid());
    EXPECT_TRUE(semaphore.wait(0));
    EXPECT_TRUE(semaphore.wait(0));
    EXPECT_FALSE(semaphore.wait(0));
    const auto start = Clock::now();
    EXPECT_FALSE(semaphore.wait(40));
    EXPECT_GE(millisecondsSince(start), 35);

    semaphore.signal(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(semaphore.wait(0));
    EXPECT_FALSE(semaphore.wait(0));
    semaphore.signal(0);
    EXPECT_FALSE(semaphore.wait(0));
}

TEST(FSemaphoreTest, AWaiterWakesOnSignalFromAnotherThread)
{
    FSemaphore semaphore(0);
    std::thread signaller([&] {
        pause(10);
        semaphore.signal(1);
    });
    EXPECT_TRUE(semaphore.wait(-1));
    signaller.join();
}

TEST(FSemaphoreTest, AnInvalidSemaphoreRefusesEverything)
{
    FSemaphore semaphore(-1);
    EXPECT_FALSE(semaphore.isValid());
    semaphore.signal(2);
    EXPECT_FALSE(semaphore.wait(-1));
}

TEST(FThreadBarrierTest, HoldsEachRoundUntilTheLastArrives)
{
    FThreadBarrier barrier(3);
    std::atomic<int> passed{0};
    auto meet = [&] {
        for (int round = 0; round < 2; ++round) {
            barrier.wait();
            ++passed;
        }
    };
    std::thread first(meet);
    std::thread second(meet);
    pause(20);
    EXPECT_EQ(0, passed) << "two of three must wait";
    barrier.wait();
    barrier.wait();  // the barrier is usable again at once
    first.join();
    second.join();
    EXPECT_EQ(4, passed);
}
