// The receive path of a channel message, from a new pooled event through
// the port walk to the receiver, must not touch the heap once warm. This
// program links the counting allocation functions of RealtimeTestKit; it is
// a program of its own so that no other test runs with them.
#include <gtest/gtest.h>
#include <semaphore.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devices/PMidiEvent.h"
#include "devices/PMidiEventPool.h"
#include "devices/PMidiInput.h"
#include "devices/PMidiOutput.h"
#include "devices/RealtimeTestKit.h"

using namespace realtimetest;

TEST(PMidiRealtime, ChannelMessageToReceiverAllocatesNothing)
{
    SummingReceiver receiver;
    PMidiOutput source(nullptr, "Source", "system");
    PMidiInput input(nullptr, "In", "midi", &receiver, 0);
    PMidiInput second(nullptr, "Monitor", "midi", &receiver, 1);
    ASSERT_TRUE(source.connect(&input));
    ASSERT_TRUE(source.connect(&second));

    // Warm-up: the pool and the walk's bookkeeping exist before the count.
    auto* warm = new PMidiEvent(0x90, 1, 1);
    source.sendEvent(warm);
    warm->release();
    PPort::collectRetiredConnections();
    const int64 heapTakes = PMidiEventPool::instance().getHeapTakes();

    startCountingAllocations();
    for (int i = 0; i < 5000; ++i) {
        static const int kinds[] = {0x90, 0x80, 0xB0, 0xE0, 0xC0, 0xD0, 0xA0};
        auto* event = new PMidiEvent(kinds[i % 7] | (i & 0x0F), i & 0x7F, (i >> 3) & 0x7F);
        event->setTime(0.001 * i);
        event->addFlags(PEvent::kFromDriver);
        source.sendEvent(event);
        event->release();
    }
    const long counted = stopCountingAllocations();

    EXPECT_EQ(counted, 0);
    EXPECT_EQ(PMidiEventPool::instance().getHeapTakes(), heapTakes);
    EXPECT_EQ(receiver.count, 2 * 5000 + 2);
    source.disconnectAll();
}

// Past its reserve the pool takes blocks from the heap; giving them back on
// a real-time thread must not free them there: they are freed later by a
// thread that may (the MIDI thread after each packet list).
TEST(PMidiRealtime, HeapBlocksGivenBackAreFreedOffTheGivingThread)
{
    PMidiEventPool& pool = PMidiEventPool::instance();
    pool.releaseReturnedBlocks();
    std::vector<PMidiEvent*> events;
    for (int32 i = 0; i < PMidiEventPool::kMaxKept + 50; ++i)
        events.push_back(new PMidiEvent(0x90, i & 0x7F, 1));
    ASSERT_EQ(pool.getKeptCount(), 0);

    RealtimeCounts counts;
    std::thread audio([&] {
        startCounting();
        for (PMidiEvent* event : events)
            event->release();
        counts = stopCounting();
    });
    audio.join();
    EXPECT_EQ(counts.frees, 0);
    EXPECT_EQ(counts.blockingLocks, 0);
    EXPECT_EQ(pool.getReturnedCount(), 50);

    startCounting();
    EXPECT_EQ(pool.releaseReturnedBlocks(), 50);
    EXPECT_EQ(stopCounting().frees, 50);
    EXPECT_EQ(pool.getKeptCount(), PMidiEventPool::kMaxKept);
}

// The checks above would be empty if the counting functions were not in use.
struct CountedCall
{
    const char* name;
    std::function<void()> call;
    RealtimeCounts expected;
};

class RealtimeKitCounting : public ::testing::TestWithParam<CountedCall>
{
};

TEST_P(RealtimeKitCounting, SeesTheCall)
{
    startCounting();
    GetParam().call();
    const RealtimeCounts counts = stopCounting();
    EXPECT_EQ(counts.allocations, GetParam().expected.allocations);
    EXPECT_EQ(counts.frees, GetParam().expected.frees);
    EXPECT_EQ(counts.blockingLocks, GetParam().expected.blockingLocks);
    EXPECT_EQ(counts.contendedLocks, GetParam().expected.contendedLocks);
}

std::mutex sharedMutex;

INSTANTIATE_TEST_SUITE_P(
    Calls, RealtimeKitCounting,
    ::testing::Values(
        CountedCall{"Allocation", [] { delete[] new (std::nothrow) char[4]; }, {1, 1, 0, 0}},
        CountedCall{"PooledEvent", [] { (new PMidiEvent(0x90, 1, 1))->release(); }, {0, 0, 0, 0}},
        CountedCall{"MutexLock",
                    [] {
                        std::lock_guard<std::mutex> held(sharedMutex);
                    },
                    {0, 0, 1, 0}},
        CountedCall{"SemaphoreWait",
                    [] {
                        sem_t semaphore;
                        sem_init(&semaphore, 0, 1);
                        sem_wait(&semaphore);
                        sem_destroy(&semaphore);
                    },
                    {0, 0, 1, 0}}),
    [](const ::testing::TestParamInfo<CountedCall>& param) { return std::string(param.param.name); });

TEST(RealtimeKitCountingContention, SeesALockThatHadToWait)
{
    std::atomic<bool> holding{false};
    std::thread holder([&] {
        std::lock_guard<std::mutex> held(sharedMutex);
        holding.store(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    while (!holding.load())
        std::this_thread::yield();
    startCounting();
    sharedMutex.lock();
    const RealtimeCounts counts = stopCounting();
    sharedMutex.unlock();
    holder.join();
    EXPECT_EQ(counts.blockingLocks, 1);
    EXPECT_EQ(counts.contendedLocks, 1);
}
