// The translation-text reader: its format rules and errors as one table,
// what it hands the translator, the error report, and the limits that keep
// a hostile file from the stack.
#include "frame/DictionnaryParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "archive/SettingsFolder.h"
#include "frame/UTranslator.h"

namespace {

// Feeds short translation texts to the parser and checks what parse() answers, which message it
// leaves and what the translator finds afterwards. strings() wraps a body in the StringTable
// element. The format table and the Japanese test parse into a translator, whose language file
// must be written before it loads its choice; the nesting and token tests pass no translator and
// look at the result and message alone. The report tests call checkTranslationText(), which
// answers where reading stopped and writes a report into the caller's buffer.
std::string strings(const std::string& body)
{
    return "<StringTable>" + body + "</StringTable>";
}

// One text and what reading it must give. A failed parse can still leave the translations read
// before the stop, and it has no message when the text simply ends inside an element.
struct ParseCase
{
    const char* what;
    // Held with its length and not as a C string, because one case has a NUL in the middle.
    std::string text;
    bool parsed;
    const char* message;  // null: none
    // Keys and the translation each must have afterwards (null: none).
    std::vector<std::pair<const char*, const char*>> translations;
};

// Every test starts with German as the chosen language, so of the de and fr texts for Cancel the
// translator must offer Abbrechen.
class DictionnaryParserTest : public SettingsFolderTest
{
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        writeFile("lang.cfg", "de");
    }
};

TEST_F(DictionnaryParserTest, FormatRulesAndErrors)
{
    // StringTable takes no attributes at all, yet the message expected for this text is the one
    // about their number: the count is checked before the element is judged.
    const std::string nine = "<StringTable a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\" g=\"7\" h=\"8\" i=\"9\">";
    // Backslashes are doubled for C++: the parser sees a backslash and an n, and must hand over a
    // line feed. In the code page row the byte E4 arrives as 8A, the known escapes become one
    // character each, and the unknown one keeps its backslash. A markup character after a
    // backslash is plain text, while an XML entity is not resolved.
    const ParseCase cases[] = {
        {"translation", strings("<String Key=\"Cancel\"><de>Abbrechen</de><fr>Annuler</fr></String>"), true, nullptr,
         {{"Cancel", "Abbrechen"}}},
        {"string table first", strings("<String Key=\"Yes\"><de>Ja</de></String>") +
                                   "<LanguageTable><language key=\"de\">Deutsch</language></LanguageTable>",
         true, nullptr, {{"Yes", "Ja"}}},
        {"comments, instruction and whitespace",
         "<?xml version=\"1.0\"?>\n<!-- words -->\n" + strings("\n <String Key=\"No\">\n <de>Nein</de>\n</String>\n"),
         true, nullptr, {{"No", "Nein"}}},
        {"spaces around a translation stay", strings("<String Key=\"Pad\"><de> Rand </de></String>"), true, nullptr,
         {{"Pad", " Rand "}}},
        {"empty translation offers nothing", strings("<String Key=\"Empty\"><de></de><de/></String>"), true,
         nullptr, {{"Empty", nullptr}}},
        {"code page and escapes",
         strings("<String Key=\"Mix\"><de>\xE4\\n\\t\\\\\\\"\\x</de></String>"), true, nullptr,
         {{"Mix", "\x8A\n\t\\\"\\x"}}},
        {"escaped markup character", strings("<String Key=\"Less\"><de>a \\< b</de></String>"), true, nullptr,
         {{"Less", "a < b"}}},
        {"entity stays as written", strings("<String Key=\"And\"><de>A &amp; B</de></String>"), true, nullptr,
         {{"And", "A &amp; B"}}},
        {"attribute escapes", strings("<String Key=\"Say \\\"hi\\\"\\n\"><de>Hallo</de></String>"), true, nullptr,
         {{"Say \"hi\"\n", "Hallo"}}},
        {"a NUL ends the text", strings("<String Key=\"Nul\"><de>Null</de></String>") + std::string("\0<junk", 6),
         true, nullptr, {{"Nul", "Null"}}},
        {"lower-case k", strings("<String key=\"Open\"><de>Auf</de></String>"), false,
         "The string tag doesn't support this attribute name!", {{"Open", nullptr}}},
        {"text directly in String", strings("<String Key=\"Open\">Auf</String>"), false, "The language is not set!",
         {}},
        {"text directly in the table", strings("Auf"), false, "The key is not set!", {}},
        {"text at the top", "loose", false, "The context is not valid for raw text yet!", {}},
        {"nested translation", strings("<String Key=\"Open\"><de><fr>x</fr></de></String>"), false,
         "You haven't finished the previous translation!", {}},
        {"translation outside String", strings("<de>x</de>"), false, "You must set the string key first!", {}},
        {"attributes on a translation", strings("<String Key=\"Open\"><de a=\"1\">x</de></String>"), false,
         "Attribute/value pairs are not supported in that context!", {}},
        {"String in String", strings("<String Key=\"A\"><String Key=\"B\"/></String>"), false,
         "The string key is already set!", {}},
        {"String without its key", strings("<String/>"), false,
         "The string tag requires a single 'key' attribute with value!", {}},
        {"unknown top element", "<Words/>", false, "This tag is not supported in that context!", {}},
        {"top element with attributes", "<StringTable a=\"b\"/>", false,
         "This tag doesn't support attributes (or unknown tag)!", {}},
        {"language with two attributes", "<LanguageTable><language key=\"de\" x=\"y\">D</language></LanguageTable>",
         false, "The language tag requires a single key/value pair!", {}},
        {"language with another attribute", "<LanguageTable><language code=\"de\">D</language></LanguageTable>",
         false, "This tag doesnt support this attribute name!", {}},
        {"other element in the language table", "<LanguageTable><lang/></LanguageTable>", false,
         "This tag is not supported in that context!", {}},
        {"language name without code", "<LanguageTable>Deutsch</LanguageTable>", false,
         "The language code is not set! Can't read a language name yet!", {}},
        {"nine attributes", nine, false, "Too many attribute/value pairs", {}},
        {"wrong end tag", strings("<String Key=\"A\"></Strung>"), false, "Non expected end tag", {}},
        {"end tag at the top", "</StringTable>", false, "Non expected end tag", {}},
        {"junk in an end tag", "<StringTable></StringTable x>", false, "syntax error at end tag", {}},
        {"doctype", "<!DOCTYPE x>", false, "Non supported '<!' tag", {}},
        {"bad name", "<-x/>", false, "Name is not legal", {}},
        {"attribute without =", "<StringTable a/>", false, "Attribute field not valid", {}},
        {"unquoted value", "<StringTable a=b/>", false, "Attribute value invalid (or too long)", {}},
        {"open comment", "<!-- never closed", false, "Non closed comment", {}},
        {"open instruction", "<?xml", false, "Non closed processing instruction ( '<? ... ?>')", {}},
        {"text ends inside the table",
         "<StringTable><String Key=\"Kept\"><de>Bleibt</de></String><String Key=\"Lost\"><de>Weg", false, nullptr,
         {{"Kept", "Bleibt"}}},
    };
    for (const ParseCase& c : cases) {
        // A new translator for each row, so that a key such as Open cannot be found because of an
        // earlier one.
        UTranslator translator;
        translator.loadLanguageChoice();
        // The length covers the bytes after a NUL too, so the parser has to stop at the NUL by
        // itself.
        DictionnaryParser parser(&translator, c.text.data(), int32(c.text.size()), true);
        EXPECT_EQ(c.parsed, parser.parse()) << c.what;
        // With a null expectation this passes only if the parser has no message either.
        EXPECT_STREQ(c.message, parser.getErrorMessage()) << c.what;
        for (const auto& [key, expected] : c.translations) {
            // Without a translation lookup() answers the very pointer it was given, so the check
            // for null entries compares addresses, not text.
            const char* found = translator.lookup(key);
            if (expected)
                EXPECT_STREQ(expected, found) << c.what;
            else
                EXPECT_EQ(key, found) << c.what;
        }
    }
}

TEST_F(DictionnaryParserTest, JapaneseTextsStayAsWritten)
{
    writeFile("lang.cfg", "jp");
    UTranslator translator;
    translator.loadLanguageChoice();
    // The backslash-n and the byte E4, which are converted for German, must come through untouched
    // here, in a translation and in a language name alike. The later JP element must not replace
    // the first text.
    const std::string text = strings("<String Key=\"Wave\"><jp>\x94\\n\xE4</jp><JP>x</JP></String>") +
                             "<LanguageTable><language key=\"JP\">\xE4\\n</language></LanguageTable>";
    DictionnaryParser parser(&translator, text.data(), int32(text.size()), true);
    ASSERT_TRUE(parser.parse()) << parser.getErrorMessage();
    EXPECT_STREQ("\x94\\n\xE4", translator.lookup("Wave"));
    ASSERT_EQ(1, translator.countLanguages());
    EXPECT_STREQ("\xE4\\n", translator.getLanguageNameAt(0));
}

TEST_F(DictionnaryParserTest, NestingIsBounded)
{
    // Each level costs a little stack, not a token buffer: a deep document
    // is refused, not followed.
    std::string deep = "<StringTable><String Key=\"K\">";
    // Refused at the second de, since a translation may not hold another; the levels after it are
    // not entered.
    for (int i = 0; i < 100000; ++i)
        deep += "<de>";
    DictionnaryParser parser(nullptr, deep.data(), int32(deep.size()), false);
    EXPECT_FALSE(parser.parse());
    EXPECT_STREQ("You haven't finished the previous translation!", parser.getErrorMessage());

    std::string tables = "<LanguageTable>";
    // No translation is open here, so that rule cannot stop the text and the limit on depth has
    // to.
    for (int i = 0; i < 100000; ++i)
        tables += "<language key=\"de\">";
    DictionnaryParser nested(nullptr, tables.data(), int32(tables.size()), false);
    EXPECT_FALSE(nested.parse());
    EXPECT_STREQ("The elements are nested too deeply!", nested.getErrorMessage());
}

TEST_F(DictionnaryParserTest, TokensMustFitTheBuffer)
{
    // A token of kTokenSize characters is already too long, whichever kind it is; the last case
    // shows a comment with two characters fewer passing.
    const std::string longName(DictionnaryParser::kTokenSize, 'n');
    const std::string longText(DictionnaryParser::kTokenSize, 't');
    struct Case
    {
        std::string text;
        bool parsed;
        const char* message;
    };
    const Case cases[] = {
        {"<" + longName + "/>", false, "Name too long"},
        {"<StringTable a=\"" + longText + "\"/>", false, "Attribute value invalid (or too long)"},
        {"<!--" + longText + "-->", false, "Too long comment"},
        {"<?" + longText + "?>", false, "Too long processing instruction"},
        // A text too long for the buffer ends its level as the input would.
        {strings("<String Key=\"K\"><de>" + longText + "</de></String>"), false, nullptr},
        {"<!--" + std::string(DictionnaryParser::kTokenSize - 2, 'c') + "-->", true, nullptr},
    };
    for (const Case& c : cases) {
        DictionnaryParser parser(nullptr, c.text.data(), int32(c.text.size()), false);
        EXPECT_EQ(c.parsed, parser.parse()) << c.text.substr(0, 20);
        EXPECT_STREQ(c.message, parser.getErrorMessage()) << c.text.substr(0, 20);
    }
}

TEST_F(DictionnaryParserTest, ReportShowsTheLinesBeforeTheStoppingPoint)
{
    const std::string text = "<StringTable>\n<String Key=\"A\">\n\n<de>x</de>\n</String>\n<String key=\"B\">tail";
    char report[1024];
    // The answer points into the text, just after the refused tag. Whole lines are put before that
    // point until there are at least 30 bytes: the tag alone has 16, with the line above it 26,
    // with the next one 37, so the report begins at the de line.
    const char* stop = DictionnaryParser::checkTranslationText(text.data(), int32(text.size()), report, sizeof report);
    ASSERT_NE(nullptr, stop);
    EXPECT_EQ(text.find("tail"), size_t(stop - text.data()));
    EXPECT_STREQ("The string tag doesn't support this attribute name!\n\n"
                 "<de>x</de>\n</String>\n<String key=\"B\">  <====== HERE ======  tail",
                 report);

    const std::string valid = strings("<String Key=\"A\"><de>x</de></String>");
    // Null is the answer for a text without errors, so a caller has to test for it before using
    // the pointer.
    EXPECT_EQ(nullptr, DictionnaryParser::checkTranslationText(valid.data(), int32(valid.size()), report, 10));
}

TEST_F(DictionnaryParserTest, ReportStaysInsideItsBuffer)
{
    std::string text = "<StringTable>" + std::string(500, 'x');
    char report[40];
    std::memset(report, '#', sizeof report);
    // The array has 40 bytes but only 32 are announced: 31 characters and the closing NUL, with
    // the byte at index 32 still the fill mark.
    const char* stop = DictionnaryParser::checkTranslationText(text.data(), int32(text.size()), report, 32);
    ASSERT_NE(nullptr, stop);
    EXPECT_EQ(31u, std::strlen(report));
    EXPECT_EQ('#', report[32]);  // nothing beyond the given size
    EXPECT_EQ(nullptr, DictionnaryParser::checkTranslationText(nullptr, 0, nullptr, 0));
    char none[2] = {'#', '#'};
    // The stopping point is answered even when there is no room for a report.
    EXPECT_NE(nullptr, DictionnaryParser::checkTranslationText(text.data(), int32(text.size()), none, 0));
    EXPECT_EQ('#', none[0]);  // a size of 0 writes nothing

    // The context grows back while shorter than 30 bytes, and the tail is at
    // most 200 bytes.
    text = "<!--a-->\n<!--b-->\n<!--c-->\n<!--d-->\n<Bad/>" + std::string(300, 'z');
    char whole[1024];
    DictionnaryParser::checkTranslationText(text.data(), int32(text.size()), whole, sizeof whole);
    const std::string report2(whole);
    EXPECT_EQ(0u, report2.find("This tag is not supported in that context!\n\n"
                               "<!--b-->\n<!--c-->\n<!--d-->\n<Bad/>  <====== HERE"));
    EXPECT_EQ(std::string(200, 'z'), report2.substr(report2.size() - 200));
}

}  // namespace
