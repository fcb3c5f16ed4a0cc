/*
 * Round-trips short texts through in-place Base64 encoding and decoding, and checks that a refused
 * text keeps its contents.
 */
#include "io/Base64.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* clear;
    const char* encoded;
};

TEST(Base64Test, EncodesAndDecodesTheStandardAlphabetWithPadding)
{
    // The escape in "?\?>" keeps the three characters from being read as a trigraph.
    const Case cases[] = {
        {"a", "YQ=="},       {"ab", "YWI="},        {"abc", "YWJj"},
        {"user:secret", "dXNlcjpzZWNyZXQ="}, {"~~~", "fn5+"}, {"?\?>", "Pz8+"},
    };
    for (const Case& c : cases) {
        FString text(c.clear);
        ASSERT_TRUE(Base64::encode(text)) << c.clear;
        EXPECT_STREQ(text.text(), c.encoded);
        ASSERT_TRUE(Base64::decode(text)) << c.encoded;
        EXPECT_STREQ(text.text(), c.clear);
    }
}

TEST(Base64Test, RefusesTextsOutsideSevenBitsAndLeavesThem)
{
    FString empty;
    EXPECT_FALSE(Base64::encode(empty));
    FString accented("caf\xe9");
    EXPECT_FALSE(Base64::encode(accented));
    EXPECT_STREQ(accented.text(), "caf\xe9");
}

TEST(Base64Test, DecodingRefusesMalformedTexts)
{
    // In order: three characters instead of four, data after padding, too much padding, a
    // character outside the alphabet, then two well-formed texts whose decoded byte is refused.
    const char* bad[] = {"YWJ",  "YW=j", "Y===", "YWJj!A==", "6Q==" /* 0xE9 */, "AA==" /* NUL */};
    for (const char* text : bad) {
        FString value(text);
        EXPECT_FALSE(Base64::decode(value)) << text;
        EXPECT_STREQ(value.text(), text);
    }
}

}  // namespace
