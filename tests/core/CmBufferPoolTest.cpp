/*
 * Drives a CmBufferPool in both of its forms: whole buffers handed over by pointer, and memory
 * alone moved into and out of a buffer the caller keeps. The tests tell reused memory from new by
 * comparing data pointers, sizes and getCount. A buffer that a test takes and does not give back
 * is released by the test itself. The last test lets several threads use one pool at once.
 */
#include "core/CmBufferPool.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// A pool holding buffers of the given sizes, in that order.
void fillPool(CmBufferPool& pool, std::initializer_list<uint32> sizes)
{
    for (uint32 size : sizes)
        pool.giveBackBuffer(new CmBuffer(size));
}

}  // namespace

TEST(CmBufferPoolTest, TakeStorageReusesTheFirstMemoryLargeEnough)
{
    CmBufferPool pool;
    fillPool(pool, {512, 2048});
    // Takes the second buffer out and puts it back at the end, so the order is still 512, 2048. A
    // request for 1024 then passes over 512 and gets the 2048 bytes whole, not cut down to 1024.
    CmBuffer* large = pool.takeBuffer(2048);
    uint8* memory = large->getData();
    pool.giveBackBuffer(large);

    CmBuffer buffer;
    pool.takeStorage(buffer, 1024);
    EXPECT_EQ(buffer.getData(), memory);
    EXPECT_EQ(buffer.getSize(), 2048u);
    ASSERT_EQ(pool.getCount(), 1);
    CmBuffer* left = pool.takeBuffer(1);
    EXPECT_EQ(left->getSize(), 512u);
    left->release();
}

TEST(CmBufferPoolTest, TakeStorageGrowsWhenNothingFitsOrTheBufferHasMemory)
{
    CmBufferPool pool;
    fillPool(pool, {100});
    CmBuffer buffer;
    // Asking for 0 bytes must not use up the pooled 100.
    pool.takeStorage(buffer, 0);
    EXPECT_EQ(buffer.getSize(), 0u);
    pool.takeStorage(buffer, 200);
    EXPECT_EQ(buffer.getSize(), 200u);
    pool.takeStorage(buffer, 50);
    EXPECT_EQ(buffer.getSize(), 200u) << "a buffer with memory only grows";
    EXPECT_EQ(pool.getCount(), 1);
}

TEST(CmBufferPoolTest, GiveBackStorageEmptiesTheBuffer)
{
    CmBufferPool pool;
    CmBuffer buffer(64);
    uint8* memory = buffer.getData();
    pool.giveBackStorage(buffer);
    EXPECT_EQ(buffer.getData(), nullptr);
    EXPECT_EQ(pool.getCount(), 1);
    pool.giveBackStorage(buffer);
    EXPECT_EQ(pool.getCount(), 1) << "nothing to give";

    CmBuffer again;
    pool.takeStorage(again, 64);
    EXPECT_EQ(again.getData(), memory);
    EXPECT_EQ(pool.getCount(), 0);
}

TEST(CmBufferPoolTest, TakeBufferPrefersPooledBuffers)
{
    CmBufferPool pool;
    auto* pooled = new CmBuffer(300);
    pool.giveBackBuffer(pooled);
    CmBuffer* fresh = pool.takeBuffer(400);
    EXPECT_NE(fresh, pooled);
    EXPECT_EQ(fresh->getSize(), 400u);
    // The pooled 300 was too small for 400 and stayed, so it is still there for this request.
    EXPECT_EQ(pool.takeBuffer(300), pooled);
    CmBuffer* empty = pool.takeBuffer(0);
    EXPECT_EQ(empty->getSize(), 0u);
    for (CmBuffer* buffer : {fresh, pooled, empty})
        buffer->release();
}

TEST(CmBufferPoolTest, GiveBackBufferReleasesBuffersWithoutMemory)
{
    CmBufferPool pool;
    auto* empty = new CmBuffer;
    // The second reference keeps the object alive after the pool drops one, so its count can still
    // be read.
    empty->addRef();
    pool.giveBackBuffer(empty);
    EXPECT_EQ(empty->getRefCount(), 1) << "released, not kept";
    EXPECT_EQ(pool.getCount(), 0);
    empty->release();
    pool.giveBackBuffer(nullptr);
    EXPECT_EQ(pool.getCount(), 0);
}

TEST(CmBufferPoolTest, TrimReleasesFromTheEnd)
{
    struct Case
    {
        int32 keep;
        int32 left;
    };
    // A negative keep and one above the count both leave all three buffers.
    for (const Case& c : {Case{-1, 3}, Case{5, 3}, Case{1, 1}, Case{0, 0}}) {
        CmBufferPool pool;
        fillPool(pool, {10, 20, 30});
        pool.trim(c.keep);
        EXPECT_EQ(pool.getCount(), c.left) << c.keep;
        if (c.left > 0) {
            CmBuffer* first = pool.takeBuffer(1);
            EXPECT_EQ(first->getSize(), 10u) << "the first buffers stay";
            first->release();
        }
    }
}

TEST(CmBufferPoolTest, ManyThreadsShareOnePool)
{
    CmBufferPool pool;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool] {
            for (int round = 0; round < 500; ++round) {
                CmBuffer* buffer = pool.takeBuffer(256);
                buffer->putText("some bytes");
                pool.giveBackBuffer(buffer);
                CmBuffer storage;
                pool.takeStorage(storage, 128);
                pool.giveBackStorage(storage);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // A thread holds at most one buffer at a time. If the pool makes memory just when nothing
    // fits, at most 4 buffers of 256 and 4 of 128 bytes arise.
    EXPECT_LE(pool.getCount(), 8);
}
