#pragma once
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

// The application's translator: turns English texts into the current
// language and back. The English text is the key; a text without a
// translation is shown in English. Translations of the current language go
// to the dictionary; "us" entries that differ from their key replace the
// built-in English where the current language has none. Texts it keeps stay
// valid for the whole run. Reach it through instance(); it lives as long as
// the program. Not synchronised: the user-interface thread (and the skin
// loader while that thread waits for it).
// TODO: the translator issue adds the language table, "translation.xml" and
// "lang.cfg", the language switch and the component face.
class UTranslator
{
public:
    static UTranslator* instance();

    // The translation of text, else text itself (the same pointer); null for
    // null.
    const char* lookup(const char* text) const;
    // The English text whose translation is text; null when the translator
    // knows no such translation.
    const char* findOriginal(const char* text) const;
    // The current two-letter language code.
    const char* getLanguageCode() const;
    // Offers one translation of key into language; true when it was taken
    // (the first translation of a key wins; "=" stands for the key itself).
    bool addTranslation(const char* key, const char* language, const char* text);

private:
    UTranslator() = default;
    const char* storeText(const char* text);

    std::deque<std::string> pool;  // elements never move: pointers stay valid
    std::unordered_map<std::string, const char*> dictionary;
    std::vector<std::pair<const char*, const char*>> dictionaryOrder;
    std::vector<std::pair<const char*, const char*>> overrides;
};
