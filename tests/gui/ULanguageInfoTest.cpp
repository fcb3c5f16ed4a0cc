/*
 * Checks how a language number is found and how that number then decides the reading of text
 * bytes. The first tests set environment variables, point the detection at a bundle folder and
 * compare the resulting table index, where 0 is English and also the answer when nothing fits. The
 * later ones pass such an index to the double-byte functions, which count and address characters
 * instead of bytes. The environment, the cached detection and the language override are shared by
 * the whole process, so a test that changes them has to leave them fit for the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/FString.h"
#include "gui/views/ULanguageInfo.h"
#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"

namespace {

// The fixture bundle lies beside the tests: tests/data/language-bundle, with
// the localizations French, German, Japanese and de.
std::string fixtureContents()
{
    // The data folder is wrapped in a std::string because two plain literals or pointers cannot be
    // joined with +.
    return std::string(TW_TEST_DATA_DIR) + "/language-bundle/Contents";
}

// Only the variables given are set; the other language variables are
// cleared, so the machine's own settings never leak in.
struct LanguageEnvironment
{
    // The member order matters, as the cases fill it by position: {"de"} sets LANGUAGE alone, and
    // a value for LANG needs three nullptr before it.
    const char* language = nullptr;
    const char* lcAll = nullptr;
    const char* lcMessages = nullptr;
    const char* lang = nullptr;
};

// Sets all four variables each time, passing null for those to be cleared, so no value from an
// earlier call on the same scope survives.
void apply(EnvironmentScope& scope, const LanguageEnvironment& environment)
{
    scope.set("LANGUAGE", environment.language);
    scope.set("LC_ALL", environment.lcAll);
    scope.set("LC_MESSAGES", environment.lcMessages);
    scope.set("LANG", environment.lang);
}

}  // namespace

TEST(ULanguageInfoTest, TableCodesAndNames)
{
    EXPECT_STREQ(ULanguageInfo::getLanguageCode(0), "us");
    EXPECT_STREQ(ULanguageInfo::getLanguageName(0), "English");
    EXPECT_STREQ(ULanguageInfo::getLanguageCode(3), "jp");
    EXPECT_STREQ(ULanguageInfo::getLanguageCode(49), "bp");
    EXPECT_STREQ(ULanguageInfo::getLanguageName(49), "Brazilian Portuguese");
    // 50 and -1 lie just outside the table. The getters answer with an empty string, not null, so
    // callers may use the result unchecked.
    EXPECT_STREQ(ULanguageInfo::getLanguageCode(50), "");
    EXPECT_STREQ(ULanguageInfo::getLanguageName(-1), "");
    EXPECT_EQ(ULanguageInfo::findLanguageCode("ko"), 17);
    // A failed search gives 0, the same number as English, so a caller cannot tell a miss from a
    // find of "us".
    EXPECT_EQ(ULanguageInfo::findLanguageCode("KO"), 0);  // case-sensitive
    EXPECT_EQ(ULanguageInfo::findLanguageCode("xx"), 0);
    EXPECT_EQ(ULanguageInfo::findLanguageCode(nullptr), 0);
    EXPECT_EQ(ULanguageInfo::findLanguageName("Faeroese"), 46);
    EXPECT_EQ(ULanguageInfo::findLanguageName("german"), 0);
    // The round trip also proves that codes and names are unique: with a duplicate, one of the two
    // rows would come back with the other's index.
    for (int32 i = 0; i < ULanguageInfo::kLanguageCount; ++i) {
        EXPECT_EQ(ULanguageInfo::findLanguageCode(ULanguageInfo::getLanguageCode(i)), i);
        EXPECT_EQ(ULanguageInfo::findLanguageName(ULanguageInfo::getLanguageName(i)), i);
    }
}

TEST(ULanguageInfoTest, DetectionAgainstTheFixtureBundle)
{
    struct Case
    {
        LanguageEnvironment environment;
        int32 expected;
    };
    // Expected numbers are 0 English, 1 German, 2 French and 3 Japanese. LANGUAGE is a
    // colon-separated list and goes before the locale variables; of those LC_ALL comes first, then
    // LC_MESSAGES, then LANG. In the row with an empty LANGUAGE, LC_MESSAGES "fr" therefore beats
    // LANG "de" and gives 2.
    const Case cases[] = {
        {{"de"}, 1},                     // "de" fits first but names no language; "German" follows
        {{"de_AT.UTF-8"}, 1},            // the language part fits
        {{"fr:de"}, 2},                  // the first preferred one wins
        {{"de:fr"}, 1},
        {{"it:fr"}, 2},                  // no Italian localization
        {{"it"}, 0},                     // nothing fits: English
        {{"ja"}, 3},                     // Japanese text encoding
        {{"ja_JP:de"}, 3},
        {{"en:ja"}, 3},                  // no English localization; Japanese, second, is one
        {{nullptr, nullptr, nullptr, "fr_FR.UTF-8"}, 2},
        {{nullptr, "de_DE.UTF-8", "fr", "fr"}, 1},  // LC_ALL before the others
        {{"", nullptr, "fr", "de"}, 2},  // an empty LANGUAGE is no list
        {{nullptr, nullptr, nullptr, "C"}, 0},
        {{nullptr, nullptr, nullptr, nullptr}, 0},
    };
    // Kept in a local so that the pointer from c_str() stays valid through the loop.
    const std::string contents = fixtureContents();
    for (const Case& c : cases) {
        EnvironmentScope scope;
        apply(scope, c.environment);
        EXPECT_EQ(ULanguageInfo::detectLanguageFor(contents.c_str()), c.expected)
            << (c.environment.language ? c.environment.language : "(no LANGUAGE)") << " / "
            << (c.environment.lang ? c.environment.lang : "(no LANG)");
    }
}

TEST(ULanguageInfoTest, CodeNamedLocalizationsMatchNoLanguage)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    // An empty folder is enough, since the detection goes by the folder's name. "de" fits the
    // wanted language but is not a language name in the table, so the result stays 0.
    std::filesystem::create_directories(folder.path() / "Contents/Resources/de.lproj");
    EnvironmentScope scope;
    apply(scope, {"de"});
    EXPECT_EQ(ULanguageInfo::detectLanguageFor((folder.path() / "Contents").c_str()), 0);
    std::filesystem::create_directories(folder.path() / "Contents/Resources/german.lproj");
    // findLanguageName("german") finds nothing, as that search minds the case, but the detection
    // must accept the folder all the same.
    EXPECT_EQ(ULanguageInfo::detectLanguageFor((folder.path() / "Contents").c_str()), 1);  // case ignored
}

TEST(ULanguageInfoTest, NoBundleMeansEnglishUnlessJapanese)
{
    EnvironmentScope scope;
    apply(scope, {"de"});
    EXPECT_EQ(ULanguageInfo::detectLanguageFor(nullptr), 0);
    EXPECT_EQ(ULanguageInfo::detectLanguageFor("/nonexistent/Contents"), 0);
    // Japanese needs no localization folder, so it is found without a bundle, where "de" gave 0.
    // The other three variables stay cleared from apply.
    scope.set("LANGUAGE", "ja");
    EXPECT_EQ(ULanguageInfo::detectLanguageFor(nullptr), 3);
}

TEST(ULanguageInfoTest, DetectionIsCachedAndTheOverrideWins)
{
    // Asked first, so that the cache is filled before the environment changes.
    const int32 detected = ULanguageInfo::detectLanguage();
    {
        EnvironmentScope scope;
        // Picks a language that differs from the cached one: French if German was detected, else
        // German. The fixture bundle has both, so a second detection would give another number and
        // be noticed.
        apply(scope, {detected == 1 ? "fr" : "de"});
        scope.set("TONEWRIGHT_CONTENTS_DIR", fixtureContents());
        EXPECT_EQ(ULanguageInfo::detectLanguage(), detected);
    }
    ULanguageInfo::setLanguage(17);
    EXPECT_EQ(ULanguageInfo::getLanguage(), 17);
    // Since 0 is a real choice, it cannot double as the mark for "no override".
    ULanguageInfo::setLanguage(0);
    EXPECT_EQ(ULanguageInfo::getLanguage(), 0);  // an override of 0 counts too
    // The override changes getLanguage but leaves the cached detection as it was.
    EXPECT_EQ(ULanguageInfo::detectLanguage(), detected);
    // Leaves an override equal to the detected language, so later tests in this process get the
    // same number from both calls.
    ULanguageInfo::setLanguage(detected);
}

TEST(ULanguageInfoTest, MeasurementSystem)
{
    struct Case
    {
        const char* lcAll;
        const char* lcMeasurement;
        const char* lang;
        int32 expected;
    };
    // The country part decides: US and MM give 0, DE and CH give 1, and a locale without one, such
    // as "C" or "de", gives -1. LC_ALL goes before LC_MEASUREMENT and that before LANG, so de_CH
    // beats en_US in the fourth case.
    const Case cases[] = {
        {"en_US.UTF-8", nullptr, nullptr, 0}, {nullptr, nullptr, "de_DE.UTF-8", 1},
        {nullptr, "en_US", "de_DE", 0},       {"de_CH", "en_US", nullptr, 1},
        {nullptr, nullptr, "C", -1},          {nullptr, nullptr, "de", -1},
        {nullptr, nullptr, nullptr, -1},      {nullptr, nullptr, "my_MM.UTF-8", 0},
    };
    for (const Case& c : cases) {
        EnvironmentScope scope;
        scope.set("LC_ALL", c.lcAll);
        scope.set("LC_MEASUREMENT", c.lcMeasurement);
        scope.set("LANG", c.lang);
        EXPECT_EQ(ULanguageInfo::getMeasurementSystem(), c.expected) << (c.lang ? c.lang : "");
    }
}

TEST(DoubleByteLanguageTest, LanguagesAndLeadBytes)
{
    // Runs one step past each end of the table, so numbers that are no language must answer false
    // as well.
    for (int32 language = -1; language <= 50; ++language)
        EXPECT_EQ(isDoubleByteLanguage(language), language == 3 || language == 9 || language == 17) << language;
    struct Case
    {
        uint8 byte;
        bool japanese, chinese, korean;
    };
    // The bytes sit at the edges of the lead-byte ranges. Japanese has a gap, with 0x9F a lead
    // byte, 0xA0 and 0xC0 not, and 0xE0 one again; Chinese runs through, and Korean stops before
    // 0xC0.
    const Case cases[] = {
        {0x80, false, false, false}, {0x81, true, true, true},    {0x9F, true, true, true},
        {0xA0, false, true, true},   {0xBF, false, true, true},   {0xC0, false, true, false},
        {0xE0, true, true, false},   {0xFC, true, true, false},   {0xFD, false, false, false},
        {0x5C, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isDoubleByteLeadByte(3, c.byte), c.japanese) << int(c.byte);
        EXPECT_EQ(isDoubleByteLeadByte(9, c.byte), c.chinese) << int(c.byte);
        EXPECT_EQ(isDoubleByteLeadByte(17, c.byte), c.korean) << int(c.byte);
        EXPECT_FALSE(isDoubleByteLeadByte(0, c.byte));
        EXPECT_FALSE(isDoubleByteLeadByte(1, c.byte));
    }
}

// Shift-JIS: 0x95 0x5C is one kanji whose second byte is the backslash.
TEST(DoubleByteTextTest, ShiftJisTrailBytesAreNeverSingleCharacters)
{
    // The literal is split because a hex escape takes in every hex digit that follows, so "\x5Cb"
    // would be one escape. The bytes are a, 0x95, 0x5C, b, backslash, c: six bytes, but five
    // characters in Japanese. Read as bytes, the first backslash is at 2; read as characters, at
    // 4.
    const char* text = "a\x95\x5C" "b\\c";
    EXPECT_EQ(doubleByteCharCount(3, text), 5);
    EXPECT_EQ(doubleByteCharCount(0, text), 6);
    EXPECT_EQ(doubleByteFindChar(3, text, '\\'), text + 4);
    EXPECT_EQ(doubleByteFindChar(0, text, '\\'), text + 2);
    EXPECT_EQ(doubleByteFindLastChar(3, text, '\\'), text + 4);
    EXPECT_EQ(doubleByteCountChar(3, text, '\\'), 1);
    EXPECT_EQ(doubleByteCountChar(0, text, '\\'), 2);
    EXPECT_EQ(doubleByteFindChar(3, "\x95\x5C", '\\'), nullptr);
    EXPECT_EQ(doubleByteFindLastChar(3, "", '\\'), nullptr);

    // An array, not a pointer to a literal, because the replacement writes in place.
    char editable[] = "a\x95\x5C" "b\\c";
    EXPECT_TRUE(doubleByteReplaceChar(3, editable, '\\', '/'));
    EXPECT_STREQ(editable, "a\x95\x5C" "b/c");
    // The backslash that is left is the kanji's second byte, so there is nothing more to replace.
    EXPECT_FALSE(doubleByteReplaceChar(3, editable, '\\', '/'));

    // Positions count characters: character 3 is the backslash at byte 4. A two-byte character
    // equals no single byte, not even its own lead byte.
    EXPECT_TRUE(doubleByteIsCharAt(3, text, 3, '\\'));
    EXPECT_FALSE(doubleByteIsCharAt(3, text, 1, '\x95'));
    EXPECT_FALSE(doubleByteIsCharAt(3, text, 9, 'c'));

    // Room for two bytes and the NUL. The ones show that the function writes the terminator
    // itself.
    char character[3] = {1, 1, 1};
    EXPECT_TRUE(doubleByteGetCharAt(3, text, 1, character));
    EXPECT_EQ(uint8(character[0]), 0x95);
    EXPECT_EQ(character[1], '\\');
    EXPECT_EQ(character[2], 0);
    EXPECT_TRUE(doubleByteGetCharAt(3, text, 4, character));
    EXPECT_EQ(character[0], 'c');
    EXPECT_EQ(character[1], 0);
    EXPECT_FALSE(doubleByteGetCharAt(3, text, 5, character));
    EXPECT_FALSE(doubleByteGetCharAt(3, text, -1, character));

    char settable[] = "a\x95\x5C" "b";
    // One byte cannot take the place of a two-byte character, so this is refused and the text
    // stays as it was. Position 3 below is the terminator, which must not be overwritten either.
    EXPECT_FALSE(doubleByteSetCharAt(3, settable, 1, 'x'));
    EXPECT_TRUE(doubleByteSetCharAt(3, settable, 2, 'x'));
    EXPECT_STREQ(settable, "a\x95\x5C" "x");
    EXPECT_FALSE(doubleByteSetCharAt(3, settable, 3, 'y'));
}

TEST(DoubleByteTextTest, SingleByteLanguagesBehaveLikeBytes)
{
    const char* text = "a/b/c";
    EXPECT_EQ(doubleByteFindLastChar(0, text, '/'), text + 3);
    EXPECT_EQ(doubleByteCharCount(1, text), 5);
    // In language 0 a byte is a character whatever its value; in Japanese the same text would
    // count 2.
    EXPECT_EQ(doubleByteCharCount(0, "\x95\x5C\x81"), 3);
}

TEST(DoubleByteTextTest, SubStrings)
{
    const char* text = "a\x95\x5C" "b\\c";
    struct Case
    {
        int32 first, count;
        bool result;
        const char* expected;
    };
    // first and count are in characters. A count of -1 means up to the end and one that is too
    // large is cut off, but a count of 0, another negative count or a start at or past the end
    // fails.
    const Case cases[] = {
        {1, 2, true, "\x95\x5C" "b"}, {0, -1, true, "a\x95\x5C" "b\\c"}, {3, 10, true, "\\c"},
        {4, 1, true, "c"},            {5, 1, false, ""},                 {1, 0, false, ""},
        {1, -2, false, ""},           {-1, 1, false, ""},
    };
    for (const Case& c : cases) {
        // The old content shows that a failed call empties the result instead of leaving it alone.
        FString result("stale");
        EXPECT_EQ(doubleByteSubString(3, text, c.first, c.count, result), c.result) << c.first << "," << c.count;
        EXPECT_STREQ(result.text(), c.expected) << c.first << "," << c.count;
    }
}

// A lead byte right before the NUL is one character and ends the text.
TEST(DoubleByteTextTest, BrokenDoubleByteTextStaysInside)
{
    const char* text = "ab\x95";
    EXPECT_EQ(doubleByteCharCount(3, text), 3);
    char character[3];
    EXPECT_TRUE(doubleByteGetCharAt(3, text, 2, character));
    EXPECT_EQ(uint8(character[0]), 0x95);
    EXPECT_EQ(character[1], 0);
    EXPECT_FALSE(doubleByteGetCharAt(3, text, 3, character));
    FString tail;
    EXPECT_TRUE(doubleByteSubString(3, text, 2, -1, tail));
    // length() counts bytes: the lone lead byte is copied without the NUL behind it.
    EXPECT_EQ(tail.length(), 1);

    // Korean: 0xC0 and above are single-byte characters
    EXPECT_EQ(doubleByteCharCount(17, "\xC0\x41\x81\x41"), 3);
    // Chinese pairs 0xC0 with 0x41 and 0x81 with 0x41, which makes two characters. Korean pairs
    // only the second two bytes, which makes three.
    EXPECT_EQ(doubleByteCharCount(9, "\xC0\x41\x81\x41"), 2);

    // Null text is treated as empty: no characters, nothing found, nothing changed.
    EXPECT_EQ(doubleByteCharCount(3, nullptr), 0);
    EXPECT_EQ(doubleByteFindChar(3, nullptr, 'a'), nullptr);
    EXPECT_EQ(doubleByteCountChar(3, nullptr, 'a'), 0);
    EXPECT_FALSE(doubleByteReplaceChar(3, nullptr, 'a', 'b'));
    EXPECT_FALSE(doubleByteIsCharAt(3, nullptr, 0, 'a'));
    FString none;
    EXPECT_FALSE(doubleByteSubString(3, nullptr, 0, -1, none));
}

TEST(DoubleByteTextTest, ImplicitFormsUseTheDetectedLanguage)
{
    const int32 detected = ULanguageInfo::detectLanguage();
    const char* text = "a\x95\x5C" "b\\c";
    // The detected language depends on the machine, so the explicit forms supply the expected
    // values here.
    EXPECT_EQ(doubleByteCharCount(text), doubleByteCharCount(detected, text));
    EXPECT_EQ(doubleByteFindChar(text, '\\'), doubleByteFindChar(detected, text, '\\'));
    EXPECT_EQ(doubleByteCountChar(text, '\\'), doubleByteCountChar(detected, text, '\\'));

    char mixed[] = "abc\x82\x61";
    EXPECT_TRUE(doubleByteToUpper(mixed));
    // 0x61 is a lower-case a by itself but the second byte of a character after 0x82. Raising it
    // to 0x41 in a double-byte language would turn that character into another one.
    EXPECT_STREQ(mixed, isDoubleByteLanguage(detected) ? "ABC\x82\x61" : "ABC\x82\x41");
    EXPECT_TRUE(doubleByteToLower(mixed));
    EXPECT_EQ(mixed[0], 'a');
    EXPECT_FALSE(doubleByteToUpper(nullptr));
    EXPECT_FALSE(doubleByteToLower(nullptr));
}
