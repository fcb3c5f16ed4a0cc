#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/FTypes.h"

namespace tw::platform {

// The user's language and locale settings, read afresh from the environment
// at each call (any thread; nothing is cached, so a test may set variables).

// The user's preferred languages, most preferred first, as locale names
// without encoding or modifier ("de_DE", "fr", "pt_BR"): the colon-separated
// list in LANGUAGE, else the first of LC_ALL, LC_MESSAGES, LANG that is set
// and not empty. "C" and "POSIX" give no language. Duplicates are dropped.
std::vector<std::string> preferredLanguages();

// The localizations of a set offered (names such as "German", "de",
// "pt_BR") that fit the user's preferred languages, in the user's order of
// preference. A localization fits a preferred language when it equals it
// (case ignored, "-" and "_" alike), equals its language part ("de" for
// "de_AT"), or is the English name the table englishNames gives for that
// language part (pairs of ISO 639-1 code and English name).
std::vector<std::string> preferredLocalizations(const std::vector<std::string>& offered,
                                                const std::vector<std::pair<std::string, std::string>>& englishNames);

// The application text encoding in the platform's numbering: 1 (Japanese)
// when the most preferred language is Japanese, else 0 (Roman).
int32 applicationTextEncoding();
inline constexpr int32 kTextEncodingRoman = 0;
inline constexpr int32 kTextEncodingJapanese = 1;

// The measurement system of the user's locale (LC_ALL, LC_MEASUREMENT, LANG
// in that order): the territories US, LR and MM measure in U.S. units,
// every other territory is metric; no locale, "C", "POSIX" or a locale
// without territory is unknown.
enum class MeasurementSystem
{
    Unknown,
    US,
    Metric,
};
MeasurementSystem measurementSystem();

}  // namespace tw::platform
