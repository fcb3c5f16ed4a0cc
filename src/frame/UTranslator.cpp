#include "frame/UTranslator.h"

#include <cstring>

UTranslator* UTranslator::instance()
{
    static UTranslator translator;
    return &translator;
}

const char* UTranslator::storeText(const char* text)
{
    pool.emplace_back(text);
    return pool.back().c_str();
}

const char* UTranslator::lookup(const char* text) const
{
    if (!text)
        return nullptr;
    if (auto found = dictionary.find(text); found != dictionary.end())
        return found->second;
    for (const auto& [source, replacement] : overrides)
        if (std::strcmp(source, text) == 0)
            return replacement;
    return text;
}

const char* UTranslator::findOriginal(const char* text) const
{
    if (!text)
        return nullptr;
    if (!dictionary.empty()) {
        // TODO: the translator issue walks its hash buckets in order here.
        for (const auto& [key, translation] : dictionaryOrder)
            if (std::strcmp(translation, text) == 0)
                return key;
        return nullptr;
    }
    for (const auto& [source, replacement] : overrides)
        if (std::strcmp(replacement, text) == 0)
            return source;
    return nullptr;
}

const char* UTranslator::getLanguageCode() const
{
    // TODO: the language choice of "lang.cfg", else the platform's detected
    // language; until they exist the built-in English.
    return "us";
}

bool UTranslator::addTranslation(const char* key, const char* language, const char* text)
{
    if (!key || !language || !text)
        return false;
    if (std::strcmp(language, getLanguageCode()) == 0) {
        if (dictionary.count(key) != 0)
            return false;
        const char* storedKey = storeText(key);
        const char* storedText = std::strcmp(text, "=") == 0 ? storedKey : storeText(text);
        dictionary.emplace(storedKey, storedText);
        dictionaryOrder.emplace_back(storedKey, storedText);
        return true;
    }
    if (std::strcmp(language, "us") == 0 && std::strcmp(text, key) != 0) {
        overrides.emplace_back(storeText(key), storeText(text));
        return true;
    }
    return false;
}
