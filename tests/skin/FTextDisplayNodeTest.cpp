// The text and value-box elements: "text" and the six built on it, and
// "updownbox".
#include <gtest/gtest.h>

#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "skin/FBitmapTextDisplayNode.h"
#include "skin/FOptionMenuNode.h"
#include "skin/FTextDisplayNode.h"
#include "skin/FUpDownBoxNode.h"
#include "skin/SkinElementTestSupport.h"

using namespace skintest;

namespace text_display_node_test {

// Gives the option test one way to read the field behind an attribute, whichever class the node
// has.
int32 optionField(const FTagNode& node, const char* attribute)
{
    // Made a string so that the comparisons below look at the characters and not at pointers.
    const std::string name(attribute);
    // This kind must be handled first: it is a view but not a text display, so the cast further
    // down would be invalid for it.
    if (node.getTagIndex() == FUpDownBoxNode::kKind)
        return static_cast<const FUpDownBoxNode&>(node).getStyle();
    const auto& text = static_cast<const FTextDisplayNode&>(node);
    if (name == "style")
        return text.getStyle();
    if (name == "just")
        return text.getJustification();
    // Any other attribute name ends up here, so a case for a new attribute needs its own branch
    // above.
    return text.getDisplayWidth();
}

// Each row gives kind, attribute, input, field value and the text written back. The high style
// bits depend on the class: 0x8001 is "border|immediate" for kind 61 but "border|rotate-90" for
// kind 67. Defaults decide what is written: a plain text starts at justification 0 and writes
// nothing for "center", while an option menu starts at 1 and must name it. Words that the
// attribute does not know, such as "middle", leave the default. Only one rotation is kept when two
// are given.
const OptionCase kOptionCases[] = {
    {60, "just", nullptr, 0, ""},
    {60, "just", "center", 0, ""},
    {60, "just", "right|bottom", 0x22, "right|bottom"},
    {60, "just", "middle", 0, ""},
    {65, "just", nullptr, 1, ""},
    {65, "just", "center", 0, "center"},
    {65, "just", "middle", 1, ""},
    {65, "just", "right", 2, "right"},
    {60, "style", "border|title-left", 0x1, "border"},
    {60, "style", "led ledmixmap autotooltip", 0x1060, "led|ledmixmap|autotooltip"},
    {61, "style", "border immediate", 0x8001, "border|immediate"},
    {61, "style", "always-notify", 0x10000, "always-notify"},
    {62, "style", "border popup-slider horiz-valuebar", 0x90001, "border|popup-slider|horiz-valuebar"},
    {62, "style", "no-slider close-after-change", 0x440000, "no-slider|close-after-change"},
    {63, "style", "border", 0x1, "border"},
    {66, "style", "no-navigation", 0x100, "no-navigation"},
    // An option menu pops down unless its style names "popdown" in any form.
    {65, "style", nullptr, 0x10000, "popdown"},
    {65, "style", "nopopdown", 0, "nopopdown"},
    {65, "style", "commandmenu|nopopdown", 0x20000, "commandmenu|nopopdown"},
    {65, "style", "", 0x10000, "popdown"},
    // "transparent" is a word of both tables, so it is written twice.
    {65, "style", "transparent", 0x10200, "transparent|transparent|popdown"},
    {67, "style", "border rotate-90", 0x8001, "border|rotate-90"},
    {67, "style", "rotate-180 rotate-90", 0x8000, "rotate-90"},
    {60, "displaywidth", nullptr, -1, "-1"},
    {60, "displaywidth", "200", 200, "200"},
    {64, "style", "leftright repeat", 0x82, "leftright|repeat"},
    {64, "style", nullptr, 0, ""},
};

class TextOptionTest : public testing::TestWithParam<OptionCase>
{
};

TEST_P(TextOptionTest, ReadsTheFieldAndWritesItBack)
{
    // The helper gets optionField as the way to look at the node, so the same check serves all the
    // kinds in the table.
    checkOptionCase(GetParam(), optionField);
}

INSTANTIATE_TEST_SUITE_P(Table, TextOptionTest, testing::ValuesIn(kOptionCases));

// An absent or empty style means "popdown" (0x10000). A menu without that bit must therefore write
// "nopopdown"; an empty text would turn it into a pop-down menu on the next reading.
TEST(FOptionMenuNode, MenuThatDoesNotPopDownReadsBackTheSame)
{
    for (const char* style : {"nopopdown", "rollover nopopdown", "popdown", ""}) {
        auto node = parseNode(65, {{"style", style}});
        auto again = parseNode(65, {{"style", writtenValue(*node, "style").c_str()}});
        EXPECT_EQ(static_cast<FOptionMenuNode&>(*again).getStyle(), static_cast<FOptionMenuNode&>(*node).getStyle())
            << style;
    }
}

TEST(FOptionMenuNode, PopupSizeIsARectangle)
{
    auto node = parseNode(65, {{"popup-size", "10,20,100,50"}});
    const URect& rect = static_cast<FOptionMenuNode&>(*node).getPopupRect();
    // The text holds left, top, width and height, while the rectangle holds edges: 10 + 100 = 110
    // and 20 + 50 = 70. Writing turns the edges back into a size.
    EXPECT_EQ(rect, URect(10, 20, 110, 70));
    EXPECT_EQ(writtenValue(*node, "popup-size"), "10,20,100,50");
    // With a number missing the whole value is ignored, and the rectangle stays at its default.
    auto bad = parseNode(65, {{"popup-size", "10,20,100"}});
    EXPECT_EQ(static_cast<FOptionMenuNode&>(*bad).getPopupRect(), URect());
}

TEST(FTextDisplayNode, BackgroundColourBecomesABrush)
{
    auto node = parseNode(60, {{"bgcolor", "#FF8000"}});
    UBrush* brush = static_cast<FTextDisplayNode&>(*node).getBrush();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->getColor().getRGB(), 0xFF8000u);
    EXPECT_EQ(writtenValue(*node, "bgcolor"), "#FF8000");

    // Text that is not a colour gives no brush at all, not a black one, so callers must expect
    // null. It is then written as an empty value.
    auto none = parseNode(60, {{"bgcolor", "no colour at all"}});
    EXPECT_EQ(static_cast<FTextDisplayNode&>(*none).getBrush(), nullptr);
    EXPECT_EQ(writtenValue(*none, "bgcolor"), "");
}

TEST(FTextDisplayNode, FamilyKinds)
{
    for (const int32 kind : {61, 62, 63, 65, 66, 67}) {
        std::unique_ptr<FTagNode> node(createTagNode(kind));
        EXPECT_TRUE(node->isKindOf(kind));
        EXPECT_TRUE(node->isKindOf(60));
        EXPECT_TRUE(node->isKindOf(46));
    }
    // The up/down box shares the view base but not the text one, so code that casts by kind 60
    // must not be given this node.
    std::unique_ptr<FTagNode> upDown(createTagNode(64));
    EXPECT_FALSE(upDown->isKindOf(60));
    EXPECT_TRUE(upDown->isKindOf(46));
}

// Kinds 63 and 66 add neither attributes nor record fields of their own. The same input must
// therefore give the same attributes and the same bytes as a plain text; a field added to either
// class breaks this test.
TEST(FTextDisplayNode, OptionToggleAndRationalBoxWriteAsText)
{
    const Pairs attributes{{"style", "border|led"}, {"just", "right"}, {"bgcolor", "#102030"},
                           {"displaywidth", "40"}, {"units", "ms"}};
    AttributeList list(attributes);
    std::unique_ptr<FTagNode> text(createTagNode(60));
    text->parseAttributes(list.get());
    for (const int32 kind : {63, 66}) {
        std::unique_ptr<FTagNode> node(createTagNode(kind));
        node->parseAttributes(list.get());
        EXPECT_EQ(ownAttributes(*node), ownAttributes(*text));
        EXPECT_EQ(writeRecord(*node, FStreamer::kBigEndian), writeRecord(*text, FStreamer::kBigEndian));
    }
}

// The brush flag in the record is 0, so the colour comes back empty.
const Pairs kTextAfterRead{{"style", "border"}, {"just", "right"}, {"bgcolor", ""}, {"displaywidth", "40"},
                           {"units", "dB"}};

// After the view part come style, justification, a brush flag, the colour if the flag is 1, the
// display width and the units. Without a brush the width follows the flag directly, so a reader
// must test it before going on. The colour "#FF8000" is stored with each channel moved up by eight
// bits: 0xFF becomes 0xFF00 and 0x80 becomes 0x8000. The bitmap text adds its font name at the
// end, and the up/down box has just its style after the view part. Defaults are stored too, such
// as 1 and -1 for the option menu.
const RecordCase kRecordCases[] = {
    {"text without brush",
     60,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "border"}, {"just", "right"}, {"displaywidth", "40"},
      {"units", "dB"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x1).i32(0x2).i32(0).i32(40).text("dB"); },
     kTextAfterRead},
    {"text with brush",
     60,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"bgcolor", "#FF8000"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0).i32(0).i32(1).color(0xFF00, 0x8000, 0).i32(-1).text(""); },
     {{"style", ""}, {"just", ""}, {"bgcolor", "#FF8000"}, {"displaywidth", "-1"}, {"units", ""}}},
    {"option menu",
     65,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"popup-size", "10,20,100,50"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x10000).i32(1).i32(0).i32(-1).text(""); },
     // The popup rectangle is not part of the record.
     {{"style", "popdown"}, {"just", ""}, {"bgcolor", ""}, {"displaywidth", "-1"}, {"units", ""},
      {"popup-size", "0,0,0,0"}}},
    {"bitmap text",
     67,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "rotate-270"}, {"bitmapfont", "digits"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x20000).i32(0).i32(0).i32(-1).text("").text("digits"); },
     {{"style", "rotate-270"}, {"just", ""}, {"bgcolor", ""}, {"displaywidth", "-1"}, {"units", ""},
      {"bitmapfont", "digits"}}},
    {"up/down box",
     64,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "updown|transparent"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x41); },
     {{"style", "updown|transparent"}}},
};

class TextRecordTest : public testing::TestWithParam<RecordCase>
{
};

TEST_P(TextRecordTest, IsByteExactAndReadsBack)
{
    // Checks the bytes written for the case and the attributes found after they are read back.
    checkRecordCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, TextRecordTest, testing::ValuesIn(kRecordCases));

}  // namespace text_display_node_test
