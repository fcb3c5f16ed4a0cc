/*
 * Checks how a bit set is written to an attribute tree and read back. The size goes out as the
 * integer "Bitsize" and the words as the binary "Bits"; restoring takes both from the same tree.
 * Hand-built trees then cover sizes and byte counts that don't fit each other.
 */
#include "containers/CmBitSet.h"

#include <gtest/gtest.h>

#include <cstring>

#include "archive/FAttributes.h"

TEST(CmBitSetAttributesTest, StoresTheSizeAndTheWordsLeastSignificantByteFirst)
{
    CmBitSet bits(33);
    bits.set(0);
    bits.set(32);
    FAttributes set;
    EXPECT_TRUE(bits.storeAttributes(set));
    EXPECT_EQ(set.getInt64("Bitsize"), 33);
    // 33 bits need two 32-bit words, hence 8 bytes. Bit 0 is the low bit of byte 0, and bit 32 the
    // low bit of byte 4.
    const uint8 expected[] = {1, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_EQ(set.getBinarySize("Bits"), 8);
    uint8 stored[8] = {};
    ASSERT_TRUE(set.getBinary("Bits", stored, 8));
    EXPECT_EQ(0, std::memcmp(stored, expected, 8));

    // Another size and a set bit 3 show that restoring replaces the old content instead of merging
    // with it.
    CmBitSet restored(5);
    restored.set(3);
    EXPECT_TRUE(restored.restoreAttributes(set));
    EXPECT_EQ(restored.getSize(), 33);
    EXPECT_FALSE(restored.differs(bits));
}

TEST(CmBitSetAttributesTest, AnEmptySetStoresNothingAndShortDataIsTolerated)
{
    CmBitSet empty;
    FAttributes set;
    EXPECT_TRUE(empty.storeAttributes(set));
    EXPECT_EQ(set.countEntries(), 0);

    CmBitSet restored(10);
    restored.set(2);
    EXPECT_TRUE(restored.restoreAttributes(set));  // no "Bitsize": size 0
    EXPECT_EQ(restored.getSize(), 0);

    struct Case
    {
        const char* what;
        int64 bitsize;
        int32 bytes;  // of 0xFF
        int32 expectedSize;
        int32 expectedSet;
    } cases[] = {
        {"negative size counts as 0", -4, 4, 0, 0},
        {"no bytes leaves the words clear", 40, 0, 40, 0},
        {"one byte fills the lowest bits", 40, 1, 40, 8},
        {"more bytes than words are ignored", 8, 8, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FAttributes stored;
        stored.setInt("Bitsize", c.bitsize);
        const uint8 ones[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        if (c.bytes > 0)
            stored.setBinary("Bits", ones, c.bytes, true);
        CmBitSet read;
        EXPECT_TRUE(read.restoreAttributes(stored));
        EXPECT_EQ(read.getSize(), c.expectedSize);
        EXPECT_EQ(read.countSet(), c.expectedSet);
    }
}
