#pragma once
#include "core/FTypes.h"

namespace tw::platform {

class UnicodeText;

// A calendar date with a time of day, as the fields of a wall clock (no zone:
// whoever makes one decides which clock it is). Months 1 to 12, days 1 to 31.
struct CivilDateTime
{
    int32 year = 1970;
    int32 month = 1;
    int32 day = 1;
    int32 hour = 0;
    int32 minute = 0;
    int32 second = 0;
};

// The styles of the locale's date and time formats, shortest first.
enum class DateStyle
{
    Short,
    Medium,
    Long,
    Full
};

// Whose conventions a text follows: the user's (the locale named by
// LC_ALL, LC_TIME or LANG, in that order, since the process itself runs in
// the C locale), or neutral English for when the user's text cannot be
// shown in the framework's 8-bit encoding.
enum class DateLocale
{
    User,
    Neutral
};

// Dates and times as text, formatted and parsed by the locale's own formats.
// The fields are taken and given as they are: no time zone is applied, so a
// wall-clock time formats as that wall-clock time. Exotic spaces of the
// formats (narrow and thin no-break spaces) come out as plain blanks, and
// parsing accepts plain blanks in their place. Any thread; each call builds
// its own formatter.
class DateFormat
{
public:
    // The date alone; null when the locale's formatter cannot be had. The
    // text carries one reference for the caller.
    static UnicodeText* formatDate(const CivilDateTime& date, DateStyle style, DateLocale locale);
    // The time of day alone.
    static UnicodeText* formatTime(const CivilDateTime& time, DateStyle style, DateLocale locale);
    // The whole text must be a date of that style (blanks around it aside)
    // naming a day that exists; false, out unchanged, otherwise. The time
    // fields of out become 0.
    static bool parseDate(const UnicodeText* text, DateStyle style, CivilDateTime& out);
    // As parseDate for a time of that style. A text holding a time alone
    // gives the date 1 January 1970.
    static bool parseTime(const UnicodeText* text, DateStyle style, CivilDateTime& out);
    // The name of the user's locale as the formatter uses it ("de_DE",
    // "en_US_POSIX" for C, POSIX or nothing set).
    static void getUserLocaleName(char* buffer, int32 size);
};

}  // namespace tw::platform
