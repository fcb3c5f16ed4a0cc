// The translator of one language: the language choice in "lang.cfg", the
// language table, the dictionary and the English replacements, the switch
// and the face offered to components. Each test has a translator of its own
// and a settings folder of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "archive/SettingsFolder.h"
#include "core/FHostClasses.h"
#include "frame/ITranslator.h"
#include "frame/UTranslator.h"
#include "gui/views/UAlert.h"
#include "gui/views/ULanguageInfo.h"
#include "skin/UIWizard.h"

namespace {

class UTranslatorLanguageTest : public SettingsFolderTest
{
protected:
    // A translator whose current language the file "lang.cfg" chose.
    void choose(const std::string& choice)
    {
        // Written first, then read by the translator. This sets the current language but does not
        // check it against the language table; applyLanguage() does that.
        writeFile("lang.cfg", choice);
        translator.loadLanguageChoice();
    }
    bool load(const std::string& text, bool collect = true)
    {
        // The length is passed along, so the parser depends on the size and not on a closing NUL.
        // With collect false, the languages in the text are not added to the table.
        return translator.loadTranslationBuffer(text.data(), int32(text.size()), collect);
    }

    // Separate from UTranslator::instance(), so tables start empty in each test. The language in
    // ULanguageInfo is static, however, which is why tests that call applyLanguage() set it back
    // to English.
    UTranslator translator;
};

TEST_F(UTranslatorLanguageTest, LanguageChoiceNeedsTwoBytes)
{
    const char* detected = ULanguageInfo::getLanguageCode(ULanguageInfo::detectLanguage());
    struct Case
    {
        std::string content;
        const char* code;  // null: the detected language
    };
    // Only the first two bytes count, so "french" becomes "fr". A single byte, a NUL as second
    // byte or an empty file give the detected language. The explicit length 2 is needed because a
    // plain literal would end at the NUL.
    const Case cases[] = {
        {"de", "de"}, {"french", "fr"}, {"d", nullptr}, {std::string("d\0", 2), nullptr}, {"", nullptr},
    };
    // The same translator is used for all cases, so a choice that cannot be used must bring back
    // the detected language and not keep the "fr" loaded before it.
    for (const Case& c : cases) {
        choose(c.content);
        EXPECT_STREQ(c.code ? c.code : detected, translator.getLanguageCode()) << c.content;
    }
    // No file at all gives the same result as an unusable one.
    std::filesystem::remove(settingsFile("lang.cfg"));
    translator.loadLanguageChoice();
    EXPECT_STREQ(detected, translator.getLanguageCode());
}

TEST_F(UTranslatorLanguageTest, CurrentLanguageFillsTheDictionaryAndEnglishReplacesTheBuiltIn)
{
    choose("de");
    // With "de" current, the <de> texts fill the dictionary and the <us> texts the replacements;
    // <fr> is passed over. "de" is also in the language table, so applyLanguage() keeps it.
    ASSERT_TRUE(load("<LanguageTable><language key=\"de\">Deutsch</language></LanguageTable>"
                     "<StringTable>"
                     "<String Key=\"Open\"><de>Oeffnen</de><fr>Ouvrir</fr><us>Open...</us></String>"
                     "<String Key=\"Close\"><fr>Fermer</fr><us>Close Window</us></String>"
                     "<String Key=\"Same\"><us>Same</us></String>"
                     "<String Key=\"Keep\"><us>Kept</us><de>=</de></String>"
                     "</StringTable>"));
    translator.applyLanguage();
    EXPECT_TRUE(translator.hasTranslations());
    EXPECT_STREQ("Oeffnen", translator.lookup("Open"));
    EXPECT_STREQ("Close Window", translator.lookup("Close"));  // no "de": the replacement
    const char* same = "Same";
    // Both sides are pointers, so this compares addresses: when nothing is found, lookup() returns
    // the very pointer it was given.
    EXPECT_EQ(same, translator.lookup(same));  // equal to its key: not a replacement
    EXPECT_STREQ("Keep", translator.lookup("Keep"));  // "=" wins over the replacement
    EXPECT_FALSE(translator.addTranslation("Open", "de", "Auf"));  // the first one counts
    EXPECT_STREQ("Oeffnen", translator.lookup("Open"));
    // Refused because "fr" is neither the current language nor the English replacement.
    EXPECT_FALSE(translator.addTranslation("Cut", "fr", "Couper"));
    // Only a lone "=" means that the key itself is shown. A longer text that starts with it is an
    // ordinary translation.
    EXPECT_TRUE(translator.addTranslation("Eq", "de", "=x"));
    EXPECT_STREQ("=x", translator.lookup("Eq"));

    // The replacement is not found back while there is a dictionary.
    EXPECT_STREQ("Open", translator.findOriginal("Oeffnen"));
    EXPECT_EQ(nullptr, translator.findOriginal("Close Window"));
    EXPECT_EQ(ULanguageInfo::german, ULanguageInfo::getLanguage());
    ULanguageInfo::setLanguage(ULanguageInfo::english);
}

TEST_F(UTranslatorLanguageTest, LanguageMissingFromTheTableFallsBackToEnglish)
{
    choose("fr");
    ASSERT_TRUE(load("<LanguageTable><language key=\"de\">Deutsch</language></LanguageTable>"
                     "<StringTable><String Key=\"Open\"><fr>Ouvrir</fr><us>Open...</us></String></StringTable>"));
    // Before applyLanguage() the chosen language counts even though the table does not list it.
    EXPECT_STREQ("Ouvrir", translator.lookup("Open"));
    // The table lists only "de", so "fr" is given up for "us" and its dictionary goes with it.
    // From here on "Open" gets its text from the replacements.
    translator.applyLanguage();
    EXPECT_STREQ("us", translator.getLanguageCode());
    EXPECT_FALSE(translator.hasTranslations());
    EXPECT_STREQ("Open...", translator.lookup("Open"));
    EXPECT_STREQ("Open", translator.findOriginal("Open..."));  // from the replacements now
    EXPECT_EQ(ULanguageInfo::english, ULanguageInfo::getLanguage());
}

TEST_F(UTranslatorLanguageTest, TableKeepsTheFirstNameOfACode)
{
    choose("de");
    // "de_AT" agrees with "de" in its first two bytes and so counts as the same code. The table
    // keeps two entries and the name "Deutsch".
    ASSERT_TRUE(load("<LanguageTable><language key=\"de\">Deutsch</language>"
                     "<language key=\"fr\">Francais</language></LanguageTable>"
                     "<LanguageTable><language key=\"de_AT\">Oesterreichisch</language></LanguageTable>"));
    ASSERT_EQ(2, translator.countLanguages());
    EXPECT_STREQ("de", translator.getLanguageCodeAt(0));
    EXPECT_STREQ("Deutsch", translator.getLanguageNameAt(0));
    EXPECT_STREQ("Francais", translator.getLanguageNameAt(1));
    // With two entries, index 2 is the first one past the end and gives null.
    EXPECT_EQ(nullptr, translator.getLanguageNameAt(2));
    EXPECT_EQ(0, translator.getLanguageIndex());
    ASSERT_TRUE(load("<LanguageTable><language key=\"it\">Italiano</language></LanguageTable>", false));
    EXPECT_EQ(2, translator.countLanguages());  // without collecting nothing is added
}

TEST_F(UTranslatorLanguageTest, CodesMatchOnTwoBytesInTheTableButWholeWhenShown)
{
    choose("de");
    translator.addLanguage("fr", "Francais");
    translator.addLanguage("de_CH", "Schweizerdeutsch");
    translator.applyLanguage();  // "de" is offered through "de_CH"
    EXPECT_STREQ("de", translator.getLanguageCode());
    // The index is searched by the whole code, and "de" is not "de_CH". The 0 is therefore a
    // default, although entry 0 is "fr"; it does not prove a match.
    EXPECT_EQ(0, translator.getLanguageIndex());  // no entry is exactly "de"
    ULanguageInfo::setLanguage(ULanguageInfo::english);
}

TEST_F(UTranslatorLanguageTest, SwitchWritesTheChoiceForTheNextStart)
{
    choose("de");
    translator.addLanguage("de", "Deutsch");
    translator.addLanguage("fr", "Francais");
    // The counter runs on through the whole program, so the test compares with this starting value
    // and not with fixed numbers.
    const int32 alerts = UAlert::countAlerts();

    translator.selectLanguage(0);  // the current one: nothing
    EXPECT_EQ("de", readFile("lang.cfg"));
    EXPECT_EQ(alerts, UAlert::countAlerts());

    translator.selectLanguage(1);
    EXPECT_EQ("fr", readFile("lang.cfg"));
    // The new choice must not leave behind a helper file whose name contains ".lang.cfg".
    for (const auto& entry : std::filesystem::directory_iterator(settings))  // no temporary file left
        EXPECT_EQ(entry.path().filename().string().find(".lang.cfg"), std::string::npos) << entry.path();
    EXPECT_EQ(alerts + 1, UAlert::countAlerts());
    EXPECT_STREQ("You must restart the application for the language switch to take effect.",
                 UAlert::getLastMessage());
    EXPECT_STREQ("de", translator.getLanguageCode());  // the running program keeps its language

    // The table has two entries; an index past the end shows no alert.
    translator.selectLanguage(5);  // no such entry
    EXPECT_EQ(alerts + 1, UAlert::countAlerts());
}

TEST_F(UTranslatorLanguageTest, SwitchAlertsEvenWhenTheChoiceCannotBeWritten)
{
    choose("de");
    translator.addLanguage("fr", "Francais");
    // The choice's file is a link into a folder that takes no new file, even
    // from root: the new choice cannot be written there.
    std::filesystem::remove(settingsFile("lang.cfg"));
    std::filesystem::create_symlink("/proc/version", settingsFile("lang.cfg"));
    const int32 alerts = UAlert::countAlerts();
    // Entry 0 is "fr" while "de" is current, so this is a real switch and not the case where
    // nothing happens.
    translator.selectLanguage(0);
    EXPECT_EQ(alerts + 1, UAlert::countAlerts());
    EXPECT_TRUE(std::filesystem::is_symlink(settingsFile("lang.cfg")));  // nothing replaced it
    EXPECT_STREQ("de", translator.getLanguageCode());
}

TEST_F(UTranslatorLanguageTest, AsianLanguagesAddTheSkinCondition)
{
    // A new wizard becomes the global one. It has to exist before applyLanguage(), which sets the
    // condition on it.
    auto* wizard = new UIWizard;
    ASSERT_EQ(wizard, UIWizard::getGlobal());
    choose("jp");
    translator.addLanguage("jp", "Japanese");
    translator.applyLanguage();
    EXPECT_TRUE(wizard->hasCondition("Language:Asia"));
    // Sets the shared language back before the wizard is released.
    ULanguageInfo::setLanguage(ULanguageInfo::english);
    wizard->release();
}

TEST_F(UTranslatorLanguageTest, HashTakesSignedBytesAndAtMostThirty)
{
    EXPECT_EQ(0, UTranslator::hashKey(nullptr, 2048));
    EXPECT_EQ(0, UTranslator::hashKey("", 2048));
    EXPECT_EQ(65, UTranslator::hashKey("A", 2048));
    // Each step multiplies by 63 and adds the next byte: 65 * 63 + 66 = 4161, and 4161 % 2048 =
    // 65. "AB" therefore shares its bucket with "A".
    EXPECT_EQ((65 * 63 + 66) % 2048, UTranslator::hashKey("AB", 2048));
    // The byte counts as -1, and 0xFFFFFFFF % 2048 is 2047. Taken as unsigned it would be 255.
    EXPECT_EQ(2047, UTranslator::hashKey("\xFF", 2048));  // -1 widened: 0xFFFFFFFF
    const std::string thirty(30, 'k');
    // The keys differ only after byte 30, so their hashes are equal.
    EXPECT_EQ(UTranslator::hashKey((thirty + "one").c_str(), 2048), UTranslator::hashKey((thirty + "two").c_str(), 2048));
    // 29 letters and one digit make exactly 30 bytes, so the last byte still counts and the hashes
    // differ.
    EXPECT_NE(UTranslator::hashKey((thirty.substr(1) + "1").c_str(), 2048),
              UTranslator::hashKey((thirty.substr(1) + "2").c_str(), 2048));
}

TEST_F(UTranslatorLanguageTest, FindOriginalWalksTheBucketsInOrder)
{
    choose("de");
    // "B" hashes to bucket 66, "A" to 65: "A" is found first although added later.
    ASSERT_EQ(66, UTranslator::hashKey("B", 2048));
    // Two keys with the same translation make the way back ambiguous; the bucket order decides
    // which key is returned.
    ASSERT_TRUE(translator.addTranslation("B", "de", "gleich"));
    ASSERT_TRUE(translator.addTranslation("A", "de", "gleich"));
    EXPECT_STREQ("A", translator.findOriginal("gleich"));
}

TEST_F(UTranslatorLanguageTest, ComponentFaceAnswersBothIdentifiers)
{
    const bool started = [] {
        // Run before FHostClasses is asked for the translator's two identifiers.
        runStartupFunctions();
        return true;
    }();
    ASSERT_TRUE(started);
    UTranslator* global = UTranslator::instance();
    for (const FUID* id : {&ITranslator::iid, &ITranslator::iid2}) {
        FUnknown* offered = FHostClasses::findClass(id->bytes());
        // The offered pointer is compared as the FUnknown inside the ITranslator face. The two
        // casts pick that base, so that the addresses can be equal.
        EXPECT_EQ(static_cast<FUnknown*>(static_cast<ITranslator*>(global)), offered);
    }
    void* face = nullptr;
    EXPECT_EQ(0, translator.queryInterface(ITranslator::iid2.bytes(), &face));
    EXPECT_EQ(static_cast<ITranslator*>(&translator), face);
    // The pointer still holds the face from the call before, so the null that follows shows that a
    // failed query clears it.
    EXPECT_EQ(-1, translator.queryInterface(FUID(1, 2, 3, 4).bytes(), &face));
    EXPECT_EQ(nullptr, face);
    EXPECT_EQ(1, translator.addRef());
    EXPECT_EQ(3, translator.reserved(nullptr));

    choose("de");
    // Two letters and a NUL fill it exactly. The x in the last byte makes sure the NUL is really
    // written.
    char code[3] = {'x', 'x', 'x'};
    EXPECT_EQ(0, translator.getLanguage(code));
    EXPECT_STREQ("de", code);
    EXPECT_EQ(0, translator.getLanguage(nullptr));

    translator.addTranslation("Open", "de", "Oeffnen");
    // "Oeffnen" has seven letters, so five of them and the closing NUL fit.
    char buffer[6];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(0, translator.translateInto("Open", buffer, sizeof buffer));
    EXPECT_STREQ("Oeffn", buffer);  // cut, ended by a NUL in the last byte
    // "Hi" has no translation, so the key itself is copied.
    EXPECT_EQ(0, translator.translateInto("Hi", buffer, sizeof buffer));
    EXPECT_EQ(0, std::memcmp("Hi\0\0\0\0", buffer, 6));  // the rest filled with NULs
    // Without room for even the NUL, or without a text, the call answers 2.
    EXPECT_EQ(2, translator.translateInto("Open", buffer, 0));
    EXPECT_EQ(2, translator.translateInto(nullptr, buffer, 6));
    EXPECT_EQ(nullptr, translator.translate(nullptr));

    // Starts at 7 so that the 0 found afterwards must have been written by the call.
    int32 out = 7;
    const std::string text = "<StringTable><String Key=\"Save\"><de>Sichern</de></String></StringTable>";
    EXPECT_EQ(0, translator.loadTranslationText(text.data(), int32(text.size()), &out));
    EXPECT_EQ(0, out);
    EXPECT_STREQ("Sichern", translator.translate("Save"));
    // The 13 bytes are the opening tag alone. Text that ends inside an element gives 1, and a null
    // result pointer is accepted.
    EXPECT_EQ(1, translator.loadTranslationText("<StringTable>", 13, nullptr));
}

TEST_F(UTranslatorLanguageTest, ResourcesLoadOncePerUniqueName)
{
    choose("de");
    const std::filesystem::path bundle = folder.path() / "Component.bundle";
    std::filesystem::create_directories(bundle / "Contents" / "Resources");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is loaded.
    std::ofstream(bundle / "Contents" / "Resources" / "words.xml")
        << "<StringTable><String Key=\"Knob\"><de>Regler</de></String></StringTable>";
    const std::string path = bundle.string();
    EXPECT_EQ(0, translator.loadResource(path.c_str(), "words.xml", "component words"));
    EXPECT_STREQ("Regler", translator.lookup("Knob"));
    std::filesystem::remove(bundle / "Contents" / "Resources" / "words.xml");
    // The file is gone by now. A unique name already loaded answers 0 without reading, while a new
    // name has to read the file and fails with 1.
    EXPECT_EQ(0, translator.loadResource(path.c_str(), "words.xml", "component words"));  // known already
    EXPECT_EQ(1, translator.loadResource(path.c_str(), "words.xml", "other words"));
    // A name that climbs out of the resources folder fails with 1 as well.
    EXPECT_EQ(1, translator.loadResource(path.c_str(), "../escape.xml", nullptr));
}

TEST_F(UTranslatorLanguageTest, StartUpLoadReadsTheContentsFileThenApplies)
{
    choose("de");
    std::ofstream(folder.path() / "Contents" / "translation.xml")
        << "<LanguageTable><language key=\"de\">Deutsch</language></LanguageTable>"
           "<StringTable><String Key=\"Quit\"><de>Beenden</de></String></StringTable>";
    // Reads the file and applies the language in one call. "de" stays current because the file's
    // own language table lists it.
    translator.loadTranslations();
    EXPECT_STREQ("Beenden", translator.lookup("Quit"));
    EXPECT_STREQ("de", translator.getLanguageCode());
    EXPECT_EQ(1, translator.countLanguages());
    ULanguageInfo::setLanguage(ULanguageInfo::english);
}

TEST_F(UTranslatorLanguageTest, BrokenContentsFileFallsBackToTheBundleResource)
{
    choose("de");
    // The text breaks off inside a second <String>, after one complete entry.
    std::ofstream(folder.path() / "Contents" / "translation.xml")
        << "<LanguageTable><language key=\"de\">Deutsch</language></LanguageTable><StringTable>"
           "<String Key=\"Quit\"><de>Beenden</de></String><String>";
    std::filesystem::create_directories(folder.path() / "Contents" / "Resources");
    std::ofstream(folder.path() / "Contents" / "Resources" / "translation.xml")
        << "<StringTable><String Key=\"Open\"><de>Oeffnen</de></String></StringTable>";
    // The Contents file is read first. Its failure leads to the copy in Resources, and the entries
    // of both end up in the same dictionary.
    translator.loadTranslations();
    EXPECT_STREQ("Beenden", translator.lookup("Quit"));  // what the failed file added stays
    EXPECT_STREQ("Oeffnen", translator.lookup("Open"));
    ULanguageInfo::setLanguage(ULanguageInfo::english);
}

TEST_F(UTranslatorLanguageTest, SkinThreadMayAddWhileTheInterfaceLooksUp)
{
    // A skin loads on its own thread while the user-interface thread
    // translates: the tables grow under the translator's lock.
    choose("de");
    // Each round adds to all three tables: "us" texts to the replacements, "de" texts to the
    // dictionary, and the codes to the language table.
    std::thread skinLoader([this] {
        for (int i = 0; i < 4000; ++i) {
            const std::string key = "Key " + std::to_string(i);
            translator.addTranslation(key.c_str(), "us", ("English " + key).c_str());
            translator.addTranslation(key.c_str(), "de", ("Deutsch " + key).c_str());
            translator.addLanguage(("l" + std::to_string(i)).c_str(), "Language");
        }
    });
    int found = 0;
    for (int i = 0; i < 4000; ++i) {
        // Keeps to the first 500 keys, so the lookups come back again and again to keys being
        // added or just added.
        const std::string key = "Key " + std::to_string(i % 500);
        // A changed pointer means a hit, since lookup() returns its argument when it finds
        // nothing. How many hits there are depends on how the threads run, so no fixed number can
        // be expected.
        found += translator.lookup(key.c_str()) != key.c_str() ? 1 : 0;
        translator.findOriginal("Deutsch Key 1");
        translator.countLanguages();
    }
    // After the join all 4000 keys are in, so the last one must be found. It also has to come
    // before the test ends, because the thread uses the fixture's translator.
    skinLoader.join();
    EXPECT_STREQ("Deutsch Key 3999", translator.lookup("Key 3999"));
    EXPECT_GE(found, 0);
}

}  // namespace
