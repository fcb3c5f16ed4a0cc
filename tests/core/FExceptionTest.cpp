/*
 * Checks that FException keeps its code and at most 254 characters of its message, also when it is
 * thrown.
 */
#include "core/FException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(FExceptionTest, MessageIsCutToTwoHundredFiftyFourCharacters)
{
    struct Case
    {
        size_t length;
        // Characters expected to remain: 254 still fits whole, while 255 is the first length to
        // lose one.
        size_t kept;
    } cases[] = {{0, 0}, {1, 1}, {253, 253}, {254, 254}, {255, 254}, {300, 254}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text;
        // Cycling through the alphabet makes a shifted or dropped character visible in the
        // comparison.
        for (size_t i = 0; i < c.length; ++i)
            text += static_cast<char>('a' + i % 26);
        const FException e(-5, text.c_str());
        EXPECT_EQ(-5, e.getCode());
        EXPECT_EQ(text.substr(0, c.kept), e.getMessage());
    }
}

TEST(FExceptionTest, NullMessageIsEmpty)
{
    const FException e(1, nullptr);
    EXPECT_STREQ("", e.getMessage());
}

TEST(FExceptionTest, ThrownAndCaughtByValue)
{
    try {
        throw FException(42, "disk full");
    } catch (const FException& e) {
        EXPECT_EQ(42, e.getCode());
        EXPECT_STREQ("disk full", e.getMessage());
    }
}
