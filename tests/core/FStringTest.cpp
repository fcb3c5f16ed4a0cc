#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/TestArchive.h"
#include "core/FString.h"
#include "gui/views/ULanguageInfo.h"
#include "io/FMemoryStream.h"
#include "io/ScriptedStream.h"
#include "platform/text/UnicodeText.h"

using tw::platform::UnicodeText;
namespace encoding = tw::platform::encoding;

namespace {

// Sets the user-interface language for one test and restores it afterwards.
class LanguageGuard
{
public:
    explicit LanguageGuard(int32 language) : saved(ULanguageInfo::getLanguage()) { ULanguageInfo::setLanguage(language); }
    ~LanguageGuard() { ULanguageInfo::setLanguage(saved); }
    LanguageGuard(const LanguageGuard&) = delete;
    LanguageGuard& operator=(const LanguageGuard&) = delete;

private:
    int32 saved;
};

const std::u16string japanese = u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8";  // "Japanese text"
const char* const japaneseShiftJis = "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67";

UnicodeText* makeText(const std::u16string& text)
{
    return UnicodeText::createWithCharacters(text.data(), int32(text.size()));
}

std::u16string units(const UnicodeText* text)
{
    return std::u16string(text->getCharacters(), size_t(text->getLength()));
}

}  // namespace

TEST(FString, ConstructionAndAssignment)
{
    FString a("abcdef", 3);
    EXPECT_STREQ(a.text(), "abc");
    FString b(FTypes::String("xyz"), 2);
    EXPECT_STREQ(b.text(), "xy");
    FString c(a);
    EXPECT_STREQ(c.text(), "abc");
    c = "text";
    EXPECT_STREQ(c.text(), "text");
    c = b;
    EXPECT_STREQ(c.text(), "xy");
    c = FTypes::String("plain");
    EXPECT_STREQ(c.text(), "plain");
}

TEST(FString, GlobalEmptyString)
{
    EXPECT_TRUE(emptyFString.isEmpty());
    EXPECT_STREQ(emptyFString.text(), "");
}

TEST(FString, DefaultEncodingFollowsTheLanguage)
{
    struct Case
    {
        int32 language;
        uint32 expected;
    };
    const Case cases[] = {
        {0, encoding::macRoman},
        {ULanguageInfo::japanese, encoding::shiftJisX0213},
        {9, encoding::macRoman},
        {17, encoding::macRoman},
    };
    for (const Case& c : cases)
    {
        LanguageGuard language(c.language);
        EXPECT_EQ(FString::getDefaultEncoding(), c.expected) << c.language;
    }
}

TEST(FString, JapaneseRoundTripsThroughShiftJisWhenTheLanguageIsJapanese)
{
    LanguageGuard language(ULanguageInfo::japanese);
    UnicodeText* source = makeText(japanese);
    ASSERT_NE(source, nullptr);
    FString s;
    ASSERT_TRUE(s.fromCFString(source));
    source->release();
    EXPECT_STREQ(s.text(), japaneseShiftJis);

    UnicodeText* back = s.createCFString();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(units(back), japanese);
    back->release();
}

TEST(FString, JapaneseFailsInMacRoman)
{
    LanguageGuard language(0);
    UnicodeText* source = makeText(japanese);
    FString s("before");
    EXPECT_FALSE(s.fromCFString(source));
    EXPECT_STREQ(s.text(), "before");
    source->release();

    FString shiftJis(japaneseShiftJis);
    UnicodeText* asMacRoman = shiftJis.createCFString();
    ASSERT_NE(asMacRoman, nullptr);  // every Mac Roman byte means something...
    EXPECT_NE(units(asMacRoman), japanese);  // ...but not this text
    asMacRoman->release();
}

TEST(FString, ExplicitEncodingIsUsedWhateverTheLanguage)
{
    LanguageGuard language(ULanguageInfo::japanese);
    UnicodeText* source = makeText(japanese);
    FString s("before");
    EXPECT_FALSE(s.fromCFString(source, encoding::ascii));
    EXPECT_STREQ(s.text(), "before");
    source->release();

    UnicodeText* plain = makeText(u"plain");
    EXPECT_TRUE(s.fromCFString(plain, encoding::ascii));
    EXPECT_STREQ(s.text(), "plain");
    plain->release();

    EXPECT_EQ(FString("\x8E").createCFString(encoding::ascii), nullptr);
}

TEST(FString, MacRomanRoundTrip)
{
    LanguageGuard language(0);
    FString s("caf\x8E");
    UnicodeText* text = s.createCFString();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(units(text), u"caf\u00E9");
    FString back;
    EXPECT_TRUE(back.fromCFString(text));
    EXPECT_STREQ(back.text(), "caf\x8E");
    text->release();
}

TEST(FString, LanguageIsAskedAtEachConversion)
{
    UnicodeText* source = makeText(japanese);
    FString s;
    {
        LanguageGuard language(0);
        EXPECT_FALSE(s.fromCFString(source));
    }
    {
        LanguageGuard language(ULanguageInfo::japanese);
        EXPECT_TRUE(s.fromCFString(source));
    }
    source->release();
}

TEST(FString, UnicodeConversionsStayAscii)
{
    // Even with Japanese as the language, the UTF-16 forms convert through ASCII.
    LanguageGuard language(ULanguageInfo::japanese);
    FString s("keep");
    EXPECT_FALSE(s.assignUnicode(japanese.c_str()));
    EXPECT_TRUE(s.assignUnicode(u"ascii"));
    EXPECT_STREQ(s.text(), "ascii");

    char16_t buffer[16];
    EXPECT_FALSE(FString(japaneseShiftJis).copyToUnicode(buffer));
}

TEST(FString, ConversionThroughTheBaseClassUsesTheOverride)
{
    LanguageGuard language(0);
    FString s;
    FTypes::String& base = s;
    UnicodeText* source = makeText(u"\u00E9");
    EXPECT_TRUE(base.fromCFString(source));  // Mac Roman, not the base's ASCII
    EXPECT_STREQ(s.text(), "\x8E");
    source->release();
}

TEST(FString, EqualityFollowsTheGlobalCaseSwitch)
{
    const int32 saved = FTypes::String::getCaseSensitivity();
    struct Case
    {
        const char* a;
        const char* b;
        int32 caseSwitch;
        bool equal;
    };
    const Case cases[] = {
        {"text", "text", 1, true}, {"text", "Text", 1, false}, {"text", "Text", 0, true},
        {"", "", 1, true},         {"", "a", 1, false},        {"ab", "abc", 0, false},
    };
    for (const Case& c : cases) {
        FTypes::String::setCaseSensitivity(c.caseSwitch);
        EXPECT_EQ(FString(c.a) == FString(c.b), c.equal) << c.a << " / " << c.b << " switch " << c.caseSwitch;
        EXPECT_EQ(FString(c.a) != FString(c.b), !c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(FString(c.a) == FTypes::String(c.b), c.equal) << c.a << " / " << c.b;
    }
    FTypes::String::setCaseSensitivity(saved);
    EXPECT_TRUE(FString() == emptyFString);
}

// ---- stream form -----------------------------------------------------------

namespace {

using Bytes = std::vector<uint8>;

Bytes contentOf(const FMemoryStream& stream)
{
    return Bytes(stream.getData(), stream.getData() + stream.getSize());
}

// A memory stream holding bytes, positioned at its start.
void fill(FMemoryStream& stream, const Bytes& bytes)
{
    stream.writeRaw(bytes.data(), static_cast<int64>(bytes.size()));
    stream.rewind();
}

Bytes littleEndian(int32 value)
{
    const auto u = static_cast<uint32>(value);
    return {uint8(u), uint8(u >> 8), uint8(u >> 16), uint8(u >> 24)};
}

}  // namespace

TEST(FStringStream, EmptyStringIsFourZeroBytesAndReadsBackEmpty)
{
    FMemoryStream stream;
    ASSERT_TRUE(FString().writeStream(stream));
    ASSERT_TRUE(FString("").writeStream(stream));
    EXPECT_EQ(contentOf(stream), Bytes(8, 0));

    stream.rewind();
    FString read("old");
    ASSERT_TRUE(read.readStream(stream));
    EXPECT_TRUE(read.isEmpty());
    EXPECT_EQ(stream.tell(), 4);
}

TEST(FStringStream, TextIsLengthWithNulThenCharactersAndNulInTheStreamsByteOrder)
{
    FMemoryStream little;
    ASSERT_TRUE(FString("ab").writeStream(little));
    EXPECT_EQ(contentOf(little), (Bytes{3, 0, 0, 0, 'a', 'b', 0}));

    FMemoryStream big;
    big.byteOrder = FStreamer::kBigEndian;
    ASSERT_TRUE(FString("ab").writeStream(big));
    EXPECT_EQ(contentOf(big), (Bytes{0, 0, 0, 3, 'a', 'b', 0}));

    big.rewind();
    FString read;
    ASSERT_TRUE(read.readStream(big));
    EXPECT_STREQ(read.text(), "ab");
    EXPECT_EQ(big.tell(), 7);
}

TEST(FStringStream, LongestAcceptedTextIs50000BytesWithItsNul)
{
    const FString longest(FTypes::String(49999, 'x'));
    FMemoryStream stream;
    ASSERT_TRUE(longest.writeStream(stream));
    EXPECT_EQ(stream.getSize(), 4 + 50000);
    stream.rewind();
    FString read;
    ASSERT_TRUE(read.readStream(stream));
    EXPECT_EQ(read.length(), 49999);
    EXPECT_EQ(stream.tell(), 4 + 50000);
}

TEST(FStringStream, LengthAbove50000IsSkippedAndLeavesTheStringAsItWas)
{
    FMemoryStream stream;
    stream.writeInt32(50001);
    const Bytes text(50001, 'y');
    stream.writeRaw(text.data(), 50001);
    stream.writeInt32(0);
    stream.rewind();

    FString read("kept");
    EXPECT_FALSE(read.readStream(stream));
    EXPECT_STREQ(read.text(), "kept");
    EXPECT_EQ(stream.tell(), 4 + 50001);
    // The next field is found where it belongs.
    EXPECT_TRUE(read.readStream(stream));
    EXPECT_TRUE(read.isEmpty());
}

TEST(FStringStream, DamagedInputIsRefused)
{
    struct Case
    {
        const char* name;
        Bytes input;
        const char* textAfter;  // what the string holds afterwards; it started as "old"
    } cases[] = {
        {"no length at all", {}, "old"},
        {"length cut short", {3, 0}, "old"},
        {"negative length", littleEndian(-1), ""},
        {"text shorter than its length", {4, 0, 0, 0, 'a', 'b'}, ""},
        {"forged length, few bytes", {0x50, 0xC3, 0, 0, 'a', 'b', 0}, ""},  // 50000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedStream stream(c.input);
        FString read("old");
        EXPECT_FALSE(read.readStream(stream));
        EXPECT_STREQ(read.text(), c.textAfter);
        EXPECT_LE(stream.largestRequest, 50000);
    }
}

TEST(FStringStream, MissingNulIsSuppliedInPlaceOfTheLastByte)
{
    FMemoryStream stream;
    fill(stream, {3, 0, 0, 0, 'a', 'b', 'c'});
    FString read;
    ASSERT_TRUE(read.readStream(stream));
    EXPECT_STREQ(read.text(), "ab");
}

TEST(FStringStream, TextArrivingInPiecesIsReadWhole)
{
    ScriptedStream stream({6, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0});
    stream.maxChunk = 2;
    stream.shortFrom = 4;
    FString read;
    ASSERT_TRUE(read.readStream(stream));
    EXPECT_STREQ(read.text(), "hello");
}

TEST(FStringStream, WriteThatTheStreamRefusesFails)
{
    ScriptedStream stream;
    stream.refuseWrites = true;
    EXPECT_FALSE(FString("ab").writeStream(stream));
    EXPECT_FALSE(FString().writeStream(stream));
}

TEST(FStringStream, ArchiveFormIsTheStreamFormOnTheArchivesStream)
{
    FMemoryStream stream;
    {
        TestArchive archive(&stream, true);
        ASSERT_TRUE(FString("ab").writeArchive(archive));
        EXPECT_EQ(archive.getError(), FArchive::kNoError);
    }
    EXPECT_EQ(contentOf(stream), (Bytes{3, 0, 0, 0, 'a', 'b', 0}));

    stream.rewind();
    TestArchive reader(&stream, false);
    FString read;
    ASSERT_TRUE(read.readArchive(reader));
    EXPECT_STREQ(read.text(), "ab");

    // Past the end the archive records the failure, and it stays recorded.
    EXPECT_FALSE(read.readArchive(reader));
    EXPECT_EQ(reader.getError(), FArchive::kBadStream);
}

TEST(FStringStream, ArchiveWriteThatTheStreamRefusesRecordsTheError)
{
    ScriptedStream stream;
    stream.refuseWrites = true;
    TestArchive archive(&stream, true);
    EXPECT_FALSE(FString("ab").writeArchive(archive));
    EXPECT_NE(archive.getError(), FArchive::kNoError);
}
