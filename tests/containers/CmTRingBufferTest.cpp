/*
 * Checks that the ring buffer returns values in writing order, wraps its indexes at the end of the
 * block and refuses writes when full and reads when empty. Equal indexes mean empty, so n slots
 * hold at most n - 1 values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/CmTRingBuffer.h"

namespace {

TEST(CmTRingBuffer, KeepsOneSlotFree)
{
    CmTRingBuffer<std::string> ring(4);
    EXPECT_TRUE(ring.write("a"));
    EXPECT_TRUE(ring.write("b"));
    EXPECT_TRUE(ring.write("c"));
    EXPECT_FALSE(ring.write("d"));
    EXPECT_EQ(ring.getCount(), 3);
    std::string value;
    for (const char* expected : {"a", "b", "c"}) {
        ASSERT_TRUE(ring.read(value));
        EXPECT_EQ(value, expected);
    }
    EXPECT_TRUE(ring.isEmpty());
}

TEST(CmTRingBuffer, ReadsWrapAround)
{
    CmTRingBuffer<int> ring(4);
    int value = 0;
    // Three writes and reads bring both indexes to 3, the last slot. Then 30 goes to slot 3 and 31
    // to slot 0, which leaves the write index at 1 and a count of 2.
    for (int i = 0; i < 3; ++i) {
        ring.write(i);
        ring.read(value);
    }
    ring.write(30);
    ring.write(31);
    ASSERT_EQ(ring.getReadIndex(), 3);
    ASSERT_EQ(ring.getWriteIndex(), 1);
    EXPECT_EQ(ring.getCount(), 2);
    ASSERT_TRUE(ring.read(value));
    EXPECT_EQ(value, 30);
    ASSERT_TRUE(ring.read(value));
    EXPECT_EQ(value, 31);
    EXPECT_TRUE(ring.isEmpty());
    EXPECT_EQ(ring.getReadIndex(), 1);
    EXPECT_EQ(ring.getWriteIndex(), 1);
}

TEST(CmTRingBuffer, EmptyReadLeavesTheValue)
{
    CmTRingBuffer<int> ring(2);
    int value = 17;
    EXPECT_FALSE(ring.read(value));
    EXPECT_EQ(value, 17);
}

TEST(CmTRingBuffer, WithoutSlotsEverythingIsRefused)
{
    // With a capacity of 1 the only slot is the one that stays free.
    for (int32 capacity : {0, -3, 1}) {
        CmTRingBuffer<int> ring(capacity);
        int value = 0;
        EXPECT_FALSE(ring.write(1)) << capacity;
        EXPECT_FALSE(ring.read(value)) << capacity;
    }
}

TEST(CmTRingBuffer, BorrowedBlockOutlivesTheRing)
{
    std::vector<std::string> block(3);
    {
        // The ring works in the caller's block and must not free it or clear its strings when it
        // goes.
        CmTRingBuffer<std::string> ring(block.data(), 3);
        ring.write("kept");
    }
    EXPECT_EQ(block[0], "kept");
}

}  // namespace
