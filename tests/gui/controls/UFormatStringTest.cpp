/*
 * Checks how text is split into lines, measured, drawn and shortened. A subclass with fixed byte
 * widths replaces measuring and drawing, so expected breaks can be worked out by counting
 * characters. The static functions have no such object to override, so their tests select the
 * fixed-metric text engine instead. Line breaking depends on the global application language, so
 * each test sets it through a scope object before it lays anything out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/DrawDeviceTestSupport.h"
#include "gui/controls/UFormatString.h"
#include "gui/views/ULanguageInfo.h"
#include "platform/draw/TextEngine.h"

namespace {

// Every byte 10 pixels wide, every line 11 high (12 with the leading); the
// lines drawn are recorded.
class TenPixelFormat : public UFormatString
{
public:
    TenPixelFormat(const char* text, const URect& rect, int32 layoutFlags = 0)
        : UFormatString(rect, UFont(), layoutFlags)
    {
        // The layout is started here and not by the base constructor, because the overrides below
        // are reached through virtual calls only once the base part is complete.
        layout(text);
    }
    // Counts bytes, not characters, so a double-byte pair is 20 wide. The text must not be null,
    // since a std::string is built from it.
    int32 getTextWidth(const char* text) override { return int32(std::string(text).size()) * 10; }
    void getTextRect(const char* text, URect& rect) override { rect = URect(0, 0, getTextWidth(text), 11); }
    // Paints nothing; it keeps what the base class worked out for the line, so the tests can check
    // placement without reading pixels.
    void drawLine(UDrawDevice*, const char* text, const URect& rect, int32 alignment, int32 margin) override
    {
        drawn.push_back({text, rect, alignment, margin});
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> all;
        for (int32 i = 0; i < getLineCount(); ++i)
            all.push_back(getLine(i));
        return all;
    }
    struct Drawn
    {
        // A copy, so the record does not depend on how long the caller's text lives.
        std::string text;
        URect rect;
        int32 alignment;
        int32 margin;
    };
    std::vector<Drawn> drawn;
};

// Sets the application language for one test and puts the former back.
class LanguageScope
{
public:
    // The former language is read in the initialiser, before the body replaces it. In the other
    // order the destructor would put back the new language.
    explicit LanguageScope(int32 language) : former(ULanguageInfo::getLanguage())
    {
        ULanguageInfo::setLanguage(language);
    }
    ~LanguageScope() { ULanguageInfo::setLanguage(former); }
    // A copy would restore the language a second time, at the end of its own life.
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    int32 former;
};

using Lines = std::vector<std::string>;

}  // namespace

// Asked to (kBreakLongWords), the layout breaks a word wider than the width
// (a path) where the line ends, and every line fits with the pixel of margin
// it is drawn with; words that fit still wrap whole at the spaces.
TEST(UFormatString, LinesBreakAtWordsAndLineBreaks)
{
    LanguageScope english(ULanguageInfo::english);
    constexpr int32 kBreak = UFormatString::kBreakLongWords;
    struct Case
    {
        const char* what;
        const char* text;
        int32 width;
        Lines lines;
        // Rows that leave this out are laid out without breaking long words.
        int32 flags = 0;
    };
    // Without the flag a line may fill the width exactly: in "ab\tcd" at 70 the second line is
    // five spaces and two letters, 70 pixels. With the flag one pixel is held back: "one two" is
    // 70 wide, so it wraps at width 70 and stays whole at 76. At width 51 a long word is cut after
    // five letters, and its rest "rd" shares a line with the "b" that follows.
    const Case cases[] = {
        {"wraps before the word that does not fit", "one two three", 75, {"one two", "three"}},
        {"a word wider than the width stays whole", "a verylongword b", 50, {"a", "verylongword", "b"}},
        {"CR LF, then one empty line per further break", "a\r\n\r\nb", 500, {"a", "", "b"}},
        {"a closing LF adds nothing", "a\n", 500, {"a"}},
        {"a leading LF adds nothing", "\nabc", 500, {"abc"}},
        {"two leading LFs give one empty line", "\n\nabc", 500, {"", "abc"}},
        {"LF CR is one break", "a\n\rb", 500, {"a", "b"}},
        {"CR CR is one empty line", "a\r\rb", 500, {"a", "", "b"}},
        {"escapes stay text in single-byte mode", "ab\\ncd", 500, {"ab\\ncd"}},
        {"leading tabs become five spaces each", "\t\tx", 500, {"          x"}},
        {"a tab inside a line stays", "a\tb", 500, {"a\tb"}},
        {"a tab measures as five spaces", "ab\tcd", 70, {"ab", "     cd"}},
        {"a wrap before a line break makes one break", "aaaa bbbb\ncc", 50, {"aaaa", "bbbb", "cc"}},
        {"a null text has no lines", nullptr, 100, {}},
        {"a wrapped tab and a word wider than the line", "ab\tcdefgh ij", 30, {"ab", "     cdefgh", "ij"}},
        {"no width at all: a word a line", "ab cd", -10, {"ab", "cd"}},
        {"asked to break: words that fit wrap whole", "one two three", 76, {"one two", "three"}, kBreak},
        {"asked to break: the margin counts", "one two three", 70, {"one", "two", "three"}, kBreak},
        {"the long word starts a line and fills each", "a verylongword b", 51, {"a", "veryl", "ongwo", "rd b"}, kBreak},
        {"a path between words", "see /usr/lib/vst/x.so now", 81, {"see", "/usr/lib", "/vst/x.s", "o now"}, kBreak},
        {"a long word after a line break", "ab\nabcdefgh", 31, {"ab", "abc", "def", "gh"}, kBreak},
        {"a long word beside a leading tab", "\tabcdefgh", 81, {"     abc", "defgh"}, kBreak},
        {"a line narrower than a character still moves on", "abc", 5, {"a", "b", "c"}, kBreak},
    };
    for (const Case& c : cases) {
        TenPixelFormat format(c.text, URect(0, 0, c.width, 10), c.flags);
        EXPECT_EQ(format.lines(), c.lines) << c.what;
        // Checks the fit just for rows that ask for breaking, as the others may hold a word wider
        // than the line. One-character lines are left out because a line takes at least one
        // character, even 10 pixels in a width of 5.
        for (int32 i = 0; c.flags != 0 && i < format.getLineCount(); ++i)
            if (format.getLine(i).size() > 1)
                EXPECT_LT(format.getTextWidth(format.getLine(i).c_str()), c.width)
                    << c.what << ": " << format.getLine(i);
    }
}

TEST(UFormatString, OnlyMeasuredLinesSetTheLineHeight)
{
    LanguageScope english(ULanguageInfo::english);
    // Three breaks with no text give two empty lines; nothing is measured, so the height stays 0.
    TenPixelFormat breaks("\n\n\n", URect(0, 0, 100, 10));
    EXPECT_EQ(breaks.lines(), (Lines{"", ""}));
    EXPECT_EQ(breaks.getLineHeight(), 0);
    TenPixelFormat text("ab\ncdef", URect(0, 0, 100, 10));
    EXPECT_EQ(text.getLineHeight(), 12);  // 11 and a leading of 1
    EXPECT_EQ(text.getTextHeight(), 24);
    // The wider line, "cdef", is 4 times 10.
    EXPECT_EQ(text.getMaxWidth(), 40);
}

TEST(UFormatString, DoubleByteModeBreaksBetweenCharactersAndAtEscapes)
{
    LanguageScope japanese(ULanguageInfo::japanese);
    struct Case
    {
        const char* what;
        std::string text;
        int32 width;
        Lines lines;
    };
    // Byte counting makes the pair 20 wide. In "a", pair, "b" at width 25, "a" with the pair needs
    // 30 and so does the pair with "b", so each lands on its own line.
    const std::string pair = "\x82\xa0";  // one character: a lead byte and its trail byte
    const Case cases[] = {
        {"the escape \\n breaks", "ab\\ncd", 500, {"ab", "cd"}},
        {"\\r\\n is one break", "ab\\r\\ncd", 500, {"ab", "cd"}},
        {"characters wrap where the width ends", "abcdef", 35, {"abc", "def"}},
        {"a pair is never split", "a" + pair + "b", 25, {"a", pair, "b"}},
        {"a character wider than the width gets its own line", "ab", 5, {"a", "b"}},
    };
    for (const Case& c : cases) {
        TenPixelFormat format(c.text.c_str(), URect(0, 0, c.width, 10));
        EXPECT_EQ(format.lines(), c.lines) << c.what;
    }
    // The leading depends on the language: the same 11 pixel text is 12 high in English and 13
    // here.
    TenPixelFormat leading("xy", URect(0, 0, 100, 10));
    EXPECT_EQ(leading.getLineHeight(), 13);  // a leading of 2
}

TEST(UFormatString, DrawingPlacesTheLinesByTheFlags)
{
    LanguageScope english(ULanguageInfo::english);
    DeviceFixture device;
    struct Case
    {
        const char* what;
        int32 flags;
        int32 firstTop;  // of the first line drawn
        int32 alignment;
        const char* firstText;
    };
    // Three lines of 12 in a rectangle 100 high from 10.
    const Case cases[] = {
        {"no flag centres vertically", 0, 10 + 32, 0, "aa"},
        {"left alignment still centres", 1, 10 + 32, 1, "aa"},
        {"3 is centred too", 3, 10 + 32, 0, "aa"},
        {"any other flag puts the text at the top", 4 | 2, 10, 2, "aa"},
        {"word wrap puts it at the top", 0x40, 10, 0, "aa"},
        {"from the bottom: the last line ends at the bottom", 0x20, 110 - 12, 0, "cc"},
    };
    for (const Case& c : cases) {
        TenPixelFormat format("aa\nbb\ncc", URect(0, 10, 100, 110));
        format.draw(device.device, c.flags);
        // Stops the test here on a wrong count, since the entries 0 and 2 are read below.
        ASSERT_EQ(format.drawn.size(), 3u) << c.what;
        EXPECT_EQ(format.drawn[0].text, c.firstText) << c.what;
        EXPECT_EQ(format.drawn[0].rect, URect(0, c.firstTop, 100, c.firstTop + 12)) << c.what;
        EXPECT_EQ(format.drawn[0].alignment, c.alignment) << c.what;
        EXPECT_EQ(format.drawn[0].margin, 1) << c.what;
        // Drawing from the bottom moves up a line at a time, so the third line drawn lies above
        // the first.
        const int32 step = (c.flags & 0x20) ? -12 : 12;
        EXPECT_EQ(format.drawn[2].rect.top, c.firstTop + 2 * step) << c.what;
    }
}

TEST(UFormatString, EmptyLinesKeepTheirPlaceWhenDrawn)
{
    LanguageScope english(ULanguageInfo::english);
    DeviceFixture device;
    // The layout has four lines, "a", two empty ones and "b". The empty ones are not passed to
    // drawLine but still move the position, so "b" starts at 3 times 12.
    TenPixelFormat format("a\n\n\nb", URect(0, 0, 100, 100));
    format.draw(device.device, 0x10);
    ASSERT_EQ(format.drawn.size(), 2u);
    EXPECT_EQ(format.drawn[1].rect.top, 36);  // after two empty lines
}

TEST(UFormatString, ShorteningCutsTheMiddleOrTheEnd)
{
    LanguageScope english(ULanguageInfo::english);
    // truncate is static and measures with the font it is given, so the 10 pixel overrides do not
    // apply.
    tw::platform::selectTextEngine(tw::platform::TextEngineKind::FixedMetric);
    const UFont font(0, 10, 0, 0, 1.0f);  // 5 pixels a character
    struct Case
    {
        const char* what;
        const char* text;
        int32 width;
        int32 mode;
        bool answer;
        const char* result;
    };
    // Twenty letters are 100 pixels and just fit 100. At 60 both cuts leave 11 characters, 55
    // pixels: four and four around the dots, or six before and two after. The answer is not a sign
    // that the text was cut: it is true for a text that fits, for one no cut can make fit and for
    // an unknown mode. Among these rows it is false only for the short text.
    const Case cases[] = {
        {"fewer than 8 characters stay", "abcdefg", 10, 1, false, "abcdefg"},
        {"a text that fits stays", "abcdefghijklmnopqrst", 100, 1, true, "abcdefghijklmnopqrst"},
        {"the middle goes", "abcdefghijklmnopqrst", 60, 1, true, "abcd...qrst"},
        {"the end goes, the last two stay", "abcdefghijklmnopqrst", 60, 0, true, "abcdef...st"},
        {"no cut fits: unchanged", "abcdefghij", 5, 1, true, "abcdefghij"},
        {"an unknown mode leaves it", "abcdefghijklmnopqrst", 60, 7, true, "abcdefghijklmnopqrst"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row, because truncate changes the text in place.
        FString text(c.text);
        EXPECT_EQ(UFormatString::truncate(font, text, c.width, c.mode), c.answer) << c.what;
        EXPECT_STREQ(text.text(), c.result) << c.what;
    }
}

TEST(UFormatString, StaticMeasuresFollowTheLayout)
{
    LanguageScope english(ULanguageInfo::english);
    tw::platform::selectTextEngine(tw::platform::TextEngineKind::FixedMetric);
    const UFont font(0, 10, 0, 0, 1.0f);
    UPoint size;
    ASSERT_TRUE(UFormatString::measure("one two three\nfour", font, size));
    // The width is that of the longest line, "one two three" with 13 characters.
    EXPECT_EQ(size.h, 13 * 5);
    // The text has two lines, so half the height is one line; the checks below use it instead of a
    // fixed number.
    const int32 line = size.v / 2;
    EXPECT_GT(line, 0);
    // At 40 pixels "one two" takes 35 and "three" no longer fits beside it.
    EXPECT_EQ(UFormatString::measureHeight("one two three", 40, font), 2 * line);
    // With the flag too: 24 letters of 5 pixels in 31 pixels are four lines.
    const char* word = "abcdefghijklmnopqrstuvwx";
    // Without the flag the word stays whole on one line, though it is 120 pixels wide.
    EXPECT_EQ(UFormatString::measureHeight(word, 31, font), line);
    EXPECT_EQ(UFormatString::measureHeight(word, 31, font, UFormatString::kBreakLongWords), 4 * line);
    EXPECT_FALSE(UFormatString::measure("", font, size));
}
