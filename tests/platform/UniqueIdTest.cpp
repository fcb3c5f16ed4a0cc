/*
 * Checks that random 16-byte identifiers refuse a null buffer, carry the fixed version and variant
 * bits, and do not repeat.
 */
#include "platform/system/UniqueId.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

TEST(UniqueIdTest, RefusesANullBuffer)
{
    EXPECT_FALSE(tw::platform::createRandomUniqueId(nullptr));
}

TEST(UniqueIdTest, MarksVersionFourAndTheStandardVariant)
{
    for (int i = 0; i < 50; ++i) {
        std::uint8_t bytes[16] = {};
        ASSERT_TRUE(tw::platform::createRandomUniqueId(bytes));
        // Only the high nibble is fixed, so 0x40 to 0x4F pass.
        EXPECT_EQ(0x40, bytes[6] & 0xF0);
        EXPECT_EQ(0x80, bytes[8] & 0xC0);
    }
}

TEST(UniqueIdTest, IdentifiersAreDistinct)
{
    std::set<std::array<std::uint8_t, 16>> seen;
    for (int i = 0; i < 1000; ++i) {
        std::array<std::uint8_t, 16> bytes{};
        ASSERT_TRUE(tw::platform::createRandomUniqueId(bytes.data()));
        // second is false when the value was already in the set.
        EXPECT_TRUE(seen.insert(bytes).second);
    }
}
