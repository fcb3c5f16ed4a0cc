/*
 * Checks the sample converters by exact result rather than by tolerance. The byte conversions run
 * from a table: each row copies its input bytes, converts the copy in place and compares the
 * leading bytes that hold the result. The two scalar conversions between float and 32-bit integer
 * are checked separately, at full scale, at zero and where clipping or rounding decides.
 */
#include "audio/AsioSampleConverters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<uint8>;
namespace C = AsioSampleConverters;

struct InPlaceCase
{
    const char* name;
    std::function<void(void*, int32)> convert;
    int32 n;
    // The converters get no buffer size, so this must already have room for the widened result:
    // two 16-bit samples going to 32 bits need eight bytes, hence the trailing zeros in the expand
    // rows.
    Bytes before;
    Bytes after;  // the prefix of the buffer that matters afterwards
};

TEST(AsioSampleConvertersTest, InPlaceConversionsGiveExactBytes)
{
    // The pack rows show a left shift followed by keeping the top bytes. For shift 8 and width 2,
    // bytes 1, 2, 3, 4 are 0x04030201, which becomes 0x03020100, whose top two bytes are 2, 3.
    // With swapping, the source is reversed first: 4, 3, 2, 1 keeps 2, 1.
    const std::vector<InPlaceCase> cases = {
        {"swap 2", [](void* d, int32 n) { C::swap(d, n, 2); }, 2, {1, 2, 3, 4}, {2, 1, 4, 3}},
        {"swap 3", [](void* d, int32 n) { C::swap(d, n, 3); }, 2, {1, 2, 3, 4, 5, 6}, {3, 2, 1, 6, 5, 4}},
        {"swap 4", [](void* d, int32 n) { C::swap(d, n, 4); }, 1, {1, 2, 3, 4}, {4, 3, 2, 1}},
        {"expand16to32", C::expand16to32, 2, {0x34, 0x12, 0xFF, 0x80, 0, 0, 0, 0},
         {0, 0, 0x34, 0x12, 0, 0, 0xFF, 0x80}},
        {"expand24to32", C::expand24to32, 2, {1, 2, 3, 4, 5, 6, 0, 0}, {0, 1, 2, 3, 0, 4, 5, 6}},
        {"expand16to24", C::expand16to24, 2, {1, 2, 3, 4, 0, 0}, {0, 1, 2, 0, 3, 4}},
        {"compact32to16High", C::compact32to16High, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 4, 7, 8}},
        {"compact32to16Low", C::compact32to16Low, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 5, 6}},
        // -2^31 >> 8 keeps its sign: 0xFF800000, low 16 bits 0x0000.
        {"compact32to16Shift 8", [](void* d, int32 n) { C::compact32to16Shift(d, n, 8); }, 2,
         {0, 0, 0, 0x80, 0x00, 0x34, 0x12, 0x00}, {0x00, 0x00, 0x34, 0x12}},
        {"compact24to16", C::compact24to16, 2, {1, 2, 3, 4, 5, 6}, {2, 3, 5, 6}},
        {"compact32to24", C::compact32to24, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {2, 3, 4, 6, 7, 8}},
        {"pack width 2", [](void* d, int32 n) { C::pack(d, n, 8, 2, false); }, 2, {1, 2, 3, 4, 5, 6, 7, 8},
         {2, 3, 6, 7}},
        {"pack width 3", [](void* d, int32 n) { C::pack(d, n, 0, 3, false); }, 2, {1, 2, 3, 4, 5, 6, 7, 8},
         {2, 3, 4, 6, 7, 8}},
        {"pack width 4", [](void* d, int32 n) { C::pack(d, n, 4, 4, false); }, 1, {0x21, 0x43, 0x65, 0x87},
         {0x10, 0x32, 0x54, 0x76}},
        {"pack swapped first", [](void* d, int32 n) { C::pack(d, n, 0, 2, true); }, 1, {1, 2, 3, 4}, {2, 1}},
    };
    for (const InPlaceCase& c : cases) {
        Bytes data = c.before;
        c.convert(data.data(), c.n);
        // A narrowing conversion leaves old bytes behind its result, so they are cut off before
        // the comparison.
        data.resize(c.after.size());
        EXPECT_EQ(data, c.after) << c.name;
    }
}

TEST(AsioSampleConvertersTest, FloatToIntegerClipsAndTruncates)
{
    struct Case
    {
        float in;
        int32 out;
    };
    // Full scale is 2147483647 on both sides, so -1.0 gives -2147483647 and the lowest int32 is
    // not reached.
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 2147483647},
        {1.5f, 2147483647},
        {-1.0f, -2147483647},
        {-7.0f, -2147483647},
        {0.5f, 1073741823},  // 1073741823.5 truncates
        {-0.5f, -1073741823},
        {std::numeric_limits<float>::infinity(), 2147483647},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(C::floatToInt32(c.in), c.out) << c.in;
}

TEST(AsioSampleConvertersTest, IntegerToFloatUsesTheReciprocalOfFullScale)
{
    EXPECT_EQ(C::int32ToFloat(2147483647), 1.0f);
    EXPECT_EQ(C::int32ToFloat(-2147483647), -1.0f);
    EXPECT_EQ(C::int32ToFloat(0), 0.0f);
    // The expected quotient is formed in double and rounded to float once, which allows an exact
    // comparison.
    EXPECT_EQ(C::int32ToFloat(0x40000000), static_cast<float>(1073741824.0 / 2147483647.0));
    EXPECT_EQ(C::int32ToFloat(0x7FFF0000), static_cast<float>(2147418112.0 / 2147483647.0));
}

}  // namespace
