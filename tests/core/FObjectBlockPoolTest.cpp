#include "core/FObjectBlockPool.h"

#include <gtest/gtest.h>

TEST(FObjectBlockPoolTest, StartsWithOneEmptyBlockOfItsObjectSize)
{
    FObjectBlockPool pool(24);
    EXPECT_EQ(pool.getObjectSize(), 24);
    ASSERT_EQ(pool.getBlockCount(), 1);
    const FObjectBlock* block = pool.getBlock(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->objectSize, 24);
    EXPECT_EQ(block->takenCount, 0);
    EXPECT_EQ(block->givenBackCount, 0);
    ASSERT_NE(block->indexTable, nullptr);
    ASSERT_NE(block->data, nullptr);
    block->indexTable[FObjectBlock::kObjectCount - 1] = 1;
    block->data[FObjectBlock::kObjectCount * 24 - 1] = 1;  // the whole area is there
    EXPECT_EQ(pool.getBlock(1), nullptr);
    EXPECT_EQ(pool.getBlock(-1), nullptr);
}
