#include <string>

#include <gtest/gtest.h>

#include "core/FString.h"
#include "gui/views/ULanguageInfo.h"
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
