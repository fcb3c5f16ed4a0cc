/*
 * Checks a set that hands out integer identifiers from a bit set, where bit i stands for base + i.
 * allocate() takes the lowest clear bit and enlarges the set by its step when none is left;
 * release() makes an identifier available again.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "containers/FIDSet.h"

namespace {

std::vector<int32> allocateMany(FIDSet& ids, int count)
{
    std::vector<int32> handedOut;
    for (int i = 0; i < count; ++i)
        handedOut.push_back(ids.allocate());
    return handedOut;
}

}  // namespace

TEST(FIDSet, StartsWithEveryIdentifierFree)
{
    FIDSet ids(1000, 128);
    // The set starts with one full step of bits, all of them clear.
    EXPECT_EQ(ids.getSize(), 128);
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(ids.getBase(), 1000);
    EXPECT_EQ(ids.getGrowthStep(), 128);
}

TEST(FIDSet, HandsOutTheLowestFreeIdentifier)
{
    FIDSet ids(1000, 128);
    EXPECT_EQ(allocateMany(ids, 3), (std::vector<int32>{1000, 1001, 1002}));
    ids.release(1000);
    EXPECT_EQ(ids.allocate(), 1000);
    // Released from high to low, yet handed out from low to high: the lowest free number counts,
    // not the latest release. 1003 follows as the first unused one.
    ids.release(1002);
    ids.release(1001);
    EXPECT_EQ(allocateMany(ids, 3), (std::vector<int32>{1001, 1002, 1003}));
}

TEST(FIDSet, GrowsByTheStepWhenEveryIdentifierIsTaken)
{
    struct Case
    {
        int32 base;
        int32 step;
        int allocations;
        int32 expectedLast;
        int32 expectedSize;
    };
    // With step 2 the third allocation grows the set from 2 to 4 bits and the fifth to 6, so base
    // 10 ends at 14.
    const Case cases[] = {
        {10, 2, 3, 12, 4},
        {10, 2, 4, 13, 4},
        {10, 2, 5, 14, 6},
        {fourCharCode("A000"), 256, 257, int32(fourCharCode("A000")) + 256, 512},
        {5, 0, 1, 5, 1},  // no step: one bit at a time
        {5, 0, 3, 7, 3},
        {5, -4, 3, 7, 3},  // a negative step never cuts identifiers in use
    };
    for (const Case& c : cases) {
        FIDSet ids(c.base, c.step);
        std::vector<int32> handedOut = allocateMany(ids, c.allocations);
        EXPECT_EQ(handedOut.back(), c.expectedLast) << c.base << "/" << c.step;
        EXPECT_EQ(ids.getSize(), c.expectedSize) << c.base << "/" << c.step;
        // Identifiers stay consecutive across each growth.
        for (int i = 0; i < c.allocations; ++i)
            EXPECT_EQ(handedOut[size_t(i)], c.base + i) << c.base << "/" << c.step;
    }
}

TEST(FIDSet, StrayReleasesAreIgnored)
{
    FIDSet ids(100, 8);
    allocateMany(ids, 2);
    ids.release(99);          // below the base
    // This would be bit 5000 in a set of 8.
    ids.release(100 + 5000);  // never handed out: the set must not grow
    // Subtracting the base of 100 from the smallest int32 would overflow, so the range has to be
    // checked before the bit number is computed.
    ids.release(-2147483647 - 1);
    EXPECT_EQ(ids.getSize(), 8);
    EXPECT_EQ(ids.countSet(), 2);
    EXPECT_EQ(ids.allocate(), 102);
}

TEST(FIDSet, ClassIdentityAndClone)
{
    FIDSet ids(10, 4);
    ids.allocate();
    EXPECT_STREQ(ids.getClassName(), "FIDSet");
    EXPECT_TRUE(ids.isA("FIDSet"));
    EXPECT_TRUE(ids.isKindOf("CmBitSet"));
    EXPECT_TRUE(ids.isKindOf("CmObject"));
    EXPECT_FALSE(ids.isA("CmBitSet"));
    // Not registered by name: it answers the bit set's record.
    EXPECT_EQ(ids.getClassMeta(), &CmBitSet::classRecord);

    CmObject* copy = ids.clone();
    ASSERT_TRUE(copy && copy->isA("FIDSet"));
    auto* cloned = static_cast<FIDSet*>(copy);
    EXPECT_EQ(cloned->getBase(), 10);
    EXPECT_EQ(cloned->getGrowthStep(), 4);
    EXPECT_FALSE(cloned->differs(ids));
    // The clone also copies which bits are taken: 10 is in use, so 11 comes next.
    EXPECT_EQ(cloned->allocate(), 11);
    EXPECT_EQ(copy->release(), 0);
}
