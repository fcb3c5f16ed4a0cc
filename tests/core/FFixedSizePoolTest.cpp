/*
 * Checks that FFixedSizePool reuses the blocks given back to it, keeps no more than its maximum
 * and can be shared by threads. The constructor takes the number of blocks to keep and then the
 * block size. Every test gives back all the blocks it took before its pool is destroyed.
 */
#include "core/FFixedSizePool.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(FFixedSizePoolTest, EmptyPoolTakesFromTheHeap)
{
    FFixedSizePool pool(4, 32);
    void* first = pool.take();
    void* second = pool.take();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(pool.getKeptCount(), 0);
    pool.giveBack(first);
    pool.giveBack(second);
}

TEST(FFixedSizePoolTest, ReusesGivenBackBlocksLastFirst)
{
    FFixedSizePool pool(3, 24);
    void* blocks[3] = {pool.take(), pool.take(), pool.take()};
    for (void* block : blocks)
        pool.giveBack(block);
    EXPECT_EQ(pool.getKeptCount(), 3);
    // The blocks went back in the order 0, 1, 2, so they come out as 2, 1, 0.
    EXPECT_EQ(pool.take(), blocks[2]);
    EXPECT_EQ(pool.take(), blocks[1]);
    EXPECT_EQ(pool.take(), blocks[0]);
    EXPECT_EQ(pool.getKeptCount(), 0);
    for (void* block : blocks)
        pool.giveBack(block);
}

TEST(FFixedSizePoolTest, BlocksBeyondTheMaximumGoToTheHeap)
{
    FFixedSizePool pool(2, 16);
    void* blocks[3] = {pool.take(), pool.take(), pool.take()};
    for (void* block : blocks)
        pool.giveBack(block);
    EXPECT_EQ(pool.getKeptCount(), 2);
    void* reused = pool.take();
    EXPECT_EQ(reused, blocks[1]) << "the third went to the heap";
    // Giving back null is ignored: the count stays at the 1 left after the take above.
    pool.giveBack(nullptr);
    EXPECT_EQ(pool.getKeptCount(), 1);
    pool.giveBack(reused);
}

TEST(FFixedSizePoolTest, BlocksHoldAtLeastAPointer)
{
    FFixedSizePool pool(2, 1);
    // The requested size of 1 is raised to the size of a pointer.
    EXPECT_EQ(pool.getBlockSize(), static_cast<int32>(sizeof(void*)));
    void* block = pool.take();
    pool.giveBack(block);
    EXPECT_EQ(pool.take(), block);
    pool.giveBack(block);
}

TEST(FFixedSizePoolTest, ManyThreadsShareOnePool)
{
    constexpr int kThreads = 4;
    FFixedSizePool pool(16, 64);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&pool, t] {
            for (int round = 0; round < 2000; ++round) {
                auto* a = static_cast<uint8*>(pool.take());
                auto* b = static_cast<uint8*>(pool.take());
                // Byte 63 is the last of a 64-byte block. If a and b were the same block, the t +
                // 1 written through b would replace the t checked below.
                a[63] = static_cast<uint8>(t);
                b[63] = static_cast<uint8>(t + 1);
                EXPECT_EQ(a[63], static_cast<uint8>(t)) << "a block was handed out twice";
                pool.giveBack(a);
                pool.giveBack(b);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // The bound leaves room for one block per thread above the maximum, here 16 + 4 = 20.
    EXPECT_LE(pool.getKeptCount(), 16 + kThreads);
}
