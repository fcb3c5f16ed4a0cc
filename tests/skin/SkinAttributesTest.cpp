/*
 * Checks the helpers that turn attribute text into flags, choices, numbers, rectangles, colours
 * and truth values, and some of the writers that go the other way. Most tests run a table of texts
 * through one or two helpers, with a small List object providing the attribute. Output variables
 * start with a marker such as 9, 77 or 0x777777, which shows whether a failed read left them
 * alone. Missing attributes, present but unreadable ones and readable ones are kept apart, because
 * the helpers answer differently for each.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "containers/CmArray.h"
#include "gui/graphics/FTypesGeometry.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UScheme.h"
#include "io/FXmlParser.h"
#include "skin/SkinAttributes.h"

namespace {

// Each word stands for one bit, so several can be combined; the row with a null word ends the
// table.
constexpr FlagWord kSides[] = {{"left", 0x100}, {"top", 0x200}, {"right", 0x400}, {"bottom", 0x800}, {nullptr, 0}};
// The order of the rows matters for choices, where the first match wins, and for writing, which
// follows the table. "push" has the value 0, so it can be a choice but never adds a flag.
constexpr FlagWord kKinds[] = {{"push", 0},      {"onoff", 1},  {"on", 2},    {"multiple", 8},
                               {"huge", 1LL << 40}, {"vertical", 4}, {nullptr, 0}};

// An owning attribute list holding one attribute.
struct List
{
    // Without a name the list is initialised but stays empty, which serves the tests for missing
    // attributes.
    List(const char* name = nullptr, const char* value = nullptr)
    {
        initAttributeList(list);
        if (name)
            setAttribute(list, name, value);
    }
    CmArray list;
};

}  // namespace

// In "lefttop left" the first "left" runs into "top", and the later whole word is not tried, so
// the result is 0. Digits, hyphens, commas and spaces all end a word: "2left-top" gives 0x100 +
// 0x200 = 0x300.
TEST(SkinAttributes, WholeWordRuleLooksAtTheFirstOccurrenceOnly)
{
    struct Case
    {
        const char* text;
        int32 flags;
    };
    for (const Case& c : {Case{"left|top", 0x300}, Case{"lefttop", 0}, Case{"lefttop left", 0},
                          Case{"left, right bottom", 0xD00}, Case{"2left-top", 0x300}, Case{"", 0},
                          Case{"LEFT", 0}, Case{"topmost", 0}})
        EXPECT_EQ(parseFlagWords(c.text, kSides), c.flags) << c.text;
    EXPECT_EQ(parseFlagWords(nullptr, kSides), 0);
    EXPECT_TRUE(occursAsWholeWord("vertical-small", "vertical"));
    EXPECT_FALSE(occursAsWholeWord("verticals", "vertical"));
}

TEST(SkinAttributes, ChoiceTakesTheFirstRowThatOccursFlagsOrEveryRow)
{
    // "on" stands whole in "on multiple"; "onoff" comes first in the table.
    EXPECT_EQ(parseChoiceWord("multiple on", kKinds), 2);
    EXPECT_EQ(parseChoiceWord("onoff", kKinds), 1);
    // The same text yields 2 as a choice, because "on" comes before "multiple" in the table, but 2
    // + 8 = 10 as flags, where every row is tried.
    EXPECT_EQ(parseFlagWords("multiple on", kKinds), 10);
    EXPECT_EQ(parseChoiceWord("nothing", kKinds), 0);
    // A row beyond the low 32 bits neither reads nor writes.
    EXPECT_EQ(parseFlagWords("huge", kKinds), 0);
    FString text;
    writeFlagWords(0x500, kSides, text);
    EXPECT_STREQ(text.text(), "left|right");
    // The text still holds "left|right" from the call before, so the empty result shows that the
    // writer replaces it and does not append.
    writeFlagWords(0, kSides, text);
    EXPECT_STREQ(text.text(), "");
    // -1 has every bit set, so every row except the zero-valued "push" is written, in table order:
    // "vertical" comes last although its value is 4.
    writeFlagWords(-1, kKinds, text);
    EXPECT_STREQ(text.text(), "onoff|on|multiple|huge|vertical");
    EXPECT_STREQ(writeChoiceWord(0, kKinds), "push");
    EXPECT_STREQ(writeChoiceWord(8, kKinds), "multiple");
    // A choice must equal one row exactly; 3 is "onoff" and "on" together, which no single row
    // holds, so the result is empty.
    EXPECT_STREQ(writeChoiceWord(3, kKinds), "");
}

TEST(SkinAttributes, NumbersPointsRectsAndSizes)
{
    struct Case
    {
        const char* text;
        bool read;
        FTypes::Rect rect;
    };
    // A "*" stands for the largest 32-bit value and whatever follows it up to the comma is
    // skipped, as in "*5". Numbers out of range are clamped. Blanks may come before a number or at
    // the very end, but not before a comma: "1 ,2,3,4" fails. On failure the rectangle keeps its
    // 9s.
    for (const Case& c : {Case{"1,2,3,4", true, {1, 2, 3, 4}}, Case{" 1, -2, +3,4 ", true, {1, -2, 3, 4}},
                          Case{"0,0,*,*", true, {0, 0, 2147483647, 2147483647}},
                          Case{"*5,0,0,0", true, {2147483647, 0, 0, 0}},
                          Case{"-99999999999,0,0,0", true, {-2147483647 - 1, 0, 0, 0}},
                          Case{"1,2,3", false, {9, 9, 9, 9}}, Case{"1 ,2,3,4", false, {9, 9, 9, 9}},
                          Case{"a,b,c,d", false, {9, 9, 9, 9}}})
    {
        List l("rect", c.text);
        FTypes::Rect rect(9, 9, 9, 9);
        EXPECT_EQ(getRectAttribute(l.list, "rect", rect), c.read) << c.text;
        EXPECT_EQ(rect.left, c.rect.left) << c.text;
        EXPECT_EQ(rect.top, c.rect.top) << c.text;
        EXPECT_EQ(rect.right, c.rect.right) << c.text;
        EXPECT_EQ(rect.bottom, c.rect.bottom) << c.text;
    }
    List size("size", "0,0,*,*");
    FTypes::Point point(5, 5);
    int32 width = 0;
    int32 height = 0;
    // Width and height are returned as they were read, so "*" stays the largest value and is not
    // added to the position.
    ASSERT_TRUE(getSizeAttribute(size.list, "size", point, width, height));
    EXPECT_EQ(point.h, 0);
    EXPECT_EQ(width, 2147483647);
    EXPECT_EQ(height, 2147483647);
    List pt("at", "3,-4");
    ASSERT_TRUE(getPointAttribute(pt.list, "at", point));
    EXPECT_EQ(point.v, -4);
    EXPECT_FALSE(getPointAttribute(pt.list, "none", point));
}

TEST(SkinAttributes, IntegersAndHexadecimal)
{
    struct Case
    {
        const char* text;
        int32 asInteger;  // getIntAttribute from 77
        int32 orDefault;  // getIntAttributeOr with default 5
    };
    // Leading digits are enough, so "12px" is 12. Only getIntAttributeOr reads "#" as hexadecimal:
    // "#1F" is 31 there but leaves 77 in the other. "#FFFFFFFF" fills all 32 bits and becomes -1.
    // With no readable number, one keeps the old value and the other returns the default.
    for (const Case& c : {Case{"12px", 12, 12}, Case{"px", 77, 5}, Case{"#1F", 77, 31}, Case{"#zz", 77, 5},
                          Case{"  -8", -8, -8}, Case{"#FFFFFFFF", 77, -1}, Case{"", 77, 5}})
    {
        List l("v", c.text);
        int32 value = 77;
        // True means that the attribute exists, not that a number was read: "px" and the empty
        // text also return true.
        EXPECT_TRUE(getIntAttribute(l.list, "v", value));
        EXPECT_EQ(value, c.asInteger) << c.text;
        EXPECT_EQ(getIntAttributeOr(l.list, "v", 5), c.orDefault) << c.text;
    }
    List empty;
    int32 value = 77;
    EXPECT_FALSE(getIntAttribute(empty.list, "v", value));
    EXPECT_EQ(value, 77);
    EXPECT_EQ(getIntAttributeOr(empty.list, "v", 5), 5);
}

TEST(SkinAttributes, ColoursByTextSchemeNameThenSkinColour)
{
    UScheme scheme;
    UScheme* savedDefault = UScheme::getDefaultScheme();
    UScheme::setDefaultScheme(&scheme);
    scheme.getColor(UScheme::getColorId("frame")) = UColor(uint32(0x102030));
    scheme.setSkinColor("brand", UColor(uint32(0xA0B0C0)));
    // "frame" exists both as a scheme colour and as a skin colour; the expected 0x102030 shows
    // that the scheme's own colour is asked first.
    scheme.setSkinColor("frame", UColor(uint32(0x010101)));
    struct Case
    {
        const char* text;
        bool found;
        uint32 rgb;
    };
    // An unknown name returns false and leaves the marker colour 0x777777 unchanged.
    for (const Case& c : {Case{"#FF0000", true, 0xFF0000}, Case{"frame", true, 0x102030},
                          Case{"brand", true, 0xA0B0C0}, Case{"nosuch", false, 0x777777}})
    {
        List l("color", c.text);
        UColor color(uint32(0x777777));
        EXPECT_EQ(getColorAttribute(l.list, "color", color), c.found) << c.text;
        EXPECT_EQ(color.getRGB(), c.rgb) << c.text;
    }
    UScheme::setDefaultScheme(savedDefault);
}

TEST(SkinAttributes, SetReplacesInPlaceAndAppendJoins)
{
    List l("a", "1");
    setAttribute(l.list, "b", "2");
    // Setting an existing name changes its value in place: the count stays 2 and "a" keeps index
    // 0.
    setAttribute(l.list, "a", "3");
    ASSERT_EQ(l.list.getCount(), 2);
    EXPECT_STREQ(getAttributeName(l.list, 0), "a");
    EXPECT_STREQ(getAttributeValueAt(l.list, 0), "3");
    // Index 2 is one past the end and yields null.
    EXPECT_EQ(getAttributeName(l.list, 2), nullptr);
    // On a missing attribute, append creates it without a leading separator.
    appendAttribute(l.list, "c", "x", ',');
    EXPECT_STREQ(getAttributeValue(l.list, "c"), "x");
    appendAttribute(l.list, "c", "y", ',');
    EXPECT_STREQ(getAttributeValue(l.list, "c"), "x,y");
    // Appending empty text changes nothing; otherwise a trailing separator would be left, as in
    // "x,y,".
    appendAttribute(l.list, "c", "", ',');
    EXPECT_STREQ(getAttributeValue(l.list, "c"), "x,y");
    EXPECT_EQ(getAttributeValue(l.list, "missing"), nullptr);
    // getAttributeValue reports a missing attribute as null, getAttributeText as an empty string,
    // so only the first can tell missing from empty.
    EXPECT_STREQ(getAttributeText(l.list, "missing"), "");
    setIntAttributeHex(l.list, "h", 255, true);
    EXPECT_STREQ(getAttributeValue(l.list, "h"), "#FF");
    setSizeAttribute(l.list, "s", FTypes::Point(1, 2), 3, 4);
    EXPECT_STREQ(getAttributeValue(l.list, "s"), "1,2,3,4");
    // The copy is a new list that the caller owns, hence the unique_ptr.
    std::unique_ptr<CmArray> copy(copyAttributeList(l.list));
    EXPECT_EQ(copy->getCount(), l.list.getCount());
    EXPECT_STREQ(getAttributeValue(*copy, "c"), "x,y");
}

TEST(SkinAttributes, TruthWords)
{
    // Case does not matter, and the word may stand inside longer text. "10" counts as true while
    // "on" does not.
    for (const char* yes : {"1", "10", "Yes", "TRUE", "a true story"})
        EXPECT_TRUE(isTruthWord(yes)) << yes;
    for (const char* no : {"", "no", "on", "0", "tru"})
        EXPECT_FALSE(isTruthWord(no)) << no;
    List l;
    // A missing attribute returns the default passed in, here true.
    EXPECT_TRUE(getTruthAttribute(l.list, "x", true));
}
