#include <stdlib.h>

#include <algorithm>
#include <initializer_list>
#include <cctype>
#include <string>
#include <vector>

#include "platform/system/UserLanguages.h"

namespace tw::platform {

namespace {

const char* variable(const char* name)
{
    const char* value = ::getenv(name);
    return value && *value ? value : nullptr;
}

// "de_DE.UTF-8@euro" -> "de_DE"; "C" and "POSIX" (with any encoding) -> "".
std::string localeName(const std::string& value)
{
    std::string name = value.substr(0, value.find_first_of(".@"));
    if (name == "C" || name == "POSIX")
        return {};
    return name;
}

std::string folded(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '-')
            c = '_';
    }
    return text;
}

std::string languagePart(const std::string& name)
{
    return name.substr(0, name.find('_'));
}

// The first locale variable that is set, by the POSIX precedence the
// caller gives.
std::string firstLocale(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (const char* value = variable(name))
            return value;
    return {};
}

}  // namespace

std::vector<std::string> preferredLanguages()
{
    std::vector<std::string> languages;
    auto add = [&languages](const std::string& value) {
        const std::string name = localeName(value);
        if (!name.empty() && std::find(languages.begin(), languages.end(), name) == languages.end())
            languages.push_back(name);
    };
    if (const char* list = variable("LANGUAGE")) {
        std::string rest = list;
        for (size_t colon = rest.find(':'); colon != std::string::npos; colon = rest.find(':')) {
            add(rest.substr(0, colon));
            rest.erase(0, colon + 1);
        }
        add(rest);
        if (!languages.empty())
            return languages;
    }
    add(firstLocale({"LC_ALL", "LC_MESSAGES", "LANG"}));
    return languages;
}

std::vector<std::string> preferredLocalizations(const std::vector<std::string>& offered,
                                                const std::vector<std::pair<std::string, std::string>>& englishNames)
{
    auto englishNameOf = [&englishNames](const std::string& code) -> std::string {
        for (const auto& [iso, name] : englishNames)
            if (folded(iso) == code)
                return folded(name);
        return {};
    };
    std::vector<std::string> result;
    for (const std::string& language : preferredLanguages()) {
        const std::string full = folded(language);
        const std::string part = languagePart(full);
        const std::string fullName = englishNameOf(full);
        const std::string partName = englishNameOf(part);
        // The closest fit first: the whole name, then its language part.
        for (const std::string* wanted : {&full, &fullName, &part, &partName}) {
            if (wanted->empty())
                continue;
            for (const std::string& localization : offered) {
                if (folded(localization) == *wanted &&
                    std::find(result.begin(), result.end(), localization) == result.end())
                    result.push_back(localization);
            }
        }
    }
    return result;
}

int32 applicationTextEncoding()
{
    const std::vector<std::string> languages = preferredLanguages();
    if (!languages.empty() && languagePart(folded(languages.front())) == "ja")
        return kTextEncodingJapanese;
    return kTextEncodingRoman;
}

MeasurementSystem measurementSystem()
{
    const std::string name = localeName(firstLocale({"LC_ALL", "LC_MEASUREMENT", "LANG"}));
    const size_t separator = name.find('_');
    if (name.empty() || separator == std::string::npos)
        return MeasurementSystem::Unknown;
    std::string territory = name.substr(separator + 1);
    for (char& c : territory)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (territory == "US" || territory == "LR" || territory == "MM")
        return MeasurementSystem::US;
    return MeasurementSystem::Metric;
}

}  // namespace tw::platform
