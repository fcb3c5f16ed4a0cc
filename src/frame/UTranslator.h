#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "containers/CmTHashDictionary.h"
#include "frame/ITranslator.h"
#include "frame/UTranslatableString.h"

class FNPath;
class UResource;

// The application's translator: turns English texts into the current
// language and back. The English text is the key; a text without a
// translation is shown in English. The translator keeps the table of
// languages the translation files offer, the translations of the current
// language (the dictionary) and the "us" entries that replace the built-in
// English where the current language has none. Every text it keeps lives in
// its text pool for the whole run, so pointers it answers stay valid.
// instance() is the one translator of the program; tests may make their
// own. The current language is read from "lang.cfg" at start-up
// (loadTranslations) and settled by applyLanguage; selectLanguage writes
// the user's next choice, which takes effect at the next start.
// Threads: the user-interface thread, while the skin loader's thread may
// add translations: additions, lookups and loads hold the translator's lock.
class UTranslator : public ITranslator
{
public:
    UTranslator();
    virtual ~UTranslator();
    UTranslator(const UTranslator&) = delete;
    UTranslator& operator=(const UTranslator&) = delete;

    static UTranslator* instance();

    // The translation of text, else text itself (the same pointer); null for
    // null.
    const char* lookup(const char* text) const;
    // The English text whose translation is text; null when none.
    const char* findOriginal(const char* text) const;
    // The current two-letter code; before the choice is read, the code of
    // the platform's detected language.
    const char* getLanguageCode() const;
    int32 countLanguages() const;
    const char* getLanguageCodeAt(int32 index) const;
    const char* getLanguageNameAt(int32 index) const;
    // The table entry whose code is the current code, 0 when none.
    int32 getLanguageIndex() const;
    bool hasTranslations() const;

    // A language of the table; the first entry for the first two bytes of a
    // code wins.
    void addLanguage(const char* code, const char* name);
    // Offers one translation of key into language; true when it was taken
    // (the first translation of a key wins; "=" stands for the key itself;
    // "us" texts that differ from their key become English replacements).
    bool addTranslation(const char* key, const char* language, const char* text);
    // A pooled copy of text, valid for the translator's life.
    char* storeText(const char* text);

    // Settles the current language after the start-up load: one missing
    // from the table falls back to "us" without a dictionary.
    void applyLanguage();
    // The user chose the table entry: writes "lang.cfg" and tells the user
    // that it counts from the next start. The current language stays.
    void selectLanguage(int32 index);

    // ---- translation files (UTranslatorFiles.cpp) ----
    // The start-up load: the language choice, "translation.xml" of the
    // Contents folder (else of the bundle's resources), then applyLanguage.
    void loadTranslations();
    // Reads "lang.cfg" of the preferences folder; no valid choice leaves the
    // platform's detected language.
    void loadLanguageChoice();
    // Each answers whether the whole text parsed; what a failed parse added
    // before it stopped remains. collect: add the texts' languages to the
    // language table.
    bool loadTranslationFile(FNPath* path, bool collect);
    bool loadTranslationResource(UResource& resource, bool collect);
    bool loadTranslationBuffer(const char* data, int32 length, bool collect);
    // The language choice's file: "lang.cfg" in the preferences folder.
    static bool getLanguageChoicePath(FNPath& path);
    // Replaces "lang.cfg" with the two bytes of the code; false when it
    // could not be written (the old choice stays).
    static bool writeLanguageChoice(const char* code);

    // ---- ITranslator ----
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    int32 loadTranslationText(const char* data, int32 length, int32* out) override;
    int32 reserved(void* argument) override;
    int32 getLanguage(char* buffer) override;
    int32 translateInto(const char* text, char* buffer, int32 size) override;
    const char* translate(const char* text) override { return lookup(text); }
    int32 loadResource(const char* bundle, const char* resourceName, const char* uniqueName) override;

    // The dictionary's bucket of a key: the hash of at most its first 30
    // bytes, taken as signed bytes.
    static constexpr int32 kBucketCount = 2048;
    static int32 hashKey(const char* text, int32 bucketCount);

    // Held while a translation text is parsed into the translator.
    std::recursive_mutex& getLock() const { return lock; }

private:
    struct Key
    {
        const char* text = nullptr;
        bool operator==(const Key& other) const;
    };
    using Dictionary = CmTHashDictionary<Key, const char*>;
    struct Pair
    {
        const char* first;
        const char* second;
    };

    const char* currentCode() const;
    static int32 hashAssociation(const CmTAssociation<Key, const char*>& association, int32 bucketCount);

    mutable std::recursive_mutex lock;
    std::vector<Pair> languages;  // (code, name)
    std::unique_ptr<Dictionary> dictionary;
    std::vector<Pair> overrides;  // (source, English replacement)
    const char* languageCode = nullptr;
    char codeStorage[3] = {0, 0, 0};
    std::vector<std::unique_ptr<char[]>> poolBlocks;
    int32 poolUsed = 0;       // bytes used of the last block
    int32 poolLastSize = 0;   // size of the last block
    std::vector<const char*> loadedNames;  // unique names of loaded resources (pooled)
};

// The words of buttons and commands that dialogs all over the system share.
extern UTranslatableString kTextYes;
extern UTranslatableString kTextNo;
extern UTranslatableString kTextCancel;
extern UTranslatableString kTextOK;
extern UTranslatableString kTextContinue;
extern UTranslatableString kTextSave;
extern UTranslatableString kTextApply;
extern UTranslatableString kTextReset;
extern UTranslatableString kTextReplace;
extern UTranslatableString kTextDelete;
extern UTranslatableString kTextRemove;
extern UTranslatableString kTextSelectAll;
extern UTranslatableString kTextSelectNone;
