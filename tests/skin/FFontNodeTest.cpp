// The scheme and font elements: "color", "size", "font" and "bitmapfont".
#include <gtest/gtest.h>

#include "gui/graphics/UFont.h"
#include "skin/FBitmapFontNode.h"
#include "skin/FColorNode.h"
#include "skin/FFontNode.h"
#include "skin/FSizeNode.h"
#include "skin/SkinElementTestSupport.h"

using namespace skintest;

namespace font_node_test {

// The written value is compared with what toText makes of the parsed colour, so this test fixes no
// spelling of its own for the text. It does require an empty "data" attribute to be written
// although none was given.
TEST(FColorNode, ValueIsAColourText)
{
    DefaultSchemeScope defaultScheme;
    auto node = parseNode(22, {{"name", "valuebar"}, {"value", "#A0A0A0"}});
    const auto& color = static_cast<const FColorNode&>(*node).getColor();
    EXPECT_EQ(color.getRGB(), 0xA0A0A0u);
    FString text;
    color.toText(text);
    EXPECT_EQ(writtenAttributes(*node), (Pairs{{"name", "valuebar"}, {"data", ""}, {"value", text.text()}}));

    // A text that is no colour leaves black with palette index -1.
    auto bad = parseNode(22, {{"name", "x"}, {"value", "nosuchcolour"}});
    // Index and RGB value are checked together because black alone would not show a failed parse:
    // "#000000" is black as well.
    EXPECT_EQ(static_cast<const FColorNode&>(*bad).getColor().getPaletteIndex(), -1);
    EXPECT_EQ(static_cast<const FColorNode&>(*bad).getColor().getRGB(), 0u);
}

// The palette index is not part of the record. Reading fills in the colour components and has to
// leave the index the node already holds untouched.
TEST(FColorNode, RecordKeepsThePaletteIndexOfTheNode)
{
    // Both byte orders are run because a swap missed in both writing and reading would cancel out
    // in a round trip. The comparison with the expected bytes catches it.
    for (const int16 order : {FStreamer::kLittleEndian, FStreamer::kBigEndian}) {
        FColorNode node("c");
        // Three different 16-bit components, one of them with a zero high byte, reveal swapped
        // components as well as swapped bytes.
        node.setColor(UColor(0x10, 0x2000, 0xFFFF));
        RecordBytes expected(order);
        expected.tag("c", "").color(0x10, 0x2000, 0xFFFF);
        const auto bytes = writeRecord(node, order);
        EXPECT_EQ(bytes, expected.get());
        FColorNode back;
        // The target node gets index 3 before reading. After reading, index 3 together with green
        // 0x2000 proves that the components were replaced and the index was not.
        UColor indexed(3);
        indexed.setPaletteIndex(3);
        back.setColor(indexed);
        ASSERT_TRUE(readRecord(back, bytes, order));
        EXPECT_EQ(back.getColor().getPaletteIndex(), 3);
        EXPECT_EQ(back.getColor().getGreen(), 0x2000);
        // One byte less leaves the last colour component incomplete, and the read has to report
        // that instead of accepting a partial colour.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
        FColorNode shortened;
        EXPECT_FALSE(readRecord(shortened, cut, order));
    }
}

// The value of a size element comes from one of three places: its own "value", else the scheme
// metric that carries its name, else 0.
TEST(FSizeNode, MissingValueTakesTheDefaultSchemesMetric)
{
    // The scope is created before any node and lives to the end of the test, so the same default
    // scheme holds while nodes are parsed and while their values are read.
    DefaultSchemeScope defaultScheme;
    // The expected number is asked from the scheme itself, so a changed default margin does not
    // break the test.
    const int32 margin = defaultScheme.scheme.getMetric(UScheme::getMetricId("margin"));
    auto named = parseNode(23, {{"name", "margin"}});
    EXPECT_EQ(static_cast<FSizeNode&>(*named).getValue(), margin);
    // No metric is called "gap", so the lookup finds nothing and the value is 0, not an error.
    auto other = parseNode(23, {{"name", "gap"}});
    EXPECT_EQ(static_cast<FSizeNode&>(*other).getValue(), 0);
    // The name still matches a metric here, yet the explicit 17 wins over it.
    auto given = parseNode(23, {{"name", "margin"}, {"value", "17"}});
    EXPECT_EQ(static_cast<FSizeNode&>(*given).getValue(), 17);
    EXPECT_EQ(writtenValue(*given, "value"), "17");
}

// The record is the common tag part followed by one signed 32-bit value. A negative number is used
// so that a lost sign would show.
TEST(FSizeNode, Record)
{
    for (const int16 order : {FStreamer::kLittleEndian, FStreamer::kBigEndian}) {
        FSizeNode node("rowheight", -20);
        RecordBytes expected(order);
        expected.tag("rowheight", "").i32(-20);
        const auto bytes = writeRecord(node, order);
        EXPECT_EQ(bytes, expected.get());
        FSizeNode back;
        ASSERT_TRUE(readRecord(back, bytes, order));
        EXPECT_EQ(back.getValue(), -20);
        // Two bytes less cut the 32-bit value in half, which must make the read fail.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 2);
        FSizeNode shortened;
        EXPECT_FALSE(readRecord(shortened, cut, order));
    }
}

// Style words are accepted in any order, split by blanks or by "|", and are written in a fixed
// order joined by "|". So "italic bold" gives 0x1 + 0x2 = 0x3 and comes back as "bold|italic".
TEST(FFontNode, Attributes)
{
    struct Case
    {
        Pairs in;
        int16 style;
        int32 mode;
        const char* styleOut;
        const char* modeOut;
    };
    // The mode has to match its word exactly: "opaque " with a trailing blank counts as unknown
    // and gives 0. Mode 0 is written as an empty text, so "transparent" and no mode at all look
    // the same afterwards.
    const Case cases[] = {
        {{{"style", "italic bold"}}, 0x3, 0, "bold|italic", ""},
        {{}, 0, 0, "", ""},
        {{{"style", "outline|condense"}, {"mode", "opaque"}}, 0x90, 1, "condense|outline", "opaque"},
        {{{"mode", "transparent"}}, 0, 0, "", ""},
        {{{"mode", "opaque "}}, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        AttributeList list(c.in);
        // A fresh node for each case keeps the style and mode of one case out of the next.
        FFontNode node;
        node.parseAttributes(list.get());
        EXPECT_EQ(node.getStyle(), c.style);
        EXPECT_EQ(node.getMode(), c.mode);
        EXPECT_EQ(writtenValue(node, "style"), c.styleOut);
        EXPECT_EQ(writtenValue(node, "mode"), c.modeOut);
    }
}

// Attributes that were not given, here "data", "style" and "mode", are written with empty values
// and not left out.
TEST(FFontNode, WritesItsAttributesInOrder)
{
    auto node = parseNode(38, {{"name", "label"}, {"face", "Geneva, Helvetica"}, {"size", "10"}, {"color", "#102030"}});
    EXPECT_EQ(writtenAttributes(*node), (Pairs{{"name", "label"},
                                               {"data", ""},
                                               {"face", "Geneva, Helvetica"},
                                               {"size", "10"},
                                               {"style", ""},
                                               {"mode", ""},
                                               {"color", "#102030"}}));
}

// Either a face or a name is enough, since getFont can work from a family or from a scheme font.
// With neither there is nothing to look up.
TEST(FFontNode, ValidWithAFaceOrAName)
{
    EXPECT_FALSE(parseNode(38, {})->isValid());
    EXPECT_TRUE(parseNode(38, {{"name", "label"}})->isValid());
    EXPECT_TRUE(parseNode(38, {{"face", "Geneva"}})->isValid());
}

// The record holds the tag part, the face text, a 32-bit size, style and mode as 16-bit values,
// and then the colour.
TEST(FFontNode, Record)
{
    for (const int16 order : {FStreamer::kLittleEndian, FStreamer::kBigEndian}) {
        auto node = parseNode(38, {{"name", "f"}, {"face", "Courier"}, {"size", "9"}, {"style", "bold"},
                                   {"mode", "opaque"}, {"color", "#FF0000"}});
        RecordBytes expected(order);
        // Each 8-bit colour part sits in the high byte of its 16-bit component, so the FF of
        // "#FF0000" is stored as 0xFF00.
        expected.tag("f", "").text("Courier").i32(9).i16(1).i16(1).color(0xFF00, 0, 0);
        const auto bytes = writeRecord(*node, order);
        EXPECT_EQ(bytes, expected.get());
        FFontNode back;
        ASSERT_TRUE(readRecord(back, bytes, order));
        // Comparing the written attributes covers all the fields of the node at once.
        EXPECT_EQ(writtenAttributes(back), writtenAttributes(*node));
        // Each proper prefix is tried, from no bytes at all up to one byte short, so a cut inside
        // or between any two fields must be noticed. The node is new each time and cannot pass on
        // data from an earlier read.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            FFontNode shortened;
            EXPECT_FALSE(readRecord(shortened, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)), order));
        }
    }
}

// When the face names a known family, the font is built from the node's own face and size, and the
// name "label" is not needed for a scheme lookup.
TEST(FFontNode, FamilyFontBeforeSchemeFont)
{
    DefaultSchemeScope defaultScheme;
    auto node = parseNode(38, {{"name", "label"}, {"face", "Courier"}, {"size", "9"}});
    UFont font;
    ASSERT_TRUE(static_cast<FFontNode&>(*node).getFont(font));
    EXPECT_EQ(font.getSize(), 9);
    // The expected name comes from a font made for the same family index, so the test does not
    // depend on how that font spells its name.
    EXPECT_STREQ(font.getName(), UFont(UFont::getFamilyIndex("Courier"), 9, 0, 0, 1.0f).getName());
}

// Without a usable face, the node's name selects a scheme font. Attributes set on the node are
// then laid over it, and those not set leave the scheme's values.
TEST(FFontNode, SchemeFontTakesColourStyleAndMode)
{
    DefaultSchemeScope defaultScheme;
    const UFont& schemeFont = defaultScheme.scheme.getFont(UScheme::getFontId("smalllabel"));

    auto plain = parseNode(38, {{"name", "smalllabel"}});
    UFont font;
    ASSERT_TRUE(static_cast<FFontNode&>(*plain).getFont(font));
    EXPECT_EQ(font.getSize(), schemeFont.getSize());
    EXPECT_EQ(font.getStyle(), schemeFont.getStyle());
    EXPECT_EQ(font.getColor(), schemeFont.getColor());

    // The same UFont is passed again, so this call also has to replace what the plain node left in
    // it. The style must come out as exactly 0x2, with no other bit.
    auto styled = parseNode(38, {{"name", "smalllabel"}, {"style", "italic"}, {"color", "#00FF00"}, {"mode", "opaque"}});
    ASSERT_TRUE(static_cast<FFontNode&>(*styled).getFont(font));
    EXPECT_EQ(font.getStyle(), 0x2);
    EXPECT_EQ(font.getColor().getRGB(), 0x00FF00u);
    EXPECT_EQ(font.getMode(), 1);

    // Neither the face nor the name can be found, and getFont reports this through its return
    // value.
    auto unknown = parseNode(38, {{"name", "nosuchfont"}, {"face", "No Such Face"}});
    EXPECT_FALSE(static_cast<FFontNode&>(*unknown).getFont(font));
}

// Attributes and record use different orders: "charwidth" is written before "columns" as an
// attribute, but follows both 16-bit numbers in the record.
TEST(FBitmapFontNode, AttributesAndRecord)
{
    for (const int16 order : {FStreamer::kLittleEndian, FStreamer::kBigEndian}) {
        auto node = parseNode(17, {{"name", "digits"},
                                   {"bitmap", "digitcells"},
                                   {"chars", "0123456789"},
                                   {"charwidth", "1=0.5;:=3"},
                                   {"givenwidth", "#C"},
                                   {"fallback", "face:Geneva|size:10"}});
        const auto& font = static_cast<const FBitmapFontNode&>(*node);
        // No "columns" was given, so 1 is the default. The "#" in "#C" marks a hexadecimal number,
        // giving 12, which is written back in decimal.
        EXPECT_EQ(font.getColumns(), 1);
        EXPECT_EQ(font.getGivenWidth(), 12);
        EXPECT_EQ(writtenAttributes(*node), (Pairs{{"name", "digits"},
                                                   {"data", ""},
                                                   {"bitmap", "digitcells"},
                                                   {"chars", "0123456789"},
                                                   {"charwidth", "1=0.5;:=3"},
                                                   {"columns", "1"},
                                                   {"givenwidth", "12"},
                                                   {"fallback", "face:Geneva|size:10"}}));
        RecordBytes expected(order);
        expected.tag("digits", "").text("digitcells").text("0123456789").i16(1).i16(12).text("1=0.5;:=3");
        expected.text("face:Geneva|size:10");
        const auto bytes = writeRecord(*node, order);
        EXPECT_EQ(bytes, expected.get());
        FBitmapFontNode back;
        ASSERT_TRUE(readRecord(back, bytes, order));
        EXPECT_EQ(writtenAttributes(back), writtenAttributes(*node));
        // The lost byte belongs to the fallback text, the last field, so even damage at the very
        // end has to be refused.
        FBitmapFontNode shortened;
        EXPECT_FALSE(readRecord(shortened, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), order));
    }
}

// The fallback text is split at "|" into name:value pieces with blanks around them ignored. The
// font exists only after makeFallbackFont, so that call must come before getFallbackFont.
TEST(FBitmapFontNode, FallbackFont)
{
    DefaultSchemeScope defaultScheme;
    // Both pieces are blank, so nothing is described and no font is made.
    auto none = parseNode(17, {{"fallback", " | "}});
    auto& empty = static_cast<FBitmapFontNode&>(*none);
    empty.makeFallbackFont();
    EXPECT_EQ(empty.getFallbackFont(), nullptr);

    // The later of two pieces of one name counts.
    auto courier = parseNode(17, {{"fallback", "face:Times| size:10 |style:bold|face:Courier"}});
    auto& described = static_cast<FBitmapFontNode&>(*courier);
    described.makeFallbackFont();
    ASSERT_NE(described.getFallbackFont(), nullptr);
    EXPECT_STREQ(described.getFallbackFont()->getName(),
                 UFont(UFont::getFamilyIndex("Courier"), 10, 0, 0, 1.0f).getName());
    EXPECT_EQ(described.getFallbackFont()->getSize(), 10);
    EXPECT_EQ(described.getFallbackFont()->getStyle(), 0x1);

    // An unknown face still gives a font, unlike a blank description: family index 0 at the
    // default size 12.
    auto unknown = parseNode(17, {{"fallback", "face:No Such Face"}});
    auto& fallback = static_cast<FBitmapFontNode&>(*unknown);
    fallback.makeFallbackFont();
    ASSERT_NE(fallback.getFallbackFont(), nullptr);
    EXPECT_STREQ(fallback.getFallbackFont()->getName(), UFont(0, 12, 0, 0, 1.0f).getName());
    EXPECT_EQ(fallback.getFallbackFont()->getSize(), 12);
}

}  // namespace font_node_test
