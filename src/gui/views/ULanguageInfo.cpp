/*
 * Answers which language the program shows, as an index into one fixed table of codes and English
 * names. A language set by the application wins; otherwise detection matches the user's ranked
 * preferences against the bundle's localization folders and keeps the result for later calls. Each
 * of the two answers is a pair of atomics, a value and a valid flag: the value is stored first and
 * the flag after it with release order, so a reader that sees the flag also sees the value.
 * Lookups by code or name fall back to English.
 */
#include "gui/views/ULanguageInfo.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/FTypesString.h"
#include "platform/files/Folders.h"
#include "platform/system/StandardFolders.h"
#include "platform/system/UserLanguages.h"

// Constant-initialised, so a conversion made by another unit's static
// initialiser already sees "no language chosen, none detected".
constinit std::atomic<int32> ULanguageInfo::overrideLanguage{0};
// The flag is separate because 0 is English, a real choice, so the value alone could not tell
// "nothing chosen" from "English chosen".
constinit std::atomic<bool> ULanguageInfo::overrideValid{false};
constinit std::atomic<int32> ULanguageInfo::detectedLanguage{0};
constinit std::atomic<bool> ULanguageInfo::detectedValid{false};

namespace {

struct Language
{
    const char* code;
    const char* name;
    // The user's settings name languages by ISO 639-1 (with a territory
    // where the table tells two apart); the table's own codes differ for a
    // few.
    const char* isoCode;
};

// An entry's position is its language index, so the order must match the constants in the header,
// such as japanese = 3 and korean = 17. A kLanguageCount larger than this list would still compile
// and leave null strings for the lookups to compare with.
constexpr Language kLanguages[ULanguageInfo::kLanguageCount] = {
    {"us", "English", "en"},
    {"de", "German", "de"},
    {"fr", "French", "fr"},
    {"jp", "Japanese", "ja"},
    {"es", "Spanish", "es"},
    {"it", "Italian", "it"},
    {"ar", "Arabic", "ar"},
    {"bg", "Bulgarian", "bg"},
    {"ca", "Catalan", "ca"},
    {"zh", "Chinese", "zh"},
    {"cs", "Czech", "cs"},
    {"da", "Danish", "da"},
    {"el", "Greek", "el"},
    {"fi", "Finnish", "fi"},
    {"he", "Hebrew", "he"},
    {"hu", "Hungarian", "hu"},
    {"is", "Icelandic", "is"},
    {"ko", "Korean", "ko"},
    {"nl", "Dutch", "nl"},
    {"no", "Norwegian", "no"},
    {"pl", "Polish", "pl"},
    {"pt", "Portuguese", "pt"},
    {"ro", "Romanian", "ro"},
    {"ru", "Russian", "ru"},
    {"hr", "Croatian", "hr"},
    {"sr", "Serbian", "sr"},
    {"sk", "Slovak", "sk"},
    {"sq", "Albanian", "sq"},
    {"sv", "Swedish", "sv"},
    {"th", "Thai", "th"},
    {"tr", "Turkish", "tr"},
    {"ur", "Urdu", "ur"},
    {"id", "Indonesian", "id"},
    {"uk", "Ukrainian", "uk"},
    {"be", "Belarusian", "be"},
    {"sl", "Slovenian", "sl"},
    {"et", "Estonian", "et"},
    {"lv", "Latvian", "lv"},
    {"lt", "Lithuanian", "lt"},
    {"fa", "Farsi", "fa"},
    {"vi", "Vietnamese", "vi"},
    {"hy", "Armenian", "hy"},
    {"az", "Azeri", "az"},
    {"eu", "Basque", "eu"},
    {"mk", "Macedonian", "mk"},
    {"af", "Afrikaans", "af"},
    {"fo", "Faeroese", "fo"},
    {"hi", "Hindi", "hi"},
    {"ms", "Malay", "ms"},
    {"bp", "Brazilian Portuguese", "pt_BR"},
};

bool isLanguageIndex(int32 index)
{
    return index >= 0 && index < ULanguageInfo::kLanguageCount;
}

constexpr const char* kLocalizationSuffix = ".lproj";

// The names of the bundle's localization folders, Resources/<Name>.lproj,
// sorted so that detection does not depend on the order of the directory.
std::vector<std::string> bundleLocalizations(const char* contentsFolder)
{
    std::vector<std::string> names;
    const std::string resources = std::string(contentsFolder) + "/Resources";
    tw::platform::FolderReader reader(resources.c_str());
    if (!reader.isOpen())
        return names;
    const std::string suffix = kLocalizationSuffix;
    for (const char* entry = reader.next(); entry; entry = reader.next()) {
        const std::string name = entry;
        // The strict > drops a folder named just ".lproj" and keeps the subtraction from wrapping
        // for shorter names. "German.lproj" has 12 characters, matches the suffix from position 6
        // and yields "German".
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(name.substr(0, name.size() - suffix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

int32 ULanguageInfo::getLanguage()
{
    if (overrideValid.load(std::memory_order_acquire))
        return overrideLanguage.load(std::memory_order_relaxed);
    return detectLanguage();
}

int32 ULanguageInfo::detectLanguage()
{
    if (detectedValid.load(std::memory_order_acquire))
        return detectedLanguage.load(std::memory_order_relaxed);
    char contents[4096];
    // The buffer is used only when the call succeeds; a failure is passed on as null, which means
    // no bundle.
    const bool hasBundle =
        tw::platform::getStandardFolder(tw::platform::StandardFolder::BundleContents, contents, sizeof contents);
    const int32 detected = detectLanguageFor(hasBundle ? contents : nullptr);
    detectedLanguage.store(detected, std::memory_order_relaxed);
    detectedValid.store(true, std::memory_order_release);
    return detected;
}

// The first of the user's preferred localizations that names a language
// wins: the user ranked them, so a later one must not override an earlier.
int32 ULanguageInfo::detectLanguageFor(const char* contentsFolder)
{
    // The encoding is tested before the bundle, so Japanese is answered even without a bundle.
    if (tw::platform::applicationTextEncoding() == tw::platform::kTextEncodingJapanese)
        return japanese;
    if (!contentsFolder)
        return english;
    // Each pair ties an ISO code to the English name that a folder carries, so "pt" goes with
    // "Portuguese" and "pt_BR" with "Brazilian Portuguese".
    std::vector<std::pair<std::string, std::string>> isoNames;
    for (const Language& language : kLanguages)
        isoNames.emplace_back(language.isoCode, language.name);
    for (const std::string& localization :
         tw::platform::preferredLocalizations(bundleLocalizations(contentsFolder), isoNames)) {
        for (int32 index = 0; index < kLanguageCount; ++index)
            if (FTypes::String(localization.c_str()).compare(kLanguages[index].name, 2) == 0)
                return index;
    }
    return english;
}

void ULanguageInfo::setLanguage(int32 index)
{
    // The index is not checked here: getLanguage() returns one outside the table as it is, and its
    // code and name come out as "".
    overrideLanguage.store(index, std::memory_order_relaxed);
    overrideValid.store(true, std::memory_order_release);
}

const char* ULanguageInfo::getLanguageCode(int32 index)
{
    return isLanguageIndex(index) ? kLanguages[index].code : "";
}

const char* ULanguageInfo::getLanguageName(int32 index)
{
    return isLanguageIndex(index) ? kLanguages[index].name : "";
}

// Compares with the table's own codes, not the ISO ones: "jp" gives 3, but "ja" is not found and
// gives 0. As "us" gives 0 too, a caller can't tell English from not found.
int32 ULanguageInfo::findLanguageCode(const char* code)
{
    if (code)
        for (int32 index = 0; index < kLanguageCount; ++index)
            if (std::string(code) == kLanguages[index].code)
                return index;
    return english;
}

int32 ULanguageInfo::findLanguageName(const char* name)
{
    if (name)
        for (int32 index = 0; index < kLanguageCount; ++index)
            if (std::string(name) == kLanguages[index].name)
                return index;
    return english;
}

int32 ULanguageInfo::getMeasurementSystem()
{
    switch (tw::platform::measurementSystem()) {
    case tw::platform::MeasurementSystem::US: return 0;
    case tw::platform::MeasurementSystem::Metric: return 1;
    case tw::platform::MeasurementSystem::Unknown: break;
    }
    return -1;
}
