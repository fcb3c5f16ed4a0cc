#include "gui/values/CmTime.h"

#include <gtest/gtest.h>

#include <string>

#include "archive/FAttributes.h"
#include "core/FHostClasses.h"
#include "gui/GraphicsArchive.h"
#include "gui/values/CmDate.h"
#include "gui/values/ValueTestSupport.h"

using namespace valuetest;
using graphicstest::be32;
using graphicstest::fieldsOf;
using graphicstest::readFields;

namespace {

// Seconds since 1901 of a standard-time moment, without any correction.
uint32 standardSeconds(int32 day, int32 month, int32 year, int32 hour, int32 minute = 0, int32 second = 0)
{
    return static_cast<uint32>((int64(CmDate::julianDay(day, month, year)) - CmDate::kEpochDay) * 86400 +
                               hour * 3600 + minute * 60 + second);
}

// The first second of 1970 UTC, counted from 1901.
constexpr int64 kUnixEpoch = 2177452800;

std::string textOf(const CmTime& time, bool withSeconds)
{
    FString text;
    EXPECT_TRUE(time.toString(text, withSeconds));
    return text.text() ? text.text() : "";
}

TEST(CmTimeTest, DaylightSavingFollowsTheZonesRules)
{
    struct Case
    {
        const char* zone;
        int32 year;
        uint32 begin;
        uint32 end;
    };
    const Case cases[] = {
        // The old American rule: 3 April 2:00 to 30 October 1:00 standard time.
        {kOldAmericanZone, 2005, standardSeconds(3, 4, 2005, 2), standardSeconds(30, 10, 2005, 1)},
        // Central Europe in 2013: 31 March 2:00 to 27 October 2:00 standard time.
        {kEuropeanZone, 2013, standardSeconds(31, 3, 2013, 2), standardSeconds(27, 10, 2013, 2)},
        // The American rule since 2007: the second Sunday in March, not a
        // fixed rule's last week of March.
        {"EST5EDT,M3.2.0,M11.1.0", 2013, standardSeconds(10, 3, 2013, 2), standardSeconds(3, 11, 2013, 1)},
        // A zone without daylight saving.
        {"UTC0", 2013, 0, 0},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.zone);
        ClockScope clock("en_US", one.zone);
        EXPECT_EQ(CmTime::beginDST(one.year).getSeconds(), one.begin);
        EXPECT_EQ(CmTime::endDST(one.year).getSeconds(), one.end);
        if (one.begin) {
            EXPECT_FALSE(CmTime(one.begin - 1).isDST());
            EXPECT_TRUE(CmTime(one.begin).isDST());
            EXPECT_TRUE(CmTime(one.end - 1).isDST());
            EXPECT_FALSE(CmTime(one.end).isDST());
        }
    }
}

TEST(CmTimeTest, WallClockAndStandardTime)
{
    ClockScope clock("en_US", kEuropeanZone);
    const CmDate summerDay(1, 7, 2013);
    const CmTime summer(summerDay, 14, 30, 15);
    EXPECT_EQ(summer.getSeconds(), standardSeconds(1, 7, 2013, 13, 30, 15)) << "the summer hour is taken out";
    EXPECT_TRUE(summer.isDST());
    EXPECT_EQ(summer.hour(), 14);
    EXPECT_EQ(summer.standardHour(), 13);
    EXPECT_EQ(summer.minute(), 30);
    EXPECT_EQ(summer.second(), 15);
    EXPECT_EQ(summer.date(), summerDay);
    EXPECT_EQ(summer.localTime().getSeconds(), summer.getSeconds() + 3600);
    // Just after midnight in summer is the previous day on the standard clock.
    const CmTime night(summerDay, 0, 30, 0);
    EXPECT_EQ(night.date(), summerDay);
    EXPECT_EQ(night.hour(), 0);
    EXPECT_EQ(CmTime(summerDay, summer).getSeconds(), summer.getSeconds());

    const CmTime winter(CmDate(1, 1, 2013), 14, 30, 15);
    EXPECT_FALSE(winter.isDST());
    EXPECT_EQ(winter.hour(), 14);
    EXPECT_EQ(CmTime(2, 3, 4).getSeconds(), 7384u) << "durations take no correction";
}

TEST(CmTimeTest, MomentsBeyondThe32BitCountAreRefused)
{
    ClockScope clock("en_US", "UTC0");
    const CmTime last(0xFFFFFFFFu);
    EXPECT_EQ(last.date(), CmDate(6, 2, 2037));
    EXPECT_EQ(last.hour(), 6);
    EXPECT_EQ(CmTime(CmDate(6, 2, 2037), 6, 28, 15).getSeconds(), 0xFFFFFFFFu);
    EXPECT_EQ(CmTime(CmDate(6, 2, 2037), 6, 28, 16).getSeconds(), 0u);
    EXPECT_EQ(CmTime(CmDate(1, 1, 2100), 0, 0, 0).getSeconds(), 0u);
    EXPECT_EQ(CmTime(CmDate(31, 12, 1900), 23, 0, 0).getSeconds(), 0u);
    EXPECT_EQ(CmTime(CmDate(), 1, 0, 0).getSeconds(), 0u);
    EXPECT_EQ(CmTime(1193046, 28, 15).getSeconds(), 0xFFFFFFFFu);
    EXPECT_EQ(CmTime(1193046, 28, 16).getSeconds(), 0u);
    EXPECT_EQ(CmTime(-1, 0, 0).getSeconds(), 0u);

    CmTime time(1234u);
    EXPECT_FALSE(time.setDateTime(CmDate(1, 1, 2040), 0, 0, 0));
    EXPECT_EQ(time.getSeconds(), 1234u);
    EXPECT_FALSE(time.fromUTCDateTime(int64(4) << 32));
    EXPECT_EQ(time.getSeconds(), 1234u);
    EXPECT_FALSE(time.fromUTCDateTime(-kUnixEpoch - 1));
    EXPECT_EQ(time.getSeconds(), 1234u);
}

TEST(CmTimeTest, FromTheSystemClock)
{
    {
        ClockScope clock("en_US", "UTC0");
        CmTime epoch;
        ASSERT_TRUE(epoch.fromUTCDateTime(0));
        EXPECT_EQ(epoch.getSeconds(), kUnixEpoch);
        CmTime now;
        ASSERT_TRUE(now.setNow());
        EXPECT_LE(int64(now.getSeconds()) - (std::time(nullptr) + kUnixEpoch), 0);
        EXPECT_GE(int64(now.getSeconds()) - (std::time(nullptr) + kUnixEpoch), -2);
    }
    ClockScope clock("en_US", kEuropeanZone);
    CmTime summer;
    ASSERT_TRUE(summer.fromUTCDateTime(1372680000));  // 2013-07-01 12:00 UTC
    EXPECT_EQ(summer.hour(), 14);
    EXPECT_EQ(summer.getSeconds(), standardSeconds(1, 7, 2013, 13));
}

TEST(CmTimeTest, TextsInTheUsersLocale)
{
    const CmTime afternoon(CmDate(5, 3, 2024), 15, 7, 9);
    {
        ClockScope clock("en_US", "UTC0");
        EXPECT_EQ(textOf(afternoon, false), "3:07 PM");
        EXPECT_EQ(textOf(afternoon, true), "3:07:09 PM");
        CmTime parsed;
        ASSERT_TRUE(parsed.fromString("3:07 PM"));
        EXPECT_EQ(parsed.getSeconds(), 15u * 3600 + 7 * 60) << "a time alone is a time of day";
        ASSERT_TRUE(parsed.fromString("3:07:09 PM"));
        EXPECT_EQ(parsed.getSeconds(), 15u * 3600 + 7 * 60 + 9);
        const char* const refused[] = {"", "garbage", "25:00", "3:07 PM tomorrow", nullptr};
        for (const char* text : refused) {
            EXPECT_FALSE(parsed.fromString(text)) << (text ? text : "(null)");
            EXPECT_EQ(parsed.getSeconds(), 15u * 3600 + 7 * 60 + 9);
        }
        FString words;
        CmTime(3661u).toDurationText(words, false);
        EXPECT_STREQ(words.text(), "1 hour, 1 minute, 1 second");
    }
    ClockScope clock("de_DE", kEuropeanZone);
    EXPECT_EQ(textOf(CmTime(CmDate(1, 7, 2013), 14, 5, 0), false), "14:05") << "the wall clock, summer hour included";
    CmTime parsed;
    ASSERT_TRUE(parsed.fromString("14:05:30"));
    EXPECT_EQ(parsed.getSeconds(), 14u * 3600 + 5 * 60 + 30);
}

TEST(CmTimeTest, PersistenceAndIdentity)
{
    CmTime time(0xFFFFFFF0u);
    EXPECT_EQ(fieldsOf(time), be32({static_cast<int32>(0xFFFFFFF0u)}));
    CmTime read;
    EXPECT_TRUE(readFields(read, be32({-1})));
    EXPECT_EQ(read.getSeconds(), 0xFFFFFFFFu);
    EXPECT_FALSE(readFields(read, {0, 0, 1}));
    EXPECT_EQ(read.getSeconds(), 0xFFFFFFFFu);
    FAttributes attributes;
    time.storeAttributes(attributes);
    CmTime restored;
    EXPECT_TRUE(restored.restoreAttributes(attributes));
    EXPECT_TRUE(restored.isEqual(&time));
    EXPECT_EQ(restored.compare(&read), -1) << "compared unsigned";
    FAttributes empty;
    EXPECT_FALSE(restored.restoreAttributes(empty));
}

TEST(CmTimeTest, ComponentsSeeTheTimeFace)
{
    ClockScope clock("en_US", kEuropeanZone);
    auto* time = new CmTime(CmDate(1, 7, 2013), 14, 5, 9);
    void* face = nullptr;
    ASSERT_EQ(time->queryInterface(ITime::iid.bytes(), &face), 0);
    auto* itime = static_cast<ITime*>(face);
    int32 hour = 0, minute = 0, second = 0;
    EXPECT_EQ(itime->getHour(&hour), 0);
    EXPECT_EQ(itime->getMinute(&minute), 0);
    EXPECT_EQ(itime->getSecond(&second), 0);
    EXPECT_EQ(hour * 10000 + minute * 100 + second, 140509);
    CmDate date;
    EXPECT_EQ(itime->getDate(date.getFace()), 0);
    EXPECT_EQ(date, CmDate(1, 7, 2013));
    CmTime notADate(5u);
    EXPECT_EQ(itime->getDate(notADate.getFace()), 2);
    EXPECT_EQ(notADate.getSeconds(), 5u);
    EXPECT_EQ(itime->getDate(nullptr), 2);
    itime->release();
    EXPECT_EQ(time->getRefCount(), 1);
    time->release();
}

TEST(CmTimeTest, ComponentsGetNewDatesAndTimesFromTheHostClassTable)
{
    ClockScope clock("en_US", "UTC0");
    offerHostClasses(ITime::iid);
    FUnknown* time = FHostClasses::findClass(ITime::iid.bytes());
    ASSERT_NE(time, nullptr);
    int32 hour = -1;
    EXPECT_EQ(static_cast<ITime*>(time)->getSecond(&hour), 0);
    EXPECT_EQ(hour, 0) << "a new time is 0";
    FUnknown* date = FHostClasses::findClass(IDate::iid.bytes());
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(static_cast<ITime*>(time)->getDate(date), 0);
    int32 day = 0;
    static_cast<IDate*>(date)->getDay(&day);
    EXPECT_EQ(day, 1) << "time 0 falls on 1 January 1901";
    EXPECT_EQ(time->release(), 0);
    EXPECT_EQ(date->release(), 0);
}

}  // namespace
