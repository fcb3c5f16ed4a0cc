#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/uvernum.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/loader/LoadableCode.h"
#include "platform/text/DateFormat.h"
#include "platform/text/UnicodeText.h"

namespace tw::platform {

namespace {

// ICU is loaded on the first date or time formatted or read, not with the
// program: most runs show none, and its libraries cost every start their
// loading and relocations. The calls this file makes, looked up once; ICU's
// headers give each name its version suffix ("ucal_open" is "ucal_open_72").
#define TW_ICU_CALLS(X) X(udat_open) X(udat_close) X(udat_setCalendar) X(udat_format) X(udat_parseCalendar) \
    X(ucal_open) X(ucal_close) X(ucal_setGregorianChange) X(ucal_setAttribute) X(ucal_clear) X(ucal_set) X(ucal_get) \
    X(ucal_getMillis)

struct IcuCalls
{
#define TW_ICU_POINTER(name) decltype(&::name) name = nullptr;
    TW_ICU_CALLS(TW_ICU_POINTER)
#undef TW_ICU_POINTER
};

#define TW_ICU_TEXT(x) #x
#define TW_ICU_NAME(x) TW_ICU_TEXT(x)

// The calls, or null when the library or one of them is missing (nothing
// then formats or reads, as when ICU refuses a locale). Any thread.
const IcuCalls* icuCalls()
{
    static const IcuCalls* const calls = []() -> const IcuCalls* {
        // The i18n library brings the common one it stands on.
        void* library = loadSharedObject("libicui18n.so." TW_ICU_NAME(U_ICU_VERSION_MAJOR_NUM));
        if (!library)
            return nullptr;
        static IcuCalls found;
        bool complete = true;
#define TW_ICU_FIND(name)                                                                 \
    found.name = reinterpret_cast<decltype(found.name)>(findSharedObjectSymbol(library, TW_ICU_NAME(name))); \
    complete = complete && found.name != nullptr;
        TW_ICU_CALLS(TW_ICU_FIND)
#undef TW_ICU_FIND
        return complete ? &found : nullptr;
    }();
    return calls;
}

// Every formatter works on a clock without a zone: the fields given are the
// fields shown. ICU's own zone data is never consulted.
constexpr UChar kZoneless[] = u"UTC";
constexpr char kNeutralLocale[] = "en_US_POSIX";

UDateFormatStyle icuStyle(DateStyle style)
{
    switch (style) {
    case DateStyle::Medium:
        return UDAT_MEDIUM;
    case DateStyle::Long:
        return UDAT_LONG;
    case DateStyle::Full:
        return UDAT_FULL;
    case DateStyle::Short:
        break;
    }
    return UDAT_SHORT;
}

// The user's LC_TIME locale as an ICU name: "de_DE.UTF-8@euro" is "de_DE".
// Anything that does not look like a locale name is the neutral locale.
void userLocale(char* buffer, std::size_t size)
{
    const char* value = nullptr;
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        value = std::getenv(name);
        if (value && *value)
            break;
        value = nullptr;
    }
    std::size_t length = 0;
    if (value && std::strcmp(value, "C") != 0 && std::strcmp(value, "POSIX") != 0) {
        while (value[length] && value[length] != '.' && value[length] != '@')
            ++length;
        for (std::size_t i = 0; i < length; ++i) {
            const char c = value[i];
            const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                 c == '_' || c == '-';
            if (!allowed)
                length = 0;
        }
    }
    if (length == 0 || length >= size || length >= 64) {
        std::strncpy(buffer, kNeutralLocale, size - 1);
        buffer[size - 1] = 0;
        return;
    }
    std::memcpy(buffer, value, length);
    buffer[length] = 0;
}

// A proleptic Gregorian calendar without a zone (ICU switches to the Julian
// calendar before 1582 unless told).
UCalendar* openCalendar(const IcuCalls* icu, const char* locale)
{
    UErrorCode status = U_ZERO_ERROR;
    UCalendar* calendar = icu->ucal_open(kZoneless, -1, locale, UCAL_GREGORIAN, &status);
    if (U_FAILURE(status)) {
        if (calendar)
            icu->ucal_close(calendar);
        return nullptr;
    }
    icu->ucal_setGregorianChange(calendar, -8.64e15, &status);
    return calendar;
}

class Formatter
{
public:
    Formatter(UDateFormatStyle timeStyle, UDateFormatStyle dateStyle, DateLocale which)
    {
        if (!icu)
            return;
        char locale[64];
        if (which == DateLocale::User)
            userLocale(locale, sizeof locale);
        else
            std::strcpy(locale, kNeutralLocale);
        UErrorCode status = U_ZERO_ERROR;
        format = icu->udat_open(timeStyle, dateStyle, locale, kZoneless, -1, nullptr, 0, &status);
        calendar = openCalendar(icu, locale);
        if (U_FAILURE(status) || !format || !calendar) {
            close();
            return;
        }
        // The formatter takes a copy, lenient: the text is read as a user
        // types it (blanks where the format has narrow ones, abbreviations).
        // The calendar the parsed fields go to is strict, so that 30
        // February is refused, not rolled over.
        icu->udat_setCalendar(format, calendar);
        icu->ucal_setAttribute(calendar, UCAL_LENIENT, 0);
    }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;
    ~Formatter() { close(); }

    bool isOpen() const { return format != nullptr; }

    UnicodeText* formatFields(const CivilDateTime& fields)
    {
        UErrorCode status = U_ZERO_ERROR;
        icu->ucal_clear(calendar);
        icu->ucal_set(calendar, UCAL_EXTENDED_YEAR, fields.year);
        icu->ucal_set(calendar, UCAL_MONTH, fields.month - 1);
        icu->ucal_set(calendar, UCAL_DATE, fields.day);
        icu->ucal_set(calendar, UCAL_HOUR_OF_DAY, fields.hour);
        icu->ucal_set(calendar, UCAL_MINUTE, fields.minute);
        icu->ucal_set(calendar, UCAL_SECOND, fields.second);
        const UDate moment = icu->ucal_getMillis(calendar, &status);
        if (U_FAILURE(status))
            return nullptr;
        std::vector<UChar> text(128);
        int32 length = icu->udat_format(format, moment, text.data(), static_cast<int32>(text.size()), nullptr, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR && length > 0 && length < 4096) {
            status = U_ZERO_ERROR;
            text.resize(static_cast<std::size_t>(length) + 1);
            length = icu->udat_format(format, moment, text.data(), static_cast<int32>(text.size()), nullptr, &status);
        }
        if (U_FAILURE(status) || length < 0)
            return nullptr;
        for (int32 i = 0; i < length; ++i)
            if (text[i] == 0x202F || text[i] == 0x2009 || text[i] == 0x00A0)
                text[i] = u' ';
        return UnicodeText::createWithCharacters(reinterpret_cast<const char16_t*>(text.data()), length);
    }

    bool parseFields(const UnicodeText* text, CivilDateTime& out)
    {
        if (!text)
            return false;
        const auto* chars = reinterpret_cast<const UChar*>(text->getCharacters());
        int32 end = text->getLength();
        while (end > 0 && (chars[end - 1] == u' ' || chars[end - 1] == u'\t'))
            --end;
        int32 position = 0;
        while (position < end && (chars[position] == u' ' || chars[position] == u'\t'))
            ++position;
        if (position == end)
            return false;
        UErrorCode status = U_ZERO_ERROR;
        icu->ucal_clear(calendar);
        icu->udat_parseCalendar(format, calendar, chars, end, &position, &status);
        if (U_FAILURE(status) || position != end)
            return false;
        CivilDateTime fields;
        fields.year = icu->ucal_get(calendar, UCAL_EXTENDED_YEAR, &status);
        fields.month = icu->ucal_get(calendar, UCAL_MONTH, &status) + 1;
        fields.day = icu->ucal_get(calendar, UCAL_DATE, &status);
        fields.hour = icu->ucal_get(calendar, UCAL_HOUR_OF_DAY, &status);
        fields.minute = icu->ucal_get(calendar, UCAL_MINUTE, &status);
        fields.second = icu->ucal_get(calendar, UCAL_SECOND, &status);
        if (U_FAILURE(status))
            return false;
        out = fields;
        return true;
    }

private:
    void close()
    {
        if (format)
            icu->udat_close(format);
        if (calendar)
            icu->ucal_close(calendar);
        format = nullptr;
        calendar = nullptr;
    }

    const IcuCalls* icu = icuCalls();
    UDateFormat* format = nullptr;
    UCalendar* calendar = nullptr;
};

}  // namespace

UnicodeText* DateFormat::formatDate(const CivilDateTime& date, DateStyle style, DateLocale locale)
{
    Formatter formatter(UDAT_NONE, icuStyle(style), locale);
    return formatter.isOpen() ? formatter.formatFields(date) : nullptr;
}

UnicodeText* DateFormat::formatTime(const CivilDateTime& time, DateStyle style, DateLocale locale)
{
    Formatter formatter(icuStyle(style), UDAT_NONE, locale);
    return formatter.isOpen() ? formatter.formatFields(time) : nullptr;
}

bool DateFormat::parseDate(const UnicodeText* text, DateStyle style, CivilDateTime& out)
{
    Formatter formatter(UDAT_NONE, icuStyle(style), DateLocale::User);
    CivilDateTime fields;
    if (!formatter.isOpen() || !formatter.parseFields(text, fields))
        return false;
    fields.hour = fields.minute = fields.second = 0;
    out = fields;
    return true;
}

bool DateFormat::parseTime(const UnicodeText* text, DateStyle style, CivilDateTime& out)
{
    Formatter formatter(icuStyle(style), UDAT_NONE, DateLocale::User);
    return formatter.isOpen() && formatter.parseFields(text, out);
}

void DateFormat::getUserLocaleName(char* buffer, int32 size)
{
    if (!buffer || size <= 0)
        return;
    userLocale(buffer, static_cast<std::size_t>(size));
}

}  // namespace tw::platform
