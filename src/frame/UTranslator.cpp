/*
 * Turns English texts into those of the current language and offers this service to components and
 * to the language preference. Languages are registered first, then translations are added: those
 * for the current language fill a hash table, differing English wordings a fallback list. A lookup
 * tries the table, then the list, and finally returns the text it was given. Stored texts live in
 * pool blocks that do not move, so records can keep the pointers. One recursive lock guards the
 * shared state, because locked methods call each other. A newly selected language is only written
 * down for the next start.
 */
#include "frame/UTranslator.h"

#include <algorithm>
#include <cstring>

#include "core/FHostClasses.h"
#include "core/FInitializer.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceManager.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UAlert.h"
#include "gui/views/ULanguageInfo.h"
#include "skin/UIWizard.h"

constinit const FUID ITranslator::iid(0x739A30DB, 0x22644812, 0x8FE9297A, 0x89EEF4FC);
constinit const FUID ITranslator::iid2(0xBAA3B8AD, 0x4C64430A, 0x96965596, 0xF49206ED);

UTranslatableString kTextYes("Yes");
UTranslatableString kTextNo("No");
UTranslatableString kTextCancel("Cancel");
UTranslatableString kTextOK("OK");
UTranslatableString kTextContinue("Continue");
UTranslatableString kTextSave("Save");
UTranslatableString kTextApply("Apply");
UTranslatableString kTextReset("Reset");
UTranslatableString kTextReplace("Replace");
UTranslatableString kTextDelete("Delete");
UTranslatableString kTextRemove("Remove");
UTranslatableString kTextSelectAll("Select All");
UTranslatableString kTextSelectNone("Select None");

namespace {

UTranslatableString kTextGeneral("General");
UTranslatableString kTextLanguage("Language");
UTranslatableString kTextRestartForLanguage(
    "You must restart the application for the language switch to take effect.");

constexpr int32 kPoolBlockSize = 40960;
// Longer texts that agree in their first 30 bytes share a bucket and are told apart by
// Key::operator==.
constexpr int32 kHashedBytes = 30;

constexpr int32 kLanguageTag = 1000;

// Binds the language preference: applying writes the user's choice for the
// next start; loading shows the current language.
void languageCallback(UValue* value, int32 mode)
{
    UTranslator* translator = UTranslator::instance();
    if (!value || !translator || value->getTag() != kLanguageTag)
        return;
    if (mode != 0)
    {
        translator->selectLanguage(value->getValue());
        return;
    }
    // Entry 0 is shown when the current code is not in the list.
    int32 index = 0;
    const char* code = translator->getLanguageCode();
    for (int32 i = 0; code && i < translator->countLanguages(); ++i)
    {
        const char* entry = translator->getLanguageCodeAt(i);
        if (entry && std::strcmp(entry, code) == 0)
        {
            index = i;
            break;
        }
    }
    value->setValue(index);
}

// The language preference of the "General" category.
bool addLanguagePreference()
{
    GPreferenceManager* preferences = GPreferenceManager::instance();
    UTranslator* translator = UTranslator::instance();
    if (!preferences || !translator)
        return true;
    auto* names = new UStringListValue;
    // The entries keep the translator's order, because the chosen index goes straight to
    // selectLanguage().
    for (int32 i = 0; i < translator->countLanguages(); ++i)
        names->addString(translator->getLanguageNameAt(i));
    // The single entry keeps the choice from being empty; choosing it does nothing, since
    // selectLanguage() ignores an empty language list.
    if (translator->countLanguages() == 0)
        names->addString("American English (built-in)");
    auto* preference = new GPreferenceValue(GPreferenceValue::kChoice, kTextLanguage.getText(),
                                            languageCallback, kLanguageTag, names);
    const char* path[] = {kTextGeneral.getText(), nullptr};
    preferences->addValue(preference, path);
    return true;
}

FInitializer languagePreference(addLanguagePreference, "UTranslator", nullptr);

FUnknown* provideTranslator()
{
    return UTranslator::instance();
}

void offerTranslator()
{
    FHostClasses::addClass(ITranslator::iid, provideTranslator);
}

void offerTranslatorByOlderIdentifier()
{
    FHostClasses::addClass(ITranslator::iid2, provideTranslator);
}

// Static initialisation only queues the two functions; the classes are added when the startup
// functions run.
const bool translatorOffered = [] {
    addStartupFunction(offerTranslator);
    addStartupFunction(offerTranslatorByOlderIdentifier);
    return true;
}();

bool sameFirstTwoBytes(const char* a, const char* b)
{
    return a && b && std::strncmp(a, b, 2) == 0;
}

bool sameText(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

}  // namespace

bool UTranslator::Key::operator==(const Key& other) const
{
    // Comparing pointers first settles identical texts and two nulls without reading them.
    return text == other.text || (text && other.text && std::strcmp(text, other.text) == 0);
}

UTranslator::UTranslator() : dictionary(std::make_unique<Dictionary>(kBucketCount))
{
    // Must be set before the first entry is added, as the hash decides the bucket in which an
    // entry is later sought.
    dictionary->setHashFunction(hashAssociation);
}

UTranslator::~UTranslator() = default;

UTranslator* UTranslator::instance()
{
    // Lives to the end of the program: records keep pointers into its pool.
    static UTranslator* translator = new UTranslator;
    return translator;
}

int32 UTranslator::hashKey(const char* text, int32 bucketCount)
{
    if (!text || !text[0] || bucketCount <= 0)
        return 0;
    const auto buckets = uint32(bucketCount);
    // Bytes count as signed values widened to 32 bits, in unsigned arithmetic.
    uint32 h = uint32(int32(static_cast<signed char>(text[0]))) % buckets;
    // Reducing at every step keeps h below the bucket count. For "AB" and 100 buckets: 65, then 65
    // * 63 + 66 = 4161, giving 61.
    for (int32 i = 1; i < kHashedBytes && text[i]; ++i)
        h = (h * 63u + uint32(int32(static_cast<signed char>(text[i])))) % buckets;
    return int32(h);
}

int32 UTranslator::hashAssociation(const CmTAssociation<Key, const char*>& association, int32 bucketCount)
{
    return hashKey(association.key.text, bucketCount);
}

char* UTranslator::storeText(const char* text)
{
    // Null is stored as an empty text, so a language added without a name still has a readable
    // one.
    if (!text)
        text = "";
    std::lock_guard<std::recursive_mutex> hold(lock);
    const auto length = int32(std::strlen(text)) + 1;
    // A text that does not fit starts a new block and the old remainder is left unused: with 40950
    // bytes used, 20 more do not fit into 40960. A text larger than a block gets one of its own
    // size. Earlier blocks stay put, so pointers into them remain valid.
    if (poolBlocks.empty() || poolUsed + length > poolLastSize) {
        const int32 size = std::max(kPoolBlockSize, length);
        poolBlocks.push_back(std::make_unique<char[]>(size_t(size)));
        poolLastSize = size;
        poolUsed = 0;
    }
    char* stored = poolBlocks.back().get() + poolUsed;
    std::memcpy(stored, text, size_t(length));
    poolUsed += length;
    return stored;
}

const char* UTranslator::currentCode() const
{
    // Until a code is set, the detected language counts. Callers hold the lock.
    return languageCode ? languageCode : ULanguageInfo::getLanguageCode(ULanguageInfo::detectLanguage());
}

const char* UTranslator::getLanguageCode() const
{
    std::lock_guard<std::recursive_mutex> hold(lock);
    return currentCode();
}

// Without a translation the result is the caller's own pointer, so that text must live as long as
// the result is used.
const char* UTranslator::lookup(const char* text) const
{
    if (!text)
        return nullptr;
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (dictionary) {
        if (const char* translation = dictionary->lookup(Key{text}))
            return translation;
    }
    for (const Pair& pair : overrides)
        if (std::strcmp(pair.first, text) == 0)
            return pair.second;
    return text;
}

const char* UTranslator::findOriginal(const char* text) const
{
    if (!text)
        return nullptr;
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (dictionary) {
        // Bucket by bucket, each bucket in the order of addition.
        CmTHashTableIterator<CmTAssociation<Key, const char*>> walk(dictionary.get());
        while (!walk.isDone()) {
            // Several keys may share one translation; the first one met is returned.
            const auto& association = walk.next();
            if (std::strcmp(association.value, text) == 0)
                return association.key.text;
        }
        return nullptr;
    }
    for (const Pair& pair : overrides)
        if (std::strcmp(pair.second, text) == 0)
            return pair.first;
    return nullptr;
}

int32 UTranslator::countLanguages() const
{
    std::lock_guard<std::recursive_mutex> hold(lock);
    return int32(languages.size());
}

const char* UTranslator::getLanguageCodeAt(int32 index) const
{
    std::lock_guard<std::recursive_mutex> hold(lock);
    return index >= 0 && index < int32(languages.size()) ? languages[size_t(index)].first : nullptr;
}

const char* UTranslator::getLanguageNameAt(int32 index) const
{
    std::lock_guard<std::recursive_mutex> hold(lock);
    return index >= 0 && index < int32(languages.size()) ? languages[size_t(index)].second : nullptr;
}

int32 UTranslator::getLanguageIndex() const
{
    std::lock_guard<std::recursive_mutex> hold(lock);
    const char* code = currentCode();
    for (size_t i = 0; i < languages.size(); ++i)
        if (sameText(languages[i].first, code))
            return int32(i);
    // An unlisted code gives 0, which cannot be told from the first language.
    return 0;
}

bool UTranslator::hasTranslations() const
{
    std::lock_guard<std::recursive_mutex> hold(lock);
    return dictionary && !dictionary->isEmpty();
}

void UTranslator::addLanguage(const char* code, const char* name)
{
    if (!code)
        return;
    std::lock_guard<std::recursive_mutex> hold(lock);
    // Languages are told apart by their first two bytes: after "en", a code such as "en-GB" is
    // ignored and the first entry stays.
    for (const Pair& pair : languages)
        if (sameFirstTwoBytes(pair.first, code))
            return;
    const char* storedCode = storeText(code);
    languages.push_back({storedCode, storeText(name)});
}

bool UTranslator::addTranslation(const char* key, const char* language, const char* text)
{
    if (!key || !language || !text)
        return false;
    std::lock_guard<std::recursive_mutex> hold(lock);
    // Unlike the language list, this compares the whole code. The current language must be settled
    // before translations are added, since texts for others are not kept, apart from English
    // wordings.
    if (std::strcmp(language, currentCode()) == 0) {
        // The first translation of a key wins, and nothing is added once applyLanguage() has
        // dropped the dictionary.
        if (!dictionary || dictionary->containsKey(Key{key}))
            return false;
        const char* storedKey = storeText(key);
        // "=" alone: the English source is the translation.
        const char* storedText = std::strcmp(text, "=") == 0 ? storedKey : storeText(text);
        return dictionary->add({Key{storedKey}, storedText});
    }
    // Reached only when the current language is not English. The English wording serves keys
    // without a translation; one equal to its key is not stored because lookup() returns the key
    // anyway.
    if (std::strcmp(language, ULanguageInfo::getLanguageCode(ULanguageInfo::english)) == 0 &&
        std::strcmp(text, key) != 0) {
        const char* storedKey = storeText(key);
        overrides.push_back({storedKey, storeText(text)});
        return true;
    }
    return false;
}

// Run this after the languages are registered: with an empty list no language is offered, so the
// dictionary is dropped and English is chosen.
void UTranslator::applyLanguage()
{
    {
        std::lock_guard<std::recursive_mutex> hold(lock);
        const char* code = currentCode();
        const bool offered = std::any_of(languages.begin(), languages.end(),
                                         [code](const Pair& pair) { return sameFirstTwoBytes(pair.first, code); });
        // Without the dictionary, lookup() falls back to the English wordings and then to the text
        // itself.
        if (!offered) {
            dictionary.reset();
            languageCode = ULanguageInfo::getLanguageCode(ULanguageInfo::english);
        }
        // The code is read again because the fallback above may have changed it.
        ULanguageInfo::setLanguage(ULanguageInfo::findLanguageCode(currentCode()));
    }
    // The lock is released by now, so the wizard is not called while it is held.
    UIWizard* wizard = UIWizard::getGlobal();
    if (wizard && isDoubleByteLanguage(ULanguageInfo::getLanguage()))
        wizard->addCondition("Language:Asia");
}

void UTranslator::selectLanguage(int32 index)
{
    const char* code = getLanguageCodeAt(index);
    // An invalid index or the language already in use changes nothing and shows no message.
    if (countLanguages() == 0 || !code || sameText(code, getLanguageCode()))
        return;
    writeLanguageChoice(code);
    UAlert::show(kTextRestartForLanguage.getText());
}

// ---- the component face ----------------------------------------------------------------------

int32 UTranslator::queryInterface(const uint8* iidBytes, void** obj)
{
    if (!obj)
        return -1;
    if (FUnknown::iid.equals(iidBytes) || ITranslator::iid.equals(iidBytes) || ITranslator::iid2.equals(iidBytes)) {
        *obj = static_cast<ITranslator*>(this);
        return 0;
    }
    *obj = nullptr;
    return -1;
}

int32 UTranslator::loadTranslationText(const char* data, int32 length, int32* out)
{
    // The output is 0 whether loading succeeds or not; success shows only in the return value, 0
    // for loaded and 1 for failed.
    if (out)
        *out = 0;
    return loadTranslationBuffer(data, length, false) ? 0 : 1;
}

int32 UTranslator::reserved(void*)
{
    return 3;
}

int32 UTranslator::getLanguage(char* buffer)
{
    if (buffer) {
        const char* code = getLanguageCode();
        // Copies at most two bytes and a terminator, so the buffer needs room for three: "en-US"
        // arrives as "en".
        const size_t length = std::min<size_t>(std::strlen(code), 2);
        std::memcpy(buffer, code, length);
        buffer[length] = 0;
    }
    return 0;
}

int32 UTranslator::translateInto(const char* text, char* buffer, int32 size)
{
    if (!text || !buffer || size <= 0)
        return 2;
    const char* translation = lookup(text);
    // Copies no more than the buffer holds and fills the rest with zeros. The last byte is forced
    // to zero, so "Save" in a buffer of 4 becomes "Sav".
    const size_t copied = ::strnlen(translation, size_t(size));
    std::memcpy(buffer, translation, copied);
    std::memset(buffer + copied, 0, size_t(size) - copied);
    buffer[size - 1] = 0;
    return 0;
}
