/*
 * Checks the texts UFormatedValue makes from numbers, sizes, channel counts, durations, copy names
 * and moments. The static formatters come first, each run over a table of inputs and exact
 * results. The value objects follow: a kind chosen at construction decides how the stored integer
 * is shown, and formatValue must give the same text without an object. The last tests go the other
 * way, from typed text back to the integer, and check class identity and cloning.
 */
#include "gui/values/UFormatedValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gui/values/CmDate.h"
#include "gui/values/CmTime.h"
#include "gui/values/ValueTestSupport.h"

using namespace valuetest;

namespace {

using UFormatedValueTest = ValueTest;

// A string with no text reads as "", so a null pointer never reaches std::string.
std::string text(const FString& value)
{
    return value.text() ? value.text() : "";
}

TEST(UFormatedValueFormats, Numbers)
{
    struct Case
    {
        double x;
        // -1 asks for as many decimals as the number needs, without trailing zeros: 1.50 gives
        // "1.5" and 3.0 gives "3".
        int32 decimals;
        // Null where only the length is checked.
        const char* expected;
    };
    // A negative number that rounds to zero loses its sign: -0.001 at two decimals is "0.00",
    // while -0.006 rounds to "-0.01". A request for 1000 decimals is capped.
    const Case cases[] = {
        {3.0, -1, "3"},          {2.5, -1, "2.5"},       {1.25, -1, "1.25"},     {1.05, -1, "1.05"},
        {1.50, -1, "1.5"},       {-2.0, -1, "-2"},       {-0.001, 2, "0.00"},    {-0.006, 2, "-0.01"},
        {-0.0004, 3, "0.000"},   {2.7, 0, "3"},          {3.14159, 4, "3.1416"}, {1e300, 2, nullptr},
        {INFINITY, -1, "inf"},   {1.0, 1000, "1.00000000000000000000"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(std::to_string(one.x) + " " + std::to_string(one.decimals));
        FString out;
        UFormatedValue::formatNumber(one.x, one.decimals, out);
        // 1e300 has 301 digits before the point; the point and two decimals bring it to 304
        // characters.
        if (one.expected)
            EXPECT_EQ(text(out), one.expected);
        else
            EXPECT_EQ(text(out).size(), 304u);  // every digit of a huge number, no more
    }
    // Room for four characters and the terminator, so "123.46" is cut to "123." and still ends
    // properly.
    char small[5];
    UFormatedValue::formatNumber(123.456, 2, small, sizeof small);
    EXPECT_STREQ(small, "123.");
}

TEST(UFormatedValueFormats, SizesAndChannels)
{
    struct Case
    {
        double bytes;
        const char* expected;
    };
    // A unit begins just above its limit, not at it: 1024 is still bytes, and 1025 / 1024 gives
    // "1.00 KB". GB is the largest unit, so five times 1024 GB stays "5120.00 GB". NaN counts as
    // zero.
    const Case cases[] = {
        {0, "0 Bytes"},
        {1024, "1024 Bytes"},
        {1025, "1.00 KB"},
        {1048576, "1024.00 KB"},
        {1048577, "1.00 MB"},
        {5.0 * 1024 * 1024 * 1024 * 1024, "5120.00 GB"},
        {NAN, "0 Bytes"},
    };
    for (const Case& one : cases) {
        FString out;
        UFormatedValue::formatSize(one.bytes, out);
        EXPECT_EQ(text(out), one.expected);
    }
    const char* channels[] = {"0 Channels", "Mono", "Stereo", "3 Channels", "4 Channels", "5 Channels", "6 Channels"};
    for (int32 count = 0; count <= 6; ++count) {
        FString out;
        UFormatedValue::formatChannels(count, out);
        EXPECT_EQ(text(out), channels[count]);
    }
}

TEST(UFormatedValueFormats, Durations)
{
    struct Words
    {
        int64 seconds;
        // Leaves out the seconds: 3661 is "1 hour, 1 minute" with it.
        bool drop;
        const char* expected;
    };
    // Minutes begin above 60, so 60 is still "60 seconds" and 61 is the first to split. Parts that
    // are zero are left out, but 0 itself still gives a text. Hours are the largest unit: 90000 /
    // 3600 is 25 hours, not a day and an hour.
    const Words words[] = {
        {1, false, "1 second"},
        {60, false, "60 seconds"},
        {61, false, "1 minute, 1 second"},
        {3600, false, "1 hour"},
        {3661, true, "1 hour, 1 minute"},
        {3661, false, "1 hour, 1 minute, 1 second"},
        {90000, false, "25 hours"},
        {7322, false, "2 hours, 2 minutes, 2 seconds"},
        {0, false, "0 seconds"},
    };
    for (const Words& one : words) {
        FString out;
        UFormatedValue::formatDurationWords(one.seconds, one.drop, out);
        EXPECT_EQ(text(out), one.expected);
    }
    struct Digits
    {
        int64 seconds;
        bool leadingZero;
        int32 unitStyle;
        const char* expected;
    };
    // 3725 is 3600 + 2 * 60 + 5, hence "1:02:05". The leading zero concerns the first part alone;
    // later parts have two digits either way. Unit style 0 adds nothing, 1 a short unit and 2 a
    // word for the largest part, which is singular when that part is 1: 65 gives "1:05 minute".
    const Digits digits[] = {
        {3725, false, 0, "1:02:05"}, {3725, true, 0, "01:02:05"}, {3725, false, 1, "1:02:05 h"},
        {3725, false, 2, "1:02:05 hour"}, {7325, false, 2, "2:02:05 hours"}, {125, false, 0, "2:05"},
        {125, false, 2, "2:05 minutes"}, {65, false, 2, "1:05 minute"}, {7, false, 0, "7"}, {7, true, 0, "07"},
        {7, false, 1, "7 s"}, {1, false, 2, "1 second"},
    };
    for (const Digits& one : digits) {
        char out[32];
        UFormatedValue::formatDuration(one.seconds, one.leadingZero, one.unitStyle, out, sizeof out);
        EXPECT_STREQ(out, one.expected);
    }
    char clock[32];
    // Unlike formatDuration, the clock form keeps hours and minutes even when they are zero.
    UFormatedValue::formatClock(59, false, clock, sizeof clock);
    EXPECT_STREQ(clock, "0:00:59");
    UFormatedValue::formatClock(59, true, clock, sizeof clock);
    EXPECT_STREQ(clock, "00:00:59");
}

TEST(UFormatedValueFormats, CopyNames)
{
    struct Case
    {
        const char* name;
        const char* copy;
    };
    // A number after the last "Copy" goes up by one, and with no usable number the copy becomes 2.
    // A number too large to hold is limited to 2147483647 before the step, and the result
    // 2147483648 does not wrap around to a negative.
    const Case cases[] = {
        {"Preset", "Preset Copy"},
        {"Preset Copy", "Preset Copy 2"},
        {"Preset Copy 7", "Preset Copy 8"},
        {"Preset Copy x", "Preset Copy 2"},
        {"PresetCopy", "PresetCopy Copy 2"},
        {"Copy of Copy 3", "Copy of Copy 4"},
        {"", " Copy"},
        {"A Copy 99999999999999999999", "A Copy 2147483648"},
        {"A Copy -3", "A Copy -2"},
    };
    for (const Case& one : cases) {
        // The name is changed in place, so each row needs a fresh string.
        FString name(one.name);
        UFormatedValue::makeCopyName(name);
        EXPECT_EQ(text(name), one.copy) << one.name;
    }
}

TEST_F(UFormatedValueTest, EveryKindShowsItsQuantity)
{
    struct Case
    {
        int32 kind;
        int32 value;
        const char* expected;
    };
    // Bit rates are divided by 1000 and cut off, not rounded, so 999 gives 0. A duration drops its
    // seconds once it has hours: 3661 loses its last second, 61 keeps it. The kinds 7 and -2 give
    // an empty text.
    const Case cases[] = {
        {UFormatedValue::kPlainNumber, -42, "-42"},
        {UFormatedValue::kSampleRate, 44100, "44.100 kHz"},
        {UFormatedValue::kSampleRate, 48000, "48.000 kHz"},
        {UFormatedValue::kChannels, 2, "Stereo"},
        {UFormatedValue::kBitDepth, 24, "24 bit"},
        {UFormatedValue::kBitDepth, 32, "32 bit float"},
        {UFormatedValue::kBitRate, 128000, "128 kBit/s"},
        {UFormatedValue::kBitRate, 999, "0 kBit/s"},
        {UFormatedValue::kByteSize, 2048, "2.00 KB"},
        {UFormatedValue::kDuration, 3661, "1 hour, 1 minute"},
        {UFormatedValue::kDuration, 61, "1 minute, 1 second"},
        {7, 5, ""},
        {-2, 5, ""},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.kind);
        // The full int32 range, so that each row's value lies within the limits. The minimum is
        // written as a subtraction because 2147483648 does not fit an int before the minus sign
        // applies.
        UFormatedValue value(one.kind, -2147483647 - 1, 2147483647);
        value.setValue(one.value);
        FString out;
        value.getText(out);
        EXPECT_EQ(text(out), one.expected);
        char buffer[64];
        UFormatedValue::formatValue(one.kind, one.value, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, one.expected);
    }
}

TEST_F(UFormatedValueTest, MomentsAreUnsignedSecondsShownAsDateAndTime)
{
    // Fixes the locale and time zone, on which the expected date and time texts depend.
    ClockScope clock("en_US", "UTC0");
    // The limits 0 and 1 have no effect for this kind: the range becomes all of int32, since any
    // bit pattern can be a moment.
    UFormatedValue moment(UFormatedValue::kDateTime, 0, 1);
    EXPECT_EQ(moment.getValue(), 0);
    EXPECT_EQ(moment.getMin(), -2147483647 - 1);
    EXPECT_EQ(moment.getMax(), 2147483647);
    // A moment after 1969-01-19 has the top bit set: read unsigned, it is
    // the date it is, not one before 1901.
    const CmTime late(CmDate(1, 1, 2000), 12, 0, 0);
    moment.setTime(late);
    EXPECT_LT(moment.getValue(), 0);
    FString out;
    moment.getText(out);
    EXPECT_EQ(text(out), "1/1/00 12:00 PM");
    CmTime back;
    EXPECT_TRUE(moment.getTime(back));
    EXPECT_EQ(back.getSeconds(), late.getSeconds());

    Recorder owner;
    moment.setController(&owner, 1);
    moment.setText("garbage");
    // back still holds the moment read before, so equality means the unreadable text left the
    // value alone.
    EXPECT_EQ(back.getSeconds(), static_cast<uint32>(moment.getValue()));
    EXPECT_TRUE(owner.heard.empty());
    moment.setText("6:30 AM");
    // A time without a date replaces the whole moment rather than keeping the day: 6 * 3600 + 30 *
    // 60 is 23400 seconds. The controller hears of this one change once.
    EXPECT_EQ(moment.getValue(), 6 * 3600 + 30 * 60);
    EXPECT_EQ(owner.count(1), 1);

    UFormatedValue plain(UFormatedValue::kPlainNumber, 0, 100);
    // Only a value of the date and time kind can be read as a moment.
    EXPECT_FALSE(plain.getTime(back));
    // An unfinished expression is refused as a whole; its leading 2 is not taken.
    plain.setText("2*");
    EXPECT_EQ(plain.getValue(), 0);
    plain.setText("40");
    EXPECT_EQ(plain.getValue(), 40);
}

TEST_F(UFormatedValueTest, ClassNamesAndClones)
{
    UFormatedValue value(UFormatedValue::kBitDepth, 8, 32);
    value.setValue(16);
    EXPECT_STREQ(value.getClassName(), "UFormatedValue");
    // isA matches the exact class, while isKindOf also accepts the ancestors.
    EXPECT_TRUE(value.isA("UFormatedValue"));
    EXPECT_FALSE(value.isA("UIntValue"));
    for (const char* name : {"UFormatedValue", "UIntValue", "UValue", "CmObject"})
        EXPECT_TRUE(value.isKindOf(name)) << name;
    // The class record is the one of UIntValue, even though getClassName answers with the class's
    // own name.
    EXPECT_EQ(value.getClassMeta(), &UIntValue::classRecord);
    // The clone takes over the kind, the value and the limits, and is the caller's to release.
    auto* copy = static_cast<UFormatedValue*>(value.clone());
    EXPECT_EQ(copy->getFormatKind(), UFormatedValue::kBitDepth);
    EXPECT_EQ(copy->getValue(), 16);
    EXPECT_EQ(copy->getMin(), 8);
    copy->release();
}

}  // namespace
