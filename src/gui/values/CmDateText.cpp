/*
 * Turns calendar fields into text and back through the platform's date formatter. Formatting tries
 * the user's locale, then the neutral one, and ends with plain digits, so the caller's string is
 * filled in each case; parsing makes one attempt and reports failure. Both directions hold a
 * platform string for a moment and release it here.
 */
#include "gui/values/CmDateText.h"

#include <cstring>

#include "platform/text/UnicodeText.h"

using tw::platform::CivilDateTime;
using tw::platform::DateFormat;
using tw::platform::DateLocale;
using tw::platform::DateStyle;
using tw::platform::UnicodeText;

namespace {

// Null when the formatter gives nothing; otherwise the caller must release the string.
UnicodeText* formatted(const CivilDateTime& fields, CmDateText::Part part, DateStyle style, DateLocale locale)
{
    return part == CmDateText::Part::Date ? DateFormat::formatDate(fields, style, locale)
                                          : DateFormat::formatTime(fields, style, locale);
}

}  // namespace

void CmDateText::format(const CivilDateTime& fields, Part part, DateStyle style, FString& text)
{
    for (DateLocale locale : {DateLocale::User, DateLocale::Neutral}) {
        UnicodeText* unicode = formatted(fields, part, style, locale);
        if (!unicode)
            continue;
        FString converted;
        const bool ok = converted.fromCFString(unicode);
        // Released before the result is looked at, so a failed conversion lets go of it too.
        unicode->release();
        if (ok) {
            text = converted;
            return;
        }
    }
    // Reached when neither locale gave a usable text: 5 March 2024 becomes 2024-03-05.
    if (part == Part::Date)
        text.format("%d-%02d-%02d", static_cast<int>(fields.year), static_cast<int>(fields.month),
                    static_cast<int>(fields.day));
    else
        text.format("%02d:%02d:%02d", static_cast<int>(fields.hour), static_cast<int>(fields.minute),
                    static_cast<int>(fields.second));
}

bool CmDateText::parse(const char* text, Part part, DateStyle style, CivilDateTime& out)
{
    // No date or time of any locale runs this long; a longer text is refused
    // before the formatter spends time on it.
    constexpr std::size_t kLongestDateText = 256;
    if (!text || std::strlen(text) > kLongestDateText)
        return false;
    const FString source(text);
    UnicodeText* unicode = source.createCFString();
    if (!unicode)
        return false;
    const bool parsed = part == Part::Date ? DateFormat::parseDate(unicode, style, out)
                                           : DateFormat::parseTime(unicode, style, out);
    unicode->release();
    return parsed;
}
