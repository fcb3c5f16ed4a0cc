/*
 * Pins the entity table, its lookups by name and by byte, and the two entity decoders to exact
 * bytes. A character is one byte here; those above 0x7F follow Mac Roman, and 0xFF marks names
 * that this set cannot express. Lookups take the first match, so the order of the table is part of
 * its behaviour and is tested as well. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "io/FXmlEntities.h"

namespace {

// The first 34 entries are compared field by field. For the Latin names behind them the test
// checks the name, the writable flag and whether the byte is 0xFF, and leaves the exact byte to
// the lookup test.
TEST(FXmlEntitiesTest, TableHoldsItsEntriesInOrder)
{
    // The first 34, with their bytes and whether the writer may use them.
    struct Entry
    {
        const char* name;
        uint8 character;
        int32 writable;
    };
    // The order is the table's own and not that of the bytes: gt with 0x3E stands before apos with
    // 0x27.
    const Entry ascii[] = {
        {"quot", 0x22, 1},   {"amp", 0x26, 1},    {"lt", 0x3C, 1},     {"gt", 0x3E, 1},    {"bsol", 0x5C, 0},
        {"apos", 0x27, 0},   {"excl", 0x21, 0},   {"num", 0x23, 0},    {"dollar", 0x24, 1}, {"percnt", 0x25, 0},
        {"lpar", 0x28, 0},   {"rpar", 0x29, 0},   {"ast", 0x2A, 0},    {"plus", 0x2B, 0},  {"comma", 0x2C, 0},
        {"hyphen", 0x2D, 0}, {"period", 0x2E, 0}, {"sol", 0x2F, 0},    {"colon", 0x3A, 0}, {"semi", 0x3B, 0},
        {"equals", 0x3D, 0}, {"quest", 0x3F, 0},  {"commat", 0x40, 0}, {"lsqb", 0x5B, 0},  {"rsqb", 0x5D, 0},
        {"circ", 0x5E, 1},   {"horbar", 0x5F, 0}, {"grave", 0x60, 1},  {"lcub", 0x7B, 0},  {"verbar", 0x7C, 0},
        {"rcub", 0x7D, 0},   {"tilde", 0x7E, 0},  {"nl", 0x0A, 1},     {"cr", 0x0D, 1},
    };
    // Ties the array to the index 34 at which the Latin names start below. An added or dropped
    // entry stops the build instead of shifting the later comparisons.
    static_assert(std::size(ascii) == 34);
    for (size_t i = 0; i < std::size(ascii); ++i) {
        EXPECT_STREQ(FXmlEntity::table[i].name, ascii[i].name) << i;
        EXPECT_EQ(FXmlEntity::table[i].character, ascii[i].character) << i;
        EXPECT_EQ(FXmlEntity::table[i].writable, ascii[i].writable) << i;
    }

    // One name per entry, in table order. iquest stands twice, so a lookup by name can reach only
    // the first of the two.
    const char* latin =
        "nbsp iexcl cent pound curren yen brvbar sect uml copy ordf laquo not reg macr deg plusmn sup2 sup3 "
        "acute micro para middot cedil sup1 ordm raquo frac14 frac12 half frac34 iquest iquest Agrave Aacute "
        "Atilde Auml Aring AElig Ccedil Egrave Eacute Ecirc Euml Igrave Iacute Icirc Iuml ETH Ntilde Ograve "
        "Oacute Ocirc Otilde Ouml times Oslash Ugrave Uacute Ucirc Uuml Yacute THORN szlig agrave aacute acirc "
        "atilde auml aring aelig ccedil egrave eacute ecirc euml igrave iacute icirc iuml eth ntilde ograve "
        "oacute ocirc otilde ouml divide oslash ugrave uacute ucirc uuml yacute thorn yuml";
    // The blanks at both ends let the search below look for a name with a blank on each side.
    // Whole words match that way, the first and the last included.
    const std::string noMacRoman = " nbsp brvbar sup2 sup3 sup1 frac14 frac12 half frac34 ETH times Yacute THORN "
                                   "eth yacute thorn ";
    std::string names = latin;
    size_t index = 34;
    // Takes one blank-separated word per round and moves the table index along with it. For the
    // last word, end is the size of the text, so start ends up one past it and the loop stops.
    for (size_t start = 0; start < names.size(); ++index) {
        size_t end = names.find(' ', start);
        if (end == std::string::npos)
            end = names.size();
        const std::string name = names.substr(start, end - start);
        // Fatal on purpose: a list longer than the table would otherwise read past its end.
        ASSERT_LT(index, static_cast<size_t>(FXmlEntity::kCount));
        EXPECT_EQ(FXmlEntity::table[index].name, name) << index;
        EXPECT_EQ(FXmlEntity::table[index].writable, 1) << name;
        if (noMacRoman.find(" " + name + " ") != std::string::npos)
            EXPECT_EQ(FXmlEntity::table[index].character, 0xFF) << name;
        else
            EXPECT_NE(FXmlEntity::table[index].character, 0xFF) << name;
        start = end + 1;
    }
    // Together with the check inside the loop this shows that the table holds these names and no
    // others behind them.
    EXPECT_EQ(index, static_cast<size_t>(FXmlEntity::kCount));
}

TEST(FXmlEntitiesTest, LookupsTakeTheFirstMatch)
{
    struct ByName
    {
        const char* name;
        int32 character;
    };
    // -1 means not found. Case counts, so AMP is unknown, and the whole name must match, so ampx
    // does not pass for amp. Names without a byte of their own, such as nbsp and half, both give
    // 0xFF.
    const ByName byName[] = {
        {"Agrave", 0xE7}, {"Aacute", 0xE5}, {"iquest", 0xC0}, {"Atilde", 0xCC}, {"eacute", 0x8E},
        {"divide", 0xD6}, {"yuml", 0xD8},   {"curren", 0xDB}, {"nbsp", 0xFF},   {"half", 0xFF},
        {"nl", 0x0A},     {"cr", 0x0D},     {"apos", 0x27},   {"Acirc", -1},    {"AMP", -1},
        {"", -1},         {"ampx", -1},
    };
    for (const ByName& entry : byName)
        EXPECT_EQ(FXmlEntity::findByName(entry.name, static_cast<int32>(std::strlen(entry.name))), entry.character)
            << entry.name;
    // The length bounds the name: "amp" inside a longer text.
    EXPECT_EQ(FXmlEntity::findByName("ampersand", 3), 0x26);
    // A null name is answered before the length is used.
    EXPECT_EQ(FXmlEntity::findByName(nullptr, 3), -1);

    struct ByCharacter
    {
        uint8 character;
        const char* name;          // first writable entry
        const char* writableName;  // what the writer may use
    };
    // 0x5C and 0x27 are in the table but not writable, so both lookups give null. 0xCB finds
    // iquest by its byte, yet the writer may not use it: by name, iquest reads back as 0xC0, and
    // the text would change on its way through a file. 0xFF is shared by many names and gives the
    // first, nbsp.
    const ByCharacter byCharacter[] = {
        {0x22, "quot", "quot"},     {0x5C, nullptr, nullptr},  {0x27, nullptr, nullptr}, {0xFF, "nbsp", "nbsp"},
        {0xC0, "iquest", "iquest"}, {0xCB, "iquest", nullptr}, {0xA5, nullptr, nullptr}, {0x0A, "nl", "nl"},
        {'a', nullptr, nullptr},
    };
    for (const ByCharacter& entry : byCharacter) {
        const char* name = FXmlEntity::findByCharacter(entry.character);
        const char* writable = FXmlEntity::findWritableName(entry.character);
        // Null is turned into a visible word, so a failure message shows which side found nothing.
        EXPECT_STREQ(name ? name : "(none)", entry.name ? entry.name : "(none)") << int(entry.character);
        EXPECT_STREQ(writable ? writable : "(none)", entry.writableName ? entry.writableName : "(none)")
            << int(entry.character);
    }
}

// The rule that keeps written files readable: whatever name the writer picks for a byte must
// decode to that byte again.
TEST(FXmlEntitiesTest, EveryWritableNameReadsBackAsItsByte)
{
    // Lookups skip names longer than the longest entry.
    for (const FXmlEntity& entry : FXmlEntity::table)
        EXPECT_LE(std::strlen(entry.name), static_cast<size_t>(FXmlEntity::kLongestName)) << entry.name;
    // The counter is wider than a byte, since a uint8 would wrap from 255 to 0 and the loop would
    // not end.
    for (int32 c = 0; c < 256; ++c) {
        if (const char* name = FXmlEntity::findWritableName(static_cast<uint8>(c))) {
            EXPECT_EQ(FXmlEntity::findByName(name, static_cast<int32>(std::strlen(name))), c) << name;
        }
    }
}

TEST(FXmlEntitiesTest, DecodeEntitiesReplacesOnlyWhatDecodes)
{
    struct Case
    {
        std::string text;
        std::string decoded;
    };
    // Numbers keep their low 8 bits: 321 is 0x141 and gives 0x41, and -191 plus 256 is 65, so both
    // become A. If those bits are 0, as for 0 and 256, the text stays, because a zero byte would
    // cut a terminated string short. An unknown or unclosed entity stays as written. Decoding is a
    // single pass: &amp;amp; gives &amp; and is not decoded again.
    const Case cases[] = {
        {"v&amp;2", "v&2"},
        {"&#x41;", "A"},
        {"&#65;", "A"},
        {"&#x4a;&#x4A;", "JJ"},
        {"&#321;", "A"},  // low 8 bits
        {"&#-191;", "A"},
        {"&#x 41;", "A"},  // as formatted input reads it: blanks first
        {"&#x0x41;", "A"},
        {"&#0;", "&#0;"},
        {"&#256;", "&#256;"},
        {"&#X41;", "&#X41;"},
        {"&#xZZ;", "&#xZZ;"},
        {"&#;", "&#;"},
        {"&;", "&;"},
        {"&foo;", "&foo;"},
        {"&amp", "&amp"},
        {"&Agrave;", "\xE7"},
        {"&Acirc;", "&Acirc;"},
        {"&nbsp;", "\xFF"},
        {"&nl;", "\n"},
        {"&cr;", "\r"},
        {"a & b &amp;", "a & b &"},
        {"&&amp;", "&&"},
        {"&amp;amp;", "&amp;"},
        {"x;y&lt;", "x;y<"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Decoding happens in place, so it works on a copy. The result is no longer than the
        // input, and the returned length trims the leftover bytes.
        std::string text = c.text;
        text.resize(decodeEntities(text.data(), static_cast<int32>(text.size())));
        EXPECT_EQ(text, c.decoded) << c.text;

        // Runs the same case through the form that takes a terminated text, which needs a writable
        // buffer with its own zero at the end.
        std::vector<char> terminated(c.text.begin(), c.text.end());
        terminated.push_back(0);
        decodeEntities(terminated.data());
        EXPECT_STREQ(terminated.data(), c.decoded.c_str()) << c.text;
    }
    // Both forms accept null, and the one with a length ignores that length.
    decodeEntities(nullptr);
    EXPECT_EQ(decodeEntities(nullptr, 4), 0);
}

TEST(FXmlEntitiesTest, DecodeEntitiesStaysLinearOnRunsOfAmpersands)
{
    // One ';' after half a million '&': a search per '&' would take hours.
    std::string text(500000, '&');
    text += ";&lt;";
    // The steady clock is not moved by changes of the system time.
    const auto start = std::chrono::steady_clock::now();
    text.resize(decodeEntities(text.data(), static_cast<int32>(text.size())));
    // With a search per ampersand, each would run to the one semicolon: about 500000 times 250000,
    // or 125 billion steps. The bound is wide enough for a slow machine and still far below that.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The first semicolon closes an empty name and stays, and the entity behind it still decodes.
    EXPECT_EQ(text, std::string(500000, '&') + ";<");
}

TEST(FXmlEntitiesTest, TextDecoderTurnsCharacterDataIntoText)
{
    struct Case
    {
        // In the cases, 2 decodes entities, 3 also turns a line end into a blank, and 0 leaves
        // entities alone.
        int32 flags;
        std::string data;
        std::string text;
    };
    // Blanks at the start and after a line end are dropped. Two line-end bytes make one line end,
    // so \n\r\n counts as two: the pair, then the single one. A lone ampersand at the very end is
    // lost, while an unclosed &amp stays. The name limit counts the # too: #000000065 has 10 bytes
    // and decodes, one more zero makes 11 and the text stays.
    const Case cases[] = {
        {2, "  a\r\n  b &lt; c&foo;", "a\nb < c&foo;"},
        {3, "  a\r\n  b &lt; c&foo;", "a b < c&foo;"},
        {2, "x&", "x"},
        {0, "x&lt;", "x&lt;"},
        {2, "\t\tx\n\n y", "x\ny"},  // a second line-end byte joins the first
        {2, "a\n\r\nb", "a\n\nb"},
        {2, "&verylongname;x", "&verylongname;x"},  // more than 10 name bytes
        {2, "&#x00041;", "A"},                      // 7 name bytes
        {2, "&#000000065;", "A"},                   // 10 name bytes
        {2, "&#0000000065;", "&#0000000065;"},      // 11
        {2, "a& b;", "a& b;"},
        {2, "&amp", "&amp"},
        {2, "&unknown;", "&unknown;"},
        {2, "&#0;", "&#0;"},
        {2, "\xCB&eacute;", "\xCB\x8E"},
        {2, "", ""},
    };
    for (const Case& c : cases) {
        // A new decoder for each case, so nothing is carried over from the one before.
        FXmlTextDecoder decoder(c.flags);
        const int32 written = decoder.decode(c.data.data(), static_cast<int32>(c.data.size()));
        // The text may be null when nothing was written, and a std::string must not be built from
        // null.
        EXPECT_EQ(std::string(decoder.getText() ? decoder.getText() : "", static_cast<size_t>(written)), c.text)
            << c.data;
    }
}

TEST(FXmlEntitiesTest, TextDecoderGrowsToItsInput)
{
    // Owners once had to size the output themselves; now a small decoder
    // takes any input without writing past its text.
    FXmlTextDecoder decoder(FXmlTextDecoder::kDecodeEntities, 4);
    const std::string data(100000, 'z');
    // The decoder starts with room for 4, so it has to grow on the way, and the result still
    // counts every byte.
    EXPECT_EQ(decoder.decode(data.data(), static_cast<int32>(data.size())), 100000);
    EXPECT_EQ(std::string(decoder.getText(), 100000), data);
    // Null data and a negative length both count as no input, whatever the other argument says.
    EXPECT_EQ(decoder.decode(nullptr, 3), 0);
    EXPECT_EQ(decoder.decode("abc", -1), 0);
}

}  // namespace
