#include "core/FKeyedJobQueue.h"
#include "core/FLockFreeQueue.h"
#include "core/FLockedPointerQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

void* asPointer(std::uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

std::uintptr_t asValue(void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

}  // namespace

TEST(FLockedPointerQueueTest, WorksAtBothEnds)
{
    FLockedPointerQueue queue;
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(nullptr, queue.popFront());
    EXPECT_TRUE(queue.append(asPointer(1)));
    EXPECT_TRUE(queue.append(asPointer(2)));
    EXPECT_TRUE(queue.prepend(asPointer(10)));
    EXPECT_FALSE(queue.isEmpty());
    EXPECT_EQ(asPointer(2), queue.popBack());
    EXPECT_EQ(asPointer(10), queue.popFront());
    EXPECT_EQ(asPointer(1), queue.popFront());
    EXPECT_EQ(nullptr, queue.popFront());
    EXPECT_EQ(nullptr, queue.popBack());
    EXPECT_TRUE(queue.isEmpty());
}

TEST(FLockedPointerQueueTest, KeepsEachProducersOrderUnderConcurrency)
{
    constexpr int kProducers = 4;
    constexpr std::uintptr_t kPerProducer = 5000;
    FLockedPointerQueue queue;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&queue, p] {
            // Value 0 would read as "empty", so sequence numbers start at 1.
            for (std::uintptr_t i = 1; i <= kPerProducer; ++i)
                queue.append(asPointer((std::uintptr_t(p) << 32) | i));
        });
    std::vector<std::uintptr_t> last(kProducers, 0);
    std::uintptr_t received = 0;
    while (received < kProducers * kPerProducer) {
        if (queue.isEmpty()) {
            std::this_thread::yield();
            continue;
        }
        const std::uintptr_t value = asValue(queue.popFront());
        ASSERT_NE(0u, value);
        const auto producer = value >> 32;
        const auto sequence = value & 0xFFFFFFFFu;
        ASSERT_LT(producer, std::uintptr_t(kProducers));
        ASSERT_EQ(last[producer] + 1, sequence);
        last[producer] = sequence;
        ++received;
    }
    for (auto& producer : producers)
        producer.join();
    EXPECT_TRUE(queue.isEmpty());
}

TEST(FLockedPointerQueueTest, TheLockHolderMayUseTheQueue)
{
    FLockedPointerQueue queue;
    queue.lock();
    queue.append(asPointer(7));
    EXPECT_EQ(asPointer(7), queue.popFront());
    queue.unlock();
}

TEST(FLockFreeQueueTest, HoldsOneLessThanItsCapacityAndWraps)
{
    FLockFreeQueue queue(4);
    EXPECT_TRUE(queue.push(asPointer(1)));
    EXPECT_TRUE(queue.push(asPointer(2)));
    EXPECT_TRUE(queue.push(asPointer(3)));
    EXPECT_FALSE(queue.push(asPointer(4)));
    EXPECT_EQ(asPointer(1), queue.peek());
    EXPECT_EQ(asPointer(1), queue.pop());
    EXPECT_TRUE(queue.push(asPointer(4)));  // into the slot at the start
    for (std::uintptr_t v = 2; v <= 4; ++v)
        EXPECT_EQ(asPointer(v), queue.pop());
    EXPECT_EQ(nullptr, queue.pop());
    EXPECT_EQ(nullptr, queue.peek());
}

TEST(FLockFreeQueueTest, TinyCapacitiesHoldNothing)
{
    for (int32 capacity : {-1, 0, 1}) {
        FLockFreeQueue queue(capacity);
        EXPECT_FALSE(queue.push(asPointer(1))) << capacity;
        EXPECT_EQ(nullptr, queue.pop()) << capacity;
        EXPECT_EQ(nullptr, queue.peek()) << capacity;
    }
}

namespace {
std::vector<std::uintptr_t> disposed;
void recordDisposal(void* value)
{
    disposed.push_back(asValue(value));
}
}  // namespace

TEST(FLockFreeQueueTest, FlushAndDestructionDisposeInQueueOrder)
{
    disposed.clear();
    {
        FLockFreeQueue queue(8, &recordDisposal);
        queue.push(asPointer(1));
        queue.push(asPointer(2));
        queue.flush();
        EXPECT_EQ((std::vector<std::uintptr_t>{1, 2}), disposed);
        EXPECT_EQ(nullptr, queue.pop());
        for (std::uintptr_t v = 3; v <= 5; ++v)
            queue.push(asPointer(v));
        queue.pop();
    }
    EXPECT_EQ((std::vector<std::uintptr_t>{1, 2, 4, 5}), disposed);
}

TEST(FLockFreeQueueTest, OneWriterOneReaderKeepOrder)
{
    constexpr std::uintptr_t kCount = 200000;
    FLockFreeQueue queue(64);
    std::thread writer([&] {
        for (std::uintptr_t v = 1; v <= kCount;)
            if (queue.push(asPointer(v)))
                ++v;
            else
                std::this_thread::yield();
    });
    std::uintptr_t expected = 1;
    while (expected <= kCount) {
        void* value = queue.pop();
        if (!value) {
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(expected, asValue(value));
        ++expected;
    }
    writer.join();
}

TEST(FKeyedJobQueueTest, KeepsRecordsAndKeysInStep)
{
    FKeyedJobQueue queue;
    int keyA = 0, keyB = 0;
    EXPECT_TRUE(queue.isEmpty());
    queue.pushBack(asPointer(1), &keyA);
    queue.pushBack(asPointer(2), nullptr);
    queue.pushBack(asPointer(3), &keyB);
    queue.pushFront(asPointer(4), nullptr);
    EXPECT_TRUE(queue.containsKey(&keyB));
    EXPECT_FALSE(queue.containsKey(nullptr));
    EXPECT_TRUE(queue.moveToFront(&keyB));
    EXPECT_TRUE(queue.moveToFront(&keyB));  // already first
    int unknown = 0;
    EXPECT_FALSE(queue.moveToFront(&unknown));

    void* record = nullptr;
    void* key = nullptr;
    queue.popBack(record, key);
    EXPECT_EQ(asPointer(2), record);
    EXPECT_EQ(nullptr, key);
    const std::pair<void*, void*> expected[] = {
        {asPointer(3), &keyB}, {asPointer(4), nullptr}, {asPointer(1), &keyA}, {nullptr, nullptr}};
    for (const auto& [wantRecord, wantKey] : expected) {
        queue.popFront(record, key);
        EXPECT_EQ(wantRecord, record);
        EXPECT_EQ(wantKey, key);
    }
    EXPECT_TRUE(queue.isEmpty());
}
