/*
 * Keeps a date as one unsigned day number, with 0 for no date, and converts it to and from day,
 * month and year by integer arithmetic. dayNumberOf and fromDayNumber undo each other, and inRange
 * turns a result that does not fit into 0. The day, month and year getters decode the number at
 * each call; setDay, setMonth and setYear decode it, replace one field and encode again. The
 * component face forwards to the date that owns it, and text conversion goes through CmDateText.
 */
#include "gui/values/CmDate.h"

#include <cctype>
#include <cstring>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "core/FHostClasses.h"
#include "gui/values/CmDateText.h"
#include "io/FStream.h"
#include "platform/text/LocalTime.h"

CM_REGISTER_CLASS(CmDate, CmObject, 0);

constinit const FUID IDate::iid(0xC7C3FC58, 0x10D14FD0, 0x923DBFF3, 0x6627C573);

namespace {

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kMonthNamesUpper[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                          "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kWeekdayNames[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const kWeekdayNamesUpper[7] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY",
                                           "FRIDAY", "SATURDAY", "SUNDAY"};
constexpr int32 kDaysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int32 kFirstDayOfMonth[12] = {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

constexpr int64 kMaxDayNumber = 0xFFFFFFFFLL;

// Floor division and remainder: the calendar's formulas hold for years
// before year 0 too.
int64 floorDiv(int64 a, int64 b)
{
    // C++ division rounds toward zero, so one is taken off when a remainder is left and the signs
    // differ: -1 by 100 gives -1 here, and floorMod then gives 99.
    const int64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64 floorMod(int64 a, int64 b)
{
    return a - floorDiv(a, b) * b;
}

// 99 becomes 1999 and 0 becomes 1900, while 100 already counts as a full year.
int32 twoDigitYear(int32 year)
{
    return year < 100 ? 1900 + year : year;
}

// The day number of a valid date of a full year, in 64 bits.
int64 dayNumberOf(int64 day, int64 month, int64 year)
{
    // Counted from March, so the leap day ends a year.
    if (month <= 2) {
        // January and February become months 10 and 11 of the year before; March is month 0.
        year -= 1;
        month += 9;
    } else {
        month -= 3;
    }
    const int64 century = floorDiv(year, 100);
    const int64 inCentury = floorMod(year, 100);
    // The month term gives the days before a month: 0, 31, 61, 92 from March on. 1 January 2000 is
    // day 1 of month 10 of 1999, so the sum is 693960 + 36159 + 306 + 1 + 1721119 = 2451545.
    return floorDiv(146097 * century, 4) + floorDiv(1461 * inCentury, 4) + (153 * month + 2) / 5 + day + 1721119;
}

// The day number of 31 December of the year before year (a full year).
int64 dayBeforeYear(int64 year)
{
    const int64 before = year - 1;
    // For 2000 this is 693960 + 36159 + 1721425 = 2451544, so adding a day of the year, counted
    // from 1, gives that day's number.
    return floorDiv(146097 * floorDiv(before, 100), 4) + floorDiv(1461 * floorMod(before, 100), 4) + 1721425;
}

uint32 inRange(int64 dayNumber)
{
    // Tested in 64 bits before the cast; a number too large for 32 bits would otherwise wrap into
    // some other date.
    return dayNumber > 0 && dayNumber <= kMaxDayNumber ? static_cast<uint32>(dayNumber) : 0;
}

int32 namedIndex(const char* text, const char* const* upperNames, int32 count)
{
    // Case is ignored but the whole name has to match: "march" gives 3, "mar" gives 0. Results
    // count from 1, which leaves 0 for no match.
    if (!text)
        return 0;
    char upper[16];
    const std::size_t length = std::strlen(text);
    // The longest names have nine letters, so text that does not fit the buffer cannot match.
    if (length >= sizeof upper)
        return 0;
    // Runs up to and including length, to copy the terminating zero that strcmp needs.
    for (std::size_t i = 0; i <= length; ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    for (int32 i = 0; i < count; ++i)
        if (std::strcmp(upper, upperNames[i]) == 0)
            return i + 1;
    return 0;
}

FUnknown* newDateForComponent()
{
    return (new CmDate)->getFace();
}

// The constant exists for its initializer, which hands addStartupFunction the function that offers
// the class under IDate's id.
[[maybe_unused]] const bool dateClassOffered =
    (addStartupFunction([] { FHostClasses::addClass(IDate::iid, newDateForComponent); }), true);

}  // namespace

// ---- the component face ----

CmDateFace::CmDateFace(CmDate* owner) : UObjectFace<IDate>(owner), date(owner)
{
}

int32 CmDateFace::getDay(int32* day)
{
    // A null pointer is skipped and the answer is still 0; getMonth and getYear do the same.
    if (day)
        *day = date->day();
    return 0;
}

int32 CmDateFace::getMonth(int32* month)
{
    if (month)
        *month = date->month();
    return 0;
}

int32 CmDateFace::getYear(int32* year)
{
    if (year)
        *year = date->year();
    return 0;
}

int32 CmDateFace::setToday()
{
    date->setToday();
    return 0;
}

int32 CmDateFace::getString(int32 style, char* buffer)
{
    if (!buffer)
        return 0;
    FString text;
    date->toString(text, style);
    const char* chars = text.text() ? text.text() : "";
    // The caller's buffer must hold 128 bytes however short the text is: strncpy fills the rest of
    // the first 127 with zeros, and the terminator goes to index 127.
    std::strncpy(buffer, chars, 127);
    buffer[127] = 0;
    return 0;
}

// ---- the date ----

CmDate::CmDate() = default;

// The number is taken as it is, with 0 making an empty date.
CmDate::CmDate(uint32 number) : dayNumber(number)
{
}

CmDate::CmDate(int32 dayOfYear, int32 year)
{
    // With year 0, dayOfYear is an offset from kEpochDay and may be negative.
    if (year == 0) {
        dayNumber = inRange(int64(kEpochDay) + dayOfYear);
        return;
    }
    // Differs from twoDigitYear: 100 becomes 2000 here, and negative years stay as given.
    const int32 full = year >= 1 && year <= 100 ? 1900 + year : year;
    // dayOfYear is not held to the length of the year: 366 with 2001 gives 1 January 2002.
    dayNumber = inRange(dayBeforeYear(full) + dayOfYear);
}

CmDate::CmDate(int32 day, int32 month, int32 year) : dayNumber(julianDay(day, month, year))
{
}

// An unknown month name becomes month 0, which no day fits, so the date is empty.
CmDate::CmDate(int32 day, const char* name, int32 year) : dayNumber(julianDay(day, monthNumber(name), year))
{
}

CmDate::CmDate(const CmDate& other) : CmObject(other), dayNumber(other.dayNumber)
{
}

CmDate& CmDate::operator=(const CmDate& other)
{
    dayNumber = other.dayNumber;
    return *this;
}

CmObject* CmDate::clone() const
{
    return new CmDate(*this);
}

int32 CmDate::queryInterface(const uint8* iid, void** obj)
{
    return face.answerQuery(iid, obj) ? 0 : CmObject::queryInterface(iid, obj);
}

bool CmDate::isEqual(const CmObject* other) const
{
    if (other && other->isKindOf("CmDate"))
        return static_cast<const CmDate*>(other)->dayNumber == dayNumber;
    return CmObject::isEqual(other);
}

int32 CmDate::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf("CmDate"))
        return CmObject::compare(other);
    const uint32 theirs = static_cast<const CmDate*>(other)->dayNumber;
    // Compared rather than subtracted, since the difference of two unsigned numbers can wrap and
    // need not fit the signed result.
    return dayNumber == theirs ? 0 : (dayNumber > theirs ? 1 : -1);
}

uint32 CmDate::hash(uint32 tableSize) const
{
    return tableSize ? dayNumber % tableSize : 0;
}

bool CmDate::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    stream->writeUInt32(dayNumber);
    return archive.getError() == FArchive::kNoError;
}

bool CmDate::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    uint32 value = 0;
    // Read into a local first, so a failed read leaves the date unchanged.
    if (!stream || !stream->readUInt32(value)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    dayNumber = value;
    return true;
}

bool CmDate::storeAttributes(FAttributes& attributes)
{
    // restoreAttributes reads the same key; the two must change together.
    attributes.setInt("Julian", dayNumber);
    return true;
}

bool CmDate::restoreAttributes(FAttributes& attributes)
{
    return attributes.getInt("Julian", dayNumber);
}

uint32 CmDate::julianDay(int32 day, int32 month, int32 year)
{
    // Must come before the check, because the leap-year rule needs the full year: 29 February of
    // year 0 means 1900, which has no such day, although 0 itself would pass as a leap year.
    year = twoDigitYear(year);
    if (!isValidDate(day, month, year))
        return 0;
    return inRange(dayNumberOf(day, month, year));
}

bool CmDate::isValidDate(int32 day, int32 month, int32 year)
{
    // A month outside 1 to 12 has 0 days, so no day passes and the month needs no test of its own.
    return day >= 1 && day <= daysInMonth(month, year);
}

bool CmDate::isLeapYear(int32 year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32 CmDate::daysInMonth(int32 month, int32 year)
{
    if (month < 1 || month > 12)
        return 0;
    return kDaysPerMonth[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

int32 CmDate::monthNumber(const char* text)
{
    return namedIndex(text, kMonthNamesUpper, 12);
}

int32 CmDate::weekdayNumber(const char* text)
{
    return namedIndex(text, kWeekdayNamesUpper, 7);
}

const char* CmDate::monthName(int32 month)
{
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : nullptr;
}

const char* CmDate::weekdayName(int32 weekday)
{
    return weekday >= 1 && weekday <= 7 ? kWeekdayNames[weekday - 1] : nullptr;
}

void CmDate::fromDayNumber(uint32 number, int32& day, int32& month, int32& year)
{
    if (number == 0) {
        day = month = year = 0;
        return;
    }
    // Undoes dayNumberOf by splitting off the century, the year within it, then the month counted
    // from March. 2451545 gives y 19, j 99, d 307 and m 10, which is day 1 of month 10 of 1999.
    int64 j = int64(number) - 1721119;
    // Only this step can meet a negative value, for small day numbers; the remainder it leaves is
    // not negative, so plain division is enough below.
    const int64 y = floorDiv(4 * j - 1, 146097);
    j = 4 * j - 1 - 146097 * y;
    int64 d = j / 4;
    j = (4 * d + 3) / 1461;
    d = 4 * d + 3 - 1461 * j;
    d = (d + 4) / 4;
    const int64 m = (5 * d - 3) / 153;
    d = 5 * d - 3 - 153 * m;
    day = static_cast<int32>((d + 5) / 5);
    int64 fullYear = 100 * y + j;
    // Values 0 to 9 are March to December; 10 and 11 are January and February of the next calendar
    // year, so month 10 of 1999 becomes January 2000.
    if (m < 10) {
        month = static_cast<int32>(m + 3);
    } else {
        month = static_cast<int32>(m - 9);
        fullYear += 1;
    }
    year = static_cast<int32>(fullYear);
}

void CmDate::getMonthDayYear(int32& month, int32& day, int32& year) const
{
    fromDayNumber(dayNumber, day, month, year);
}

int32 CmDate::day() const
{
    int32 d, m, y;
    fromDayNumber(dayNumber, d, m, y);
    return d;
}

int32 CmDate::month() const
{
    int32 d, m, y;
    fromDayNumber(dayNumber, d, m, y);
    return m;
}

int32 CmDate::year() const
{
    int32 d, m, y;
    fromDayNumber(dayNumber, d, m, y);
    return y;
}

int32 CmDate::dayOfYear() const
{
    if (dayNumber == 0)
        return 0;
    return static_cast<int32>(int64(dayNumber) - dayBeforeYear(year()));
}

int32 CmDate::weekday() const
{
    // 2451545 leaves 5, hence 6, a Saturday. The empty date has no case of its own and answers 1.
    return static_cast<int32>(dayNumber % 7 + 1);
}

bool CmDate::isLeapYear() const
{
    return isLeapYear(year());
}

const char* CmDate::monthName() const
{
    return monthName(month());
}

const char* CmDate::weekdayName() const
{
    return weekdayName(weekday());
}

int32 CmDate::firstDayOfMonth(int32 month) const
{
    if (month < 1 || month > 12)
        return 0;
    // The table holds common years; from March on a leap year adds its extra day, so March 2000
    // starts on day 61. The year is this date's own.
    return kFirstDayOfMonth[month - 1] + (month > 2 && isLeapYear() ? 1 : 0);
}

int32 CmDate::firstDayOfMonth() const
{
    return firstDayOfMonth(month());
}

CmDate CmDate::previous(int32 weekdayWanted) const
{
    if (weekdayWanted < 1 || weekdayWanted > 7 || dayNumber == 0)
        return CmDate();
    int32 back = (weekday() - weekdayWanted + 7) % 7;
    // The result lies strictly before this date: from a Saturday, Monday is 5 days back, but
    // Saturday is 7 and not 0.
    if (back == 0)
        back = 7;
    return CmDate(inRange(int64(dayNumber) - back));
}

CmDate CmDate::previous(const char* name) const
{
    return previous(weekdayNumber(name));
}

bool CmDate::setDay(int32 newDay)
{
    int32 d, m, y;
    fromDayNumber(dayNumber, d, m, y);
    // An empty date decodes to month 0, which has no days, so it is refused here and stays empty.
    if (newDay < 1 || newDay > daysInMonth(m, y))
        return false;
    dayNumber = inRange(dayNumberOf(newDay, m, y));
    return true;
}

bool CmDate::setMonth(int32 newMonth)
{
    if (newMonth < 1 || newMonth > 12)
        return false;
    int32 d, m, y;
    fromDayNumber(dayNumber, d, m, y);
    // A day that the new month lacks empties the date, and the answer is still true: 31 January
    // set to month 2 becomes 0. setDay and setYear instead refuse and keep the old date.
    dayNumber = isValidDate(d, newMonth, y) ? inRange(dayNumberOf(d, newMonth, y)) : 0;
    return true;
}

bool CmDate::setYear(int32 newYear)
{
    newYear = twoDigitYear(newYear);
    int32 d, m, y;
    fromDayNumber(dayNumber, d, m, y);
    // 29 February moved to a common year is refused, as is any change to an empty date, whose day
    // and month are 0.
    if (!isValidDate(d, m, newYear))
        return false;
    const uint32 number = inRange(dayNumberOf(d, m, newYear));
    if (number == 0)
        return false;
    dayNumber = number;
    return true;
}

CmDate& CmDate::setToday()
{
    tw::platform::CivilDateTime now;
    bool summer = false;
    // Without the clock, the first second of the C library's epoch.
    if (!tw::platform::LocalTime::now(now, summer) && !tw::platform::LocalTime::fromUtc(1, now, summer)) {
        dayNumber = 0;
        return *this;
    }
    dayNumber = julianDay(now.day, now.month, now.year);
    return *this;
}

bool CmDate::toString(FString& text, int32 style) const
{
    if (dayNumber == 0) {
        text = "";
        return true;
    }
    tw::platform::CivilDateTime fields;
    fromDayNumber(dayNumber, fields.day, fields.month, fields.year);
    // Styles other than 1 and 2 give the short form.
    const tw::platform::DateStyle formatStyle = style == 1   ? tw::platform::DateStyle::Medium
                                                : style == 2 ? tw::platform::DateStyle::Long
                                                             : tw::platform::DateStyle::Short;
    CmDateText::format(fields, CmDateText::Part::Date, formatStyle, text);
    return true;
}

bool CmDate::fromString(const char* text)
{
    tw::platform::CivilDateTime fields;
    if (!CmDateText::parse(text, CmDateText::Part::Date, tw::platform::DateStyle::Short, fields))
        return false;
    // Parsed fields pass through julianDay, so a year below 100 gets 1900 added and a day that is
    // not in the calendar leaves an empty date.
    dayNumber = julianDay(fields.day, fields.month, fields.year);
    return true;
}
