#include "gui/values/CmDate.h"

#include <gtest/gtest.h>

#include <string>

#include "archive/FAttributes.h"
#include "core/FHostClasses.h"
#include "gui/GraphicsArchive.h"
#include "gui/values/ValueTestSupport.h"

using namespace valuetest;
using graphicstest::be32;
using graphicstest::fieldsOf;
using graphicstest::readFields;

namespace {

std::string textOf(const CmDate& date, int32 style = 0)
{
    FString text;
    EXPECT_TRUE(date.toString(text, style));
    return text.text() ? text.text() : "";
}

TEST(CmDateTest, KnownDaysAndWeekdays)
{
    struct Case
    {
        int32 day, month, year;
        uint32 number;
        int32 weekday;
    };
    const Case cases[] = {
        {1, 1, 1900, 2415021, 1},   // a Monday
        {1, 1, 2000, 2451545, 6},   // a Saturday
        {1, 1, 1901, 2415386, 2},   // the epoch of CmTime
        {1, 1, 1601, 2305814, 1},   // the first day of a date value
        {31, 12, 32767, 13689325, 7},
        {29, 2, 2000, 2451604, 2},
        {15, 10, 1582, 2299161, 5}, // proleptic: no Julian switch
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(std::to_string(one.year) + "-" + std::to_string(one.month) + "-" + std::to_string(one.day));
        EXPECT_EQ(CmDate::julianDay(one.day, one.month, one.year), one.number);
        const CmDate date(one.number);
        EXPECT_EQ(date.weekday(), one.weekday);
        int32 month = 0, day = 0, year = 0;
        date.getMonthDayYear(month, day, year);
        EXPECT_EQ(day, one.day);
        EXPECT_EQ(month, one.month);
        EXPECT_EQ(year, one.year);
    }
}

TEST(CmDateTest, JulianDaysRoundTripAcrossTheWholeRange)
{
    // Every day a date value can hold, both ways.
    const uint32 first = CmDate::julianDay(1, 1, 1601);
    const uint32 last = CmDate::julianDay(31, 12, 32767);
    int32 day = 1, month = 1, year = 1601;
    for (uint32 number = first; number <= last; ++number) {
        int32 d = 0, m = 0, y = 0;
        CmDate::fromDayNumber(number, d, m, y);
        if (d != day || m != month || y != year) {
            FAIL() << number << " gives " << y << "-" << m << "-" << d << ", expected " << year << "-" << month << "-"
                   << day;
        }
        if (CmDate::julianDay(d, m, y) != number)
            FAIL() << "back from " << number;
        if (++day > CmDate::daysInMonth(month, year)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    // Beyond it, sampled up to the largest day number 32 bits hold.
    for (uint64 number = last; number <= 0xFFFFFFFFull; number += 9973) {
        int32 d = 0, m = 0, y = 0;
        CmDate::fromDayNumber(static_cast<uint32>(number), d, m, y);
        ASSERT_EQ(CmDate::julianDay(d, m, y), number);
    }
    int32 d = 0, m = 0, y = 0;
    CmDate::fromDayNumber(0xFFFFFFFFu, d, m, y);
    EXPECT_EQ(CmDate::julianDay(d, m, y), 0xFFFFFFFFu);
    EXPECT_EQ(CmDate::julianDay(1, 1, y + 1), 0u) << "a date beyond 32 bits is no date";
}

TEST(CmDateTest, ImpossibleDatesAreZero)
{
    struct Case
    {
        int32 day, month, year;
        uint32 expected;
    };
    const Case cases[] = {
        {29, 2, 1900, 0}, {29, 2, 2000, 2451604}, {0, 1, 2000, 0},         {32, 1, 2000, 0},
        {1, 0, 2000, 0},  {1, 13, 2000, 0},       {31, 4, 2000, 0},        {1, 1, 99, 2451180},  // 1999
        {1, 1, 0, 2415021}, {1, 1, 2147483647, 0}, {-5, 1, 2000, 0},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(std::to_string(one.year) + "-" + std::to_string(one.month) + "-" + std::to_string(one.day));
        EXPECT_EQ(CmDate(one.day, one.month, one.year).getDayNumber(), one.expected);
    }
    EXPECT_EQ(CmDate(5, "march", 2024).getDayNumber(), CmDate::julianDay(5, 3, 2024));
    EXPECT_EQ(CmDate(5, "Mar", 2024).getDayNumber(), 0u);
}

TEST(CmDateTest, DayOfYearForms)
{
    EXPECT_EQ(CmDate(1, 0), CmDate(2, 1, 1901)) << "year 0 counts from 1 January 1901";
    EXPECT_EQ(CmDate(0, 0).getDayNumber(), CmDate::kEpochDay);
    EXPECT_EQ(CmDate(60, 2000).getDayNumber(), CmDate::julianDay(29, 2, 2000));
    EXPECT_EQ(CmDate(1, 100).getDayNumber(), CmDate::julianDay(1, 1, 2000)) << "1 to 100 mean the 1900s";
    EXPECT_EQ(CmDate(15, 3, 2024).dayOfYear(), 75);
    EXPECT_EQ(CmDate(31, 12, 2023).dayOfYear(), 365);
    EXPECT_EQ(CmDate(1, 4, 2024).firstDayOfMonth(), 92);
    EXPECT_EQ(CmDate(1, 4, 2023).firstDayOfMonth(3), 60);
    EXPECT_EQ(CmDate(1, 4, 2023).firstDayOfMonth(13), 0);
}

TEST(CmDateTest, SettersAndWeekdays)
{
    CmDate january(31, 1, 2001);
    EXPECT_TRUE(january.setMonth(2));
    EXPECT_EQ(january.getDayNumber(), 0u) << "31 February does not exist";
    CmDate leap(29, 2, 2000);
    EXPECT_FALSE(leap.setYear(2001));
    EXPECT_EQ(leap, CmDate(29, 2, 2000));
    EXPECT_TRUE(leap.setYear(4));  // 1904, a leap year
    EXPECT_EQ(leap.year(), 1904);
    CmDate april(1, 4, 2024);
    EXPECT_FALSE(april.setDay(31));
    EXPECT_FALSE(april.setDay(0));
    EXPECT_TRUE(april.setDay(30));
    EXPECT_EQ(april.day(), 30);
    EXPECT_FALSE(april.setMonth(0));

    const CmDate sunday(7, 4, 2024);
    EXPECT_EQ(sunday.weekday(), 7);
    EXPECT_STREQ(sunday.weekdayName(), "Sunday");
    EXPECT_EQ(sunday.previous(7).getDayNumber(), sunday.getDayNumber() - 7);
    EXPECT_EQ(sunday.previous("monday"), CmDate(1, 4, 2024));
    EXPECT_EQ(sunday.previous(8).getDayNumber(), 0u);
    EXPECT_EQ(CmDate::monthNumber("MARCH"), 3);
    EXPECT_EQ(CmDate::monthNumber("Mar"), 0);
    EXPECT_EQ(CmDate::monthNumber(nullptr), 0);
    EXPECT_EQ(CmDate::weekdayNumber("Sunday"), 7);
    EXPECT_EQ(CmDate::monthName(13), nullptr);
    EXPECT_EQ(CmDate::weekdayName(0), nullptr);
}

TEST(CmDateTest, TodayIsTheLocalDate)
{
    ClockScope clock("en_US", "UTC0");
    CmDate today;
    today.setToday();
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // Midnight may pass between the two readings.
    const uint32 expected = CmDate::julianDay(utc.tm_mday, utc.tm_mon + 1, utc.tm_year + 1900);
    EXPECT_LE(expected - today.getDayNumber(), 1u);
}

TEST(CmDateTest, TextsInTheUsersLocaleAndBack)
{
    struct Case
    {
        const char* locale;
        int32 style;
        const char* text;
    };
    const Case cases[] = {
        {"en_US", 0, "3/5/24"},      {"en_US", 1, "Mar 5, 2024"},  {"en_US", 2, "March 5, 2024"},
        {"en_US", 7, "3/5/24"},      {"de_DE", 0, "05.03.24"},     {"de_DE", 2, "5. März 2024"},
        {"fr_FR", 1, "5 mars 2024"}, {"C", 0, "3/5/24"},
    };
    const CmDate date(5, 3, 2024);
    for (const Case& one : cases) {
        SCOPED_TRACE(std::string(one.locale) + " " + std::to_string(one.style));
        ClockScope clock(one.locale, "UTC0");
        // The framework's text is Mac Roman: "ä" is 0x8A there.
        std::string expected = one.text;
        const auto umlaut = expected.find("\xC3\xA4");
        if (umlaut != std::string::npos)
            expected.replace(umlaut, 2, "\x8A");
        EXPECT_EQ(textOf(date, one.style), expected);
        if (one.style == 0) {
            CmDate parsed;
            EXPECT_TRUE(parsed.fromString(expected.c_str()));
            EXPECT_EQ(parsed, date);
        }
    }
    EXPECT_EQ(textOf(CmDate()), "");
}

TEST(CmDateTest, UnparsableTextsLeaveTheDate)
{
    ClockScope clock("en_US", "UTC0");
    CmDate date(5, 3, 2024);
    const char* const refused[] = {"", "garbage", "2/30/24", "99/99/99", "3/5/24/1", nullptr};
    for (const char* text : refused) {
        EXPECT_FALSE(date.fromString(text)) << (text ? text : "(null)");
        EXPECT_EQ(date, CmDate(5, 3, 2024));
    }
    const std::string longText(100000, '1');
    EXPECT_FALSE(date.fromString(longText.c_str()));
}

TEST(CmDateTest, TextsTheFrameworkCannotHoldFallBackToEnglish)
{
    ClockScope clock("ru_RU.UTF-8", "UTC0");
    EXPECT_EQ(textOf(CmDate(5, 3, 2024), 2), "March 5, 2024");
}

TEST(CmDateTest, PersistenceAndIdentity)
{
    const CmDate date(5, 3, 2024);
    EXPECT_EQ(fieldsOf(const_cast<CmDate&>(date)), be32({static_cast<int32>(date.getDayNumber())}));
    CmDate read;
    EXPECT_TRUE(readFields(read, be32({2451545})));
    EXPECT_EQ(read.getDayNumber(), 2451545u);
    EXPECT_FALSE(readFields(read, {1, 2}));
    EXPECT_EQ(read.getDayNumber(), 2451545u);

    FAttributes attributes;
    EXPECT_TRUE(const_cast<CmDate&>(date).storeAttributes(attributes));
    CmDate restored;
    EXPECT_TRUE(restored.restoreAttributes(attributes));
    EXPECT_EQ(restored, date);
    FAttributes empty;
    EXPECT_FALSE(restored.restoreAttributes(empty));

    auto* copy = static_cast<CmDate*>(date.clone());
    EXPECT_TRUE(copy->isEqual(&date));
    EXPECT_EQ(copy->compare(&read), 1);
    EXPECT_EQ(read.compare(copy), -1);
    EXPECT_EQ(copy->hash(7), date.getDayNumber() % 7);
    copy->release();
}

TEST(CmDateTest, ComponentsSeeTheDateFace)
{
    auto* date = new CmDate(5, 3, 2024);
    void* face = nullptr;
    ASSERT_EQ(date->queryInterface(IDate::iid.bytes(), &face), 0);
    auto* idate = static_cast<IDate*>(face);
    int32 day = 0, month = 0, year = 0;
    EXPECT_EQ(idate->getDay(&day), 0);
    EXPECT_EQ(idate->getMonth(&month), 0);
    EXPECT_EQ(idate->getYear(&year), 0);
    EXPECT_EQ(day * 10000 + month * 100 + year % 100, 50324);
    ClockScope clock("en_US", "UTC0");
    char text[128];
    EXPECT_EQ(idate->getString(2, text), 0);
    EXPECT_STREQ(text, "March 5, 2024");
    idate->release();
    EXPECT_EQ(date->getRefCount(), 1);
    date->release();
}

}  // namespace
