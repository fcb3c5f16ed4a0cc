/*
 * Checks how FTypes::String converts to and from length-prefixed byte strings, integers,
 * printf-style output, 16-bit units, UTF-16 and UnicodeText objects, and how FTypes::StringResult
 * holds a text behind a counted interface. Many tests walk a local table and stream the row's data
 * into the failure message, so that a failing row can be told from the others. Output buffers are
 * mostly filled with a sentinel, 0xAA or 0xAAAA, before the call, which lets the assertions show
 * where writing stopped. Target strings often start as "old", so a conversion that does nothing
 * cannot pass for one that gives an empty text.
 */
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/FInterfaceCount.h"
#include "core/FTypesString.h"
#include "core/FTypesStringResult.h"
#include "platform/text/UnicodeText.h"

using FTypes::String;
using tw::platform::UnicodeText;
namespace encoding = tw::platform::encoding;

namespace {

// Copying into a vector makes EXPECT_EQ compare contents instead of addresses. The caller must
// have count readable bytes at data.
std::vector<uint8> bytes(const uint8* data, size_t count)
{
    return std::vector<uint8>(data, data + count);
}

// Takes the length from the object and not from a terminator. The text must not be null, so
// callers assert that first.
std::u16string units(const UnicodeText* text)
{
    return std::u16string(text->getCharacters(), size_t(text->getLength()));
}

}  // namespace

// ---- Pascal strings -----------------------------------------------------------

TEST(FTypesStringConvert, CopyToPascalWritesLengthCharactersAndNul)
{
    uint8 buffer[256];
    std::memset(buffer, 0xAA, sizeof buffer);
    EXPECT_EQ(String("abc").copyToPascal(buffer), buffer);
    // Three characters take 1 + 3 + 1 = 5 bytes, so the sixth still holds the sentinel.
    EXPECT_EQ(bytes(buffer, 6), (std::vector<uint8>{3, 'a', 'b', 'c', 0, 0xAA}));
}

// One length byte can say 255 at most, so 300 characters are cut to 255. The NUL is written where
// it still fits into 256 bytes: 1 + 254 + 1 fits exactly, while 1 + 255 leaves no room for it.
TEST(FTypesStringConvert, CopyToPascalCutsAt255Characters)
{
    struct Case
    {
        int32 length;
        uint8 lengthByte;
        bool nulAfter;
    };
    const Case cases[] = {{300, 255, false}, {255, 255, false}, {254, 254, true}, {1, 1, true}};
    for (const Case& c : cases)
    {
        std::string text;
        for (int32 i = 0; i < c.length; ++i)
            text += char('a' + i % 26);
        // Two bytes more than a full Pascal string needs, so that an overrun lands on a sentinel
        // inside the array.
        uint8 buffer[258];
        std::memset(buffer, 0xAA, sizeof buffer);
        String(text.c_str()).copyToPascal(buffer);
        EXPECT_EQ(buffer[0], c.lengthByte) << c.length;
        EXPECT_EQ(std::memcmp(buffer + 1, text.data(), c.lengthByte), 0) << c.length;
        // For a length byte of 255 this is index 256, the first byte behind the Pascal string,
        // which must be untouched.
        EXPECT_EQ(buffer[c.lengthByte + 1], c.nulAfter ? 0 : 0xAA) << c.length;
        EXPECT_EQ(buffer[257], 0xAA) << c.length;  // never past the 256 bytes
    }
}

TEST(FTypesStringConvert, CopyToPascalOfEmptyStringWritesOneZero)
{
    uint8 buffer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    // An empty text writes its length byte and no NUL behind it, so one byte of room is enough.
    String().copyToPascal(buffer);
    EXPECT_EQ(bytes(buffer, 4), (std::vector<uint8>{0, 0xAA, 0xAA, 0xAA}));
    EXPECT_EQ(String("x").copyToPascal(nullptr), nullptr);
}

TEST(FTypesStringConvert, AssignPascal)
{
    // The 'd' behind the three counted characters shows that the length byte, not a terminator,
    // ends the text.
    const uint8 abc[] = {3, 'a', 'b', 'c', 'd'};
    const uint8 none[] = {0, 'x'};
    String s("old");
    EXPECT_STREQ(s.assignPascal(abc).text(), "abc");
    EXPECT_STREQ(s.assignPascal(none).text(), "");
    // The step before left the string empty; without new text the null case would pass even if it
    // cleared nothing.
    s.assign("old");
    EXPECT_STREQ(s.assignPascal(nullptr).text(), "");
}

// ---- numbers --------------------------------------------------------------------

TEST(FTypesStringConvert, GetInt64)
{
    struct Case
    {
        const char* text;
        int64 value;
    };
    // Leading blanks and a sign are accepted and reading stops at the first other character, so
    // "-42x" gives -42. Text without a leading number gives 0, and values out of range stop at the
    // int64 limits.
    const Case cases[] = {
        {"-42x", -42},
        {"", 0},
        {"  17", 17},
        {"+5", 5},
        {"abc", 0},
        {"99999999999999999999", INT64_MAX},
        {"-99999999999999999999", INT64_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(String(c.text).getInt64(), c.value) << c.text;
}

TEST(FTypesStringConvert, GetNumber)
{
    struct Case
    {
        const char* text;
        int32 value;
        bool found;
    };
    // Unlike getInt64, this skips ahead to the first digit and ignores a sign: "x-5" gives 5.
    // "-2147483648" is therefore read as 2147483648, one above INT_MAX, and is limited to INT_MAX.
    const Case cases[] = {
        {"Take 12b", 12, true},   {"none", 0, false},          {"x-5", 5, true},
        {"", 0, false},           {"007", 7, true},            {"99999999999", INT_MAX, true},
        {"-2147483648", INT_MAX, true},
    };
    for (const Case& c : cases)
    {
        // Starting from -1 shows that value is set to 0 when no digit is found, not left as it
        // was.
        int32 value = -1;
        EXPECT_EQ(String(c.text).getNumber(value), c.found) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// ---- formatting ------------------------------------------------------------------

TEST(FTypesStringConvert, Format)
{
    String s;
    EXPECT_STREQ(s.format("%d-%s-%c", 42, "x", 'y').text(), "42-x-y");
    EXPECT_STREQ(s.format("%s", "").text(), "");
    // Formatting to an empty text leaves no buffer behind, so take() has nothing to hand over.
    EXPECT_EQ(s.take(), nullptr);
}

TEST(FTypesStringConvert, FormatKeepsTheFirst4095Characters)
{
    std::string longText(5000, 'q');
    // The kept characters are 0 to 4094, so 'L' is the last one kept and 'X' the first one
    // dropped.
    longText[4094] = 'L';
    longText[4095] = 'X';
    String s;
    s.format("%s", longText.c_str());
    EXPECT_EQ(s.length(), 4095);
    EXPECT_EQ(s.text()[4094], 'L');
    s.format("%5000d", 1);
    EXPECT_EQ(s.length(), 4095);
}

TEST(FTypesStringConvert, FormatWithItsOwnTextAsArgument)
{
    String s("ab");
    // The arguments point into the buffer that the result will replace, so the output must be
    // complete before that buffer is changed or freed.
    s.format("%s+%s", s.text(), s.text());
    EXPECT_STREQ(s.text(), "ab+ab");
    s.format("%s%s%s", s.text(), s.text(), "!");
    EXPECT_STREQ(s.text(), "ab+abab+ab!");
}

// ---- 16-bit characters -----------------------------------------------------------

TEST(FTypesStringConvert, AssignWide)
{
    const char16_t ab[] = {u'a', u'b', 0};
    const char16_t withHighByte[] = {0x0141, u'b', 0};  // only the low byte is kept
    const char16_t lowByteZero[] = {u'a', 0x0100, u'b', 0};
    struct Case
    {
        const char16_t* units;
        int32 count;
        const char* expected;
    };
    // The count includes the place of the terminator: 3 gives "ab", 2 gives "a", and 1 or 0 gives
    // "". With -1 the text runs to its zero unit. Since the low byte alone counts, 0x0141 becomes
    // 'A' (0x41) and 0x0100 becomes a NUL that ends the text. A null source empties the string and
    // still returns true.
    const Case cases[] = {
        {ab, -1, "ab"},         {ab, 2, "a"}, {ab, 3, "ab"},  {ab, 1, ""},  {ab, 0, ""},
        {withHighByte, -1, "Ab"}, {lowByteZero, -1, "a"}, {nullptr, -1, ""},
    };
    for (const Case& c : cases)
    {
        String s("old");
        EXPECT_TRUE(s.assignWide(c.units, c.count)) << c.expected;
        EXPECT_STREQ(s.text(), c.expected) << c.count;
    }
}

TEST(FTypesStringConvert, CopyToWideWidensWithSign)
{
    char16_t buffer[4] = {0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA};
    // The literal is in two pieces because 'a' is a hex digit and would otherwise be read as part
    // of the \xE9 escape.
    EXPECT_TRUE(String("\xE9" "a").copyToWide(buffer));
    // As a signed 8-bit value 0xE9 is -23, and widening that to 16 bits gives 0xFFE9, not 0x00E9.
    EXPECT_EQ(buffer[0], 0xFFE9);
    EXPECT_EQ(buffer[0] >> 8, 0xFF);
    EXPECT_EQ(buffer[0] & 0xFF, 0xE9);
    EXPECT_EQ(buffer[1], u'a');
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(buffer[3], 0xAAAA);
}

TEST(FTypesStringConvert, CopyToWideCapacities)
{
    struct Case
    {
        const char* text;
        int32 capacity;
        std::u16string written;  // the rest of the buffer keeps the sentinel
    };
    // The capacity counts units including the terminator, so 2 leaves room for 'a' and a zero; -1
    // sets no limit. The expected strings are built with explicit lengths because the constructor
    // without one would stop at the zero and lose it.
    const Case cases[] = {
        {"abc", -1, std::u16string(u"abc\0", 4)},
        {"abc", 2, std::u16string(u"a\0", 2)},
        {"abc", 4, std::u16string(u"abc\0", 4)},
        {"abc", 1, std::u16string(u"\0", 1)},
        {"abc", 0, u""},
        {"", -1, std::u16string(u"\0", 1)},
        // The empty string writes its terminator and nothing else; a buffer
        // of no units gets nothing at all.
        {"", 3, std::u16string(u"\0", 1)},
        {"", 0, u""},
    };
    for (const Case& c : cases)
    {
        char16_t buffer[6];
        std::fill(std::begin(buffer), std::end(buffer), char16_t(0xAAAA));
        EXPECT_TRUE(String(c.text).copyToWide(buffer, c.capacity));
        EXPECT_EQ(std::u16string(buffer, c.written.size()), c.written) << c.text << " " << c.capacity;
        for (size_t i = c.written.size(); i < std::size(buffer); ++i)
            EXPECT_EQ(buffer[i], 0xAAAA) << c.text << " " << c.capacity << " unit " << i;
    }
    // A null destination fails, whereas a capacity of 0 writes nothing and still returns true.
    EXPECT_FALSE(String("a").copyToWide(nullptr, 4));
}

// ---- UTF-16 ------------------------------------------------------------------------

TEST(FTypesStringConvert, AssignUnicode)
{
    struct Case
    {
        const char16_t* text;
        int32 count;
        bool converted;
        const char* expected;  // when converted
    };
    // Here the count is the number of characters, without a terminator: 2 gives "ab", where
    // assignWide would give "a". Null with -1 is taken as an empty text, but null with a count of
    // 3 fails, and so does a character outside ASCII.
    const Case cases[] = {
        {u"abc", -1, true, "abc"}, {u"abc", 2, true, "ab"}, {u"", -1, true, ""},      {nullptr, -1, true, ""},
        {u"abc", 0, true, ""},     {u"a\u00E9", -1, false, nullptr}, {nullptr, 3, false, nullptr},
    };
    for (const Case& c : cases)
    {
        String s("old");
        EXPECT_EQ(s.assignUnicode(c.text, c.count), c.converted) << c.count;
        if (c.converted)
        {
            EXPECT_STREQ(s.text(), c.expected);
        }
    }
}

TEST(FTypesStringConvert, CopyToUnicodeWritesNoTerminator)
{
    char16_t buffer[5];
    std::fill(std::begin(buffer), std::end(buffer), char16_t(0xAAAA));
    EXPECT_TRUE(String("abc").copyToUnicode(buffer));
    EXPECT_EQ(std::u16string(buffer, 4), (std::u16string{u'a', u'b', u'c', 0xAAAA}));

    std::fill(std::begin(buffer), std::end(buffer), char16_t(0xAAAA));
    // Cutting to the capacity is not a failure, and no unit is set aside for a terminator, so both
    // units hold characters. The caller has to know the length.
    EXPECT_TRUE(String("abc").copyToUnicode(buffer, 2));
    EXPECT_EQ(std::u16string(buffer, 3), (std::u16string{u'a', u'b', 0xAAAA}));
}

TEST(FTypesStringConvert, CopyToUnicodeFailures)
{
    char16_t buffer[4] = {};
    // An empty string fails here, although copyToWide returns true for it and writes a terminator.
    EXPECT_FALSE(String().copyToUnicode(buffer));
    EXPECT_FALSE(String("abc").copyToUnicode(buffer, 0));
    EXPECT_FALSE(String("a\xE9").copyToUnicode(buffer));  // not ASCII
    EXPECT_FALSE(String("abc").copyToUnicode(nullptr));
}

TEST(FTypesStringConvert, CharSizeIsOne)
{
    EXPECT_EQ(String().getCharSize(), 1);
}

// ---- text objects --------------------------------------------------------------------

TEST(FTypesStringConvert, FromCFStringOfNullLeavesTheString)
{
    String s("keep");
    // Null fails and keeps the text, unlike assignUnicode, which turns null into an empty string.
    EXPECT_FALSE(s.fromCFString(nullptr));
    EXPECT_STREQ(s.text(), "keep");
}

TEST(FTypesStringConvert, FromCFString)
{
    struct Case
    {
        std::u16string text;
        uint32 encoding;
        bool converted;
        const char* expected;  // when converted
    };
    const Case cases[] = {
        {u"plain", String::defaultEncoding, true, "plain"},
        {u"caf\u00E9", String::defaultEncoding, false, nullptr},  // the default is ASCII
        {u"caf\u00E9", encoding::macRoman, true, "caf\x8E"},
        {u"caf\u00E9", encoding::utf8, true, "caf\xC3\xA9"},
        {u"\u3042", encoding::shiftJisX0213, true, "\x82\xA0"},
        {u"\u3042", encoding::macRoman, false, nullptr},
        // Two bytes per unit is all the room there is: three-byte UTF-8 does not fit.
        {u"\u3042", encoding::utf8, false, nullptr},
        {u"", encoding::ascii, true, ""},
        {u"x", 0x7777, false, nullptr},
    };
    for (const Case& c : cases)
    {
        UnicodeText* text = UnicodeText::createWithCharacters(c.text.data(), int32(c.text.size()));
        ASSERT_NE(text, nullptr);
        String s("old");
        EXPECT_EQ(s.fromCFString(text, c.encoding), c.converted) << c.encoding;
        // A refused conversion must keep the old text, so the result has to be complete before the
        // string is changed.
        EXPECT_STREQ(s.text(), c.converted ? c.expected : "old") << c.encoding;
        text->release();
    }
}

TEST(FTypesStringConvert, CreateCFString)
{
    struct Case
    {
        const char* text;
        uint32 encoding;
        const char16_t* expected;  // null: no text object
    };
    // 0xC3 opens a two-byte UTF-8 sequence, so on its own it cannot be converted and gives no
    // object. An empty string does give one, of length 0.
    const Case cases[] = {
        {"abc", String::defaultEncoding, u"abc"},
        {"", String::defaultEncoding, u""},
        {"\x8E", String::defaultEncoding, nullptr},
        {"\x8E", encoding::macRoman, u"\u00E9"},
        {"\xC3\xA9", encoding::utf8, u"\u00E9"},
        {"\xC3", encoding::utf8, nullptr},
        {"abc", 0x7777, nullptr},
    };
    for (const Case& c : cases)
    {
        UnicodeText* text = String(c.text).createCFString(c.encoding);
        if (!c.expected)
        {
            EXPECT_EQ(text, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(text, nullptr) << c.text;
        EXPECT_EQ(units(text), std::u16string(c.expected)) << c.text;
        // The caller gets the sole reference and has to release it.
        EXPECT_EQ(text->getRetainCount(), 1);
        text->release();
    }
}

// A derived class's conversion is the one that the UTF-16 conversions use.
TEST(FTypesStringConvert, UnicodeConversionsGoThroughTheVirtualConversions)
{
    // Records each conversion and passes it on to the base class, so the calls can be counted
    // while the real result still comes back.
    class Recording : public String
    {
    public:
        bool fromCFString(const UnicodeText* source, uint32 textEncoding) override
        {
            lastEncoding = textEncoding;
            ++calls;
            return String::fromCFString(source, textEncoding);
        }
        UnicodeText* createCFString(uint32 textEncoding) const override
        {
            lastEncoding = textEncoding;
            ++calls;
            return String::createCFString(textEncoding);
        }
        // Mutable because createCFString is const and still has to record its call.
        mutable uint32 lastEncoding = 0;
        mutable int calls = 0;
    };
    Recording s;
    EXPECT_TRUE(s.assignUnicode(u"hi"));
    EXPECT_EQ(s.calls, 1);
    EXPECT_EQ(s.lastEncoding, encoding::ascii);
    // Two units are enough for "hi", as copyToUnicode writes no terminator.
    char16_t buffer[2];
    EXPECT_TRUE(s.copyToUnicode(buffer, 2));
    EXPECT_EQ(s.calls, 2);
    EXPECT_EQ(s.lastEncoding, encoding::ascii);
}

// ---- the result holder ------------------------------------------------------------------

TEST(FTypesStringResult, IdentifierBytes)
{
    const uint8 expected[16] = {0x55, 0x07, 0x98, 0xBC, 0x87, 0x20, 0x49, 0xDB,
                                0x84, 0x92, 0x0A, 0x15, 0x3B, 0x50, 0xB7, 0xA8};
    EXPECT_EQ(bytes(IStringResult::iid.bytes(), 16), bytes(expected, 16));
}

TEST(FTypesStringResult, QueryInterfaceAndCounting)
{
    // Other instances may be alive already, so the count is compared with this starting value and
    // not with 0.
    const int32 liveBefore = getInstanceCount();
    auto* holder = new FTypes::StringResult;
    EXPECT_EQ(getInstanceCount(), liveBefore + 1);

    void* face = nullptr;
    EXPECT_EQ(holder->queryInterface(IStringResult::iid.bytes(), &face), 0);
    EXPECT_EQ(face, static_cast<IStringResult*>(holder));
    EXPECT_EQ(holder->queryInterface(FUnknown::iid.bytes(), &face), 0);
    EXPECT_EQ(face, static_cast<IStringResult*>(holder));

    const uint8 other[16] = {1};
    // A non-null start value proves that the failing query itself sets the pointer to null.
    face = holder;
    EXPECT_EQ(holder->queryInterface(other, &face), -1);
    EXPECT_EQ(face, nullptr);
    EXPECT_EQ(holder->queryInterface(nullptr, &face), -1);
    EXPECT_EQ(holder->queryInterface(other, nullptr), -1);

    // One reference from creation, two from the successful queries and one from this call make 4.
    // The failed queries add none, so four releases bring the count to 0.
    EXPECT_EQ(holder->addRef(), 4);  // two queries added one each
    EXPECT_EQ(holder->release(), 3);
    EXPECT_EQ(holder->release(), 2);
    EXPECT_EQ(holder->release(), 1);
    // The last release also lowers the instance count; the holder must not be used after it.
    EXPECT_EQ(holder->release(), 0);
    EXPECT_EQ(getInstanceCount(), liveBefore);
}

TEST(FTypesStringResult, SetText)
{
    auto* holder = new FTypes::StringResult;
    IStringResult* face = holder;
    EXPECT_STREQ(holder->getText(), "");
    face->setText("result");
    EXPECT_STREQ(holder->getText(), "result");
    face->setText(holder->getText());  // its own buffer: ignored
    EXPECT_STREQ(holder->getText(), "result");
    // Null clears the text, and getText still returns a readable empty string.
    face->setText(nullptr);
    EXPECT_STREQ(holder->getText(), "");
    EXPECT_EQ(holder->release(), 0);
}
