/*
 * Checks date and time texts against a fixed moment, and daylight saving against fixed zone rules,
 * by changing the process's environment for a scope. UserLocale and Zone set their variables on
 * construction, so one has to stand before the call under test and stay alive through it.
 * Formatted texts mostly go through utf8, which releases them; texts made with unicode are
 * released by the test itself.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "platform/EnvironmentScope.h"
#include "platform/text/DateFormat.h"
#include "platform/text/LocalTime.h"
#include "platform/text/UnicodeText.h"

using tw::platform::CivilDateTime;
using tw::platform::DateFormat;
using tw::platform::DateLocale;
using tw::platform::DateStyle;
using tw::platform::LocalTime;
using tw::platform::UnicodeText;

namespace {

// Takes over the reference it is given: the text is released after the conversion, so a result of
// formatDate can be passed straight in but not used afterwards. A null text becomes "(null)",
// which fails the comparison with a readable message.
std::string utf8(UnicodeText* text)
{
    if (!text)
        return "(null)";
    char buffer[256];
    const bool converted = text->getCString(buffer, sizeof buffer, tw::platform::encoding::utf8);
    text->release();
    return converted ? buffer : "(unconvertible)";
}

UnicodeText* unicode(const char* text)
{
    return UnicodeText::createWithCString(text, tw::platform::encoding::utf8);
}

// The user's time locale for one test; LC_ALL and LANG are cleared so that
// LC_TIME decides.
class UserLocale
{
public:
    explicit UserLocale(const char* name)
    {
        // LC_ALL would outrank LC_TIME, and LANG would step in for the table's empty LC_TIME, so
        // both have to go or the machine's own settings would decide.
        environment.set("LC_ALL", nullptr);
        environment.set("LANG", nullptr);
        environment.set("LC_TIME", name);
    }

private:
    EnvironmentScope environment;
};

// A fixed time zone (POSIX rules, no zone files needed) for one test.
class Zone
{
public:
    explicit Zone(const char* rule) : environment(std::make_unique<EnvironmentScope>())
    {
        environment->set("TZ", rule);
        tzset();
    }
    Zone(const Zone&) = delete;
    Zone& operator=(const Zone&) = delete;
    ~Zone()
    {
        // The variable has to be back before tzset reads it again. A plain member would be
        // destroyed only after this body, too late for that call, which is why the scope sits
        // behind a pointer.
        environment.reset();
        tzset();
    }

private:
    std::unique_ptr<EnvironmentScope> environment;
};

// A Tuesday. Day and month differ, so swapping them shows; hour 15 tells a 12-hour clock from a
// 24-hour one; and the single digits show which formats pad with zeros, as in 3/5/24 against
// 05.03.24.
const CivilDateTime kMoment{2024, 3, 5, 15, 7, 9};

TEST(DateFormatTest, StylesInTheUsersLocale)
{
    struct Case
    {
        const char* locale;
        DateStyle style;
        const char* date;
        const char* time;
    };
    // The codeset and the @euro modifier make no difference to the German formats. "C", an empty
    // name and a name shaped like a path all fall back to the en_US texts.
    const Case cases[] = {
        {"en_US.UTF-8", DateStyle::Short, "3/5/24", "3:07 PM"},
        {"en_US.UTF-8", DateStyle::Medium, "Mar 5, 2024", "3:07:09 PM"},
        {"en_US.UTF-8", DateStyle::Long, "March 5, 2024", "3:07:09 PM UTC"},
        {"en_US.UTF-8", DateStyle::Full, "Tuesday, March 5, 2024", "3:07:09 PM Coordinated Universal Time"},
        {"de_DE.UTF-8@euro", DateStyle::Short, "05.03.24", "15:07"},
        {"de_DE", DateStyle::Medium, "05.03.2024", "15:07:09"},
        {"de_DE", DateStyle::Long, "5. März 2024", "15:07:09 UTC"},
        {"C", DateStyle::Short, "3/5/24", "3:07 PM"},
        {"", DateStyle::Short, "3/5/24", "3:07 PM"},
        {"../../etc/passwd", DateStyle::Short, "3/5/24", "3:07 PM"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(std::string(one.locale) + " " + std::to_string(static_cast<int>(one.style)));
        UserLocale locale(one.locale);
        EXPECT_EQ(utf8(DateFormat::formatDate(kMoment, one.style, DateLocale::User)), one.date);
        EXPECT_EQ(utf8(DateFormat::formatTime(kMoment, one.style, DateLocale::User)), one.time);
    }
}

TEST(DateFormatTest, NeutralLocaleIgnoresTheUser)
{
    UserLocale locale("de_DE");
    EXPECT_EQ(utf8(DateFormat::formatDate(kMoment, DateStyle::Medium, DateLocale::Neutral)), "Mar 5, 2024");
    char name[64];
    // The name shows that the German setting did take hold, so the English text above comes from
    // Neutral and not from a locale that was never set.
    DateFormat::getUserLocaleName(name, sizeof name);
    EXPECT_STREQ(name, "de_DE");
}

TEST(DateFormatTest, FormattedTextsParseBack)
{
    for (const char* name : {"en_US", "de_DE", "fr_FR", "ja_JP"}) {
        SCOPED_TRACE(name);
        UserLocale locale(name);
        for (DateStyle style : {DateStyle::Short, DateStyle::Medium, DateStyle::Long, DateStyle::Full}) {
            UnicodeText* date = DateFormat::formatDate(kMoment, style, DateLocale::User);
            CivilDateTime parsed;
            // The Short style of en_US writes only two year digits, so the parser has to turn the
            // 24 of 3/5/24 back into 2024.
            EXPECT_TRUE(DateFormat::parseDate(date, style, parsed));
            EXPECT_EQ(parsed.year, 2024);
            EXPECT_EQ(parsed.month, 3);
            EXPECT_EQ(parsed.day, 5);
            date->release();
        }
        UnicodeText* time = DateFormat::formatTime(kMoment, DateStyle::Medium, DateLocale::User);
        CivilDateTime parsed;
        ASSERT_TRUE(DateFormat::parseTime(time, DateStyle::Medium, parsed));
        time->release();
        EXPECT_EQ(parsed.year, 1970) << "a time alone falls on the first day of 1970";
        EXPECT_EQ(parsed.hour, 15);
        EXPECT_EQ(parsed.minute, 7);
        EXPECT_EQ(parsed.second, 9);
    }
}

TEST(DateFormatTest, ParsingRefusesWhatIsNoDate)
{
    UserLocale locale("en_US");
    // Blank input, a day and a month that do not exist, text after a whole date, and a date
    // without its year.
    const char* refused[] = {"", "   ", "garbage", "2/30/24", "13/1/24", "3/5/24 and more", "3/5"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        UnicodeText* input = unicode(text);
        CivilDateTime parsed{1, 2, 3, 4, 5, 6};
        EXPECT_FALSE(DateFormat::parseDate(input, DateStyle::Short, parsed));
        EXPECT_EQ(parsed.year, 1);
        input->release();
    }
    CivilDateTime parsed;
    EXPECT_FALSE(DateFormat::parseDate(nullptr, DateStyle::Short, parsed));
    UnicodeText* padded = unicode("  3/5/24 ");
    EXPECT_TRUE(DateFormat::parseDate(padded, DateStyle::Short, parsed));
    padded->release();
    UnicodeText* typed = unicode("3:07 PM");  // a plain blank where the format has a narrow one
    EXPECT_TRUE(DateFormat::parseTime(typed, DateStyle::Short, parsed));
    EXPECT_EQ(parsed.hour, 15);
    typed->release();
}

TEST(DateFormatTest, FarDatesUseTheProlepticCalendar)
{
    UserLocale locale("en_US");
    // Gregorian rules run back past 1582: a calendar that changed to Julian dates there would name
    // a day in February.
    EXPECT_EQ(utf8(DateFormat::formatDate({1500, 3, 1, 0, 0, 0}, DateStyle::Long, DateLocale::User)), "March 1, 1500");
    EXPECT_EQ(utf8(DateFormat::formatDate({32767, 12, 31, 0, 0, 0}, DateStyle::Short, DateLocale::User)), "12/31/67");
}

TEST(LocalTimeTest, DaylightSavingFollowsTheZonesRules)
{
    struct Case
    {
        const char* zone;
        // Clock time without the daylight shift, even while daylight saving runs. An end at 2:00
        // daylight time is therefore 1:00 here, and the hour the wall clock shows twice stays
        // unambiguous.
        CivilDateTime standard;
        bool inDaylightSaving;
    };
    const Case cases[] = {
        // United States before 2007: the first Sunday in April at 2:00 to the
        // last Sunday in October at 2:00 daylight time (1:00 standard).
        {"EST5EDT,M4.1.0,M10.5.0", {2005, 4, 3, 1, 59, 59}, false},
        {"EST5EDT,M4.1.0,M10.5.0", {2005, 4, 3, 2, 0, 0}, true},
        {"EST5EDT,M4.1.0,M10.5.0", {2005, 10, 30, 0, 59, 59}, true},
        {"EST5EDT,M4.1.0,M10.5.0", {2005, 10, 30, 1, 0, 0}, false},
        // Since 2007: the second Sunday in March.
        {"EST5EDT,M3.2.0,M11.1.0", {2013, 3, 10, 2, 0, 0}, true},
        {"EST5EDT,M3.2.0,M11.1.0", {2013, 3, 9, 12, 0, 0}, false},
        // Central Europe: the last Sunday in March at 2:00, to 3:00 summer time.
        {"CET-1CEST,M3.5.0,M10.5.0/3", {2013, 3, 31, 1, 59, 59}, false},
        {"CET-1CEST,M3.5.0,M10.5.0/3", {2013, 3, 31, 2, 0, 0}, true},
        {"CET-1CEST,M3.5.0,M10.5.0/3", {2013, 10, 27, 1, 59, 59}, true},
        {"CET-1CEST,M3.5.0,M10.5.0/3", {2013, 10, 27, 2, 0, 0}, false},
        // The southern hemisphere's summer spans the new year.
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", {2013, 1, 15, 12, 0, 0}, true},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", {2013, 7, 15, 12, 0, 0}, false},
        // No daylight saving at all.
        {"UTC0", {2013, 7, 1, 12, 0, 0}, false},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(std::string(one.zone) + " " + std::to_string(one.standard.month) + "/" +
                     std::to_string(one.standard.day) + " " + std::to_string(one.standard.hour));
        Zone zone(one.zone);
        EXPECT_EQ(LocalTime::isDaylightSaving(one.standard), one.inDaylightSaving);
    }
    Zone none("UTC0");
    EXPECT_FALSE(LocalTime::zoneObservesDaylightSaving());
}

TEST(LocalTimeTest, WallClockOfUtcMoments)
{
    // POSIX offsets count westwards, so CET-1 is an hour ahead of UTC: noon UTC reads 13 in
    // January and 14 in July with the summer hour.
    Zone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    CivilDateTime local;
    bool summer = false;
    ASSERT_TRUE(LocalTime::fromUtc(1372680000, local, summer));  // 2013-07-01 12:00 UTC
    EXPECT_EQ(local.hour, 14);
    EXPECT_TRUE(summer);
    ASSERT_TRUE(LocalTime::fromUtc(1357041600, local, summer));  // 2013-01-01 12:00 UTC
    EXPECT_EQ(local.hour, 13);
    EXPECT_FALSE(summer);
    EXPECT_TRUE(LocalTime::now(local, summer));
    EXPECT_GE(local.year, 2024);
}

}  // namespace
