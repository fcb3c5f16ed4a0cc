#include "core/FObjectPool.h"

#include <gtest/gtest.h>

TEST(FObjectPoolTest, CarvesObjectsInAddressOrderAndAddsBlocksWhenEmpty)
{
    FObjectPool pool(4, 16);
    auto* first = static_cast<uint8*>(pool.take());
    EXPECT_EQ(pool.getBlockCount(), 1);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(pool.take(), first + 16 * i);
    EXPECT_EQ(pool.getBlockCount(), 1);
    void* fifth = pool.take();
    EXPECT_EQ(pool.getBlockCount(), 2);
    EXPECT_TRUE(fifth < first || fifth >= first + 64);
}

TEST(FObjectPoolTest, ReusesGivenBackObjectsLastFirst)
{
    FObjectPool pool(2, 8);
    void* a = pool.take();
    void* b = pool.take();
    pool.giveBack(a);
    pool.giveBack(b);
    pool.giveBack(nullptr);
    EXPECT_EQ(pool.take(), b);
    EXPECT_EQ(pool.take(), a);
    EXPECT_EQ(pool.getBlockCount(), 1);
}

TEST(FObjectPoolTest, SizesAreRoundedToWholePointers)
{
    struct Case
    {
        int32 perBlock, size, objectSize;
    };
    for (const Case& c : {Case{1, 1, 8}, Case{3, 12, 16}, Case{0, 24, 24}, Case{-2, 0, 8}}) {
        FObjectPool pool(c.perBlock, c.size);
        EXPECT_EQ(pool.getObjectSize(), c.objectSize) << c.size;
        auto* first = static_cast<uint8*>(pool.take());
        void* second = pool.take();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % sizeof(void*), 0u);
        if (c.perBlock > 1)
            EXPECT_EQ(second, first + c.objectSize);
        else
            EXPECT_EQ(pool.getBlockCount(), 2) << "one object per block";
    }
}
