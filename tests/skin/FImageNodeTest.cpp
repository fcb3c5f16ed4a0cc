// The image, label and decoration elements: "image", "label",
// "bitmapscale", "bitmapdisplay", "decor", "graphics" and "a".
#include <gtest/gtest.h>

#include "gui/graphics/UBrush.h"
#include "gui/graphics/UScheme.h"
#include "skin/FBitmapDisplayNode.h"
#include "skin/FBitmapScaleNode.h"
#include "skin/FFrameDecorNode.h"
#include "skin/FImageNode.h"
#include "skin/FLabelNode.h"
#include "skin/FLinkViewNode.h"
#include "skin/SkinElementTestSupport.h"

using namespace skintest;

namespace image_node_test {

// Picks the field that belongs to an attribute of one element kind. Kinds with two tested
// attributes compare the name, and any name but the first falls through to the second field, so a
// new table row for a further attribute needs its own branch here.
int32 optionField(const FTagNode& node, const char* attribute)
{
    const std::string name(attribute);
    switch (node.getTagIndex()) {
    case FImageNode::kKind:
        return static_cast<const FImageNode&>(node).getStyle();
    case FLabelNode::kKind: {
        const auto& label = static_cast<const FLabelNode&>(node);
        return name == "just" ? label.getJustification() : label.getStyle();
    }
    case FBitmapScaleNode::kKind: {
        const auto& scale = static_cast<const FBitmapScaleNode&>(node);
        return name == "style" ? scale.getStyle() : scale.getSegmentSize();
    }
    case FBitmapDisplayNode::kKind:
        return static_cast<const FBitmapDisplayNode&>(node).getStyle();
    case FFrameDecorNode::kKind: {
        const auto& decor = static_cast<const FFrameDecorNode&>(node);
        return name == "style" ? decor.getFrameStyle() : decor.getMode();
    }
    }
    // No table row expects this number, so a kind without a branch fails its check instead of
    // passing by chance.
    return -12345;
}

// Each row gives kind, attribute, input text (nullptr for an absent attribute), expected field and
// expected written text. Image, label and scale styles combine bits, as in 0x2 + 0x4 = 0x6 for the
// two repeat words. A decor style is a single value that may be negative, with 0 being "workarea",
// so an absent style is written as that word. An absent "just" gives 1 but is written as an empty
// text.
const OptionCase kOptionCases[] = {
    {68, "style", "hrepeat vrepeat", 0x6, "hrepeat|vrepeat"},
    {68, "style", "tiledborder keepaspect", 0x140, "tiledborder|keepaspect"},
    // Not the exact text "center": word wrap without a horizontal flag.
    {69, "just", "center wordwrap", 0x40, "wordwrap"},
    {69, "just", nullptr, 1, ""},
    {69, "just", "center", 0, "center"},
    {69, "style", "autowidth", 0x1, "autowidth"},
    {74, "style", "horizontal", 0, ""},
    {74, "style", "vertical manipulate", 0x3, "vertical|manipulate"},
    {74, "segmentsize", nullptr, 1, "1"},
    {74, "segmentsize", "4", 4, "4"},
    {75, "style", "inactive-nodraw", 0x2, "inactive-nodraw"},
    {76, "style", "solidrect", -1, "solidrect"},
    // Two frame words: the first in table order wins.
    {76, "style", "framerect workarea", 0, "workarea"},
    {76, "style", "groupframe", 3, "groupframe"},
    {76, "style", "toptab-inactive", 14, "toptab-inactive"},
    {76, "style", nullptr, 0, "workarea"},
    // The mode is kept but never written.
    {76, "mode", "refresh-color", 1, "<absent>"},
};

class DecorationOptionTest : public testing::TestWithParam<OptionCase>
{
};

// Runs once for each row above. A new option word needs only a new row.
TEST_P(DecorationOptionTest, ReadsTheFieldAndWritesItBack)
{
    checkOptionCase(GetParam(), optionField);
}

INSTANTIATE_TEST_SUITE_P(Table, DecorationOptionTest, testing::ValuesIn(kOptionCases));

// An element is valid once it has the names it cannot do without. The table has an empty node for
// each kind, which shows whether anything is required at all.
TEST(FImageNode, ValidityNeedsTheirNames)
{
    struct Case
    {
        int32 kind;
        Pairs attributes;
        bool valid;
    };
    // A scale needs both bitmap and background, so the bitmap alone is refused. A link is content
    // with either a name or an address. Label and decor need nothing.
    const Case cases[] = {
        {68, {}, false},
        {68, {{"bitmap", "b"}}, true},
        {74, {{"bitmap", "b"}}, false},
        {74, {{"bitmap", "b"}, {"background", "g"}}, true},
        {75, {}, false},
        {75, {{"bitmap", "b"}}, true},
        {81, {}, false},
        {81, {{"script", "draw"}}, true},
        {82, {}, false},
        {82, {{"name", "link"}}, true},
        {82, {{"href", "http://example.org"}}, true},
        {69, {}, true},
        {76, {}, true},
    };
    for (const Case& c : cases) {
        // createTagNode returns a plain pointer, and the unique_ptr frees the node at the end of
        // each round.
        std::unique_ptr<FTagNode> node(createTagNode(c.kind));
        AttributeList list(c.attributes);
        node->parseAttributes(list.get());
        EXPECT_EQ(node->isValid(), c.valid) << "kind " << c.kind;
    }
}

// An offset needs two numbers. With only "5" neither half is taken over, so the result is (0, 0)
// and not (5, 0).
TEST(FBitmapScaleNode, OffsetOfOneNumberKeepsZero)
{
    auto node = parseNode(74, {{"offset", "5"}});
    EXPECT_EQ(xy(static_cast<FBitmapScaleNode&>(*node).getOffset()), std::make_pair(0, 0));
}

// A colour that can be read produces a brush held by the node, and getBrush copies its colour to
// the caller's brush.
TEST(FFrameDecorNode, BackgroundColour)
{
    auto node = parseNode(76, {{"bgcolor", "#FF8000"}});
    auto& decor = static_cast<FFrameDecorNode&>(*node);
    ASSERT_NE(decor.getHeldBrush(), nullptr);
    EXPECT_EQ(decor.getHeldBrush()->getColor().getRGB(), 0xFF8000u);
    EXPECT_EQ(writtenValue(*node, "bgcolor"), "#FF8000");
    UBrush brush;
    EXPECT_TRUE(decor.getBrush(brush));
    EXPECT_EQ(brush.getColor().getRGB(), 0xFF8000u);

    // A text that is no colour makes no brush, but the text itself is kept. The written "bgcolor"
    // is empty even so, and getBrush returns false.
    auto unknown = parseNode(76, {{"bgcolor", "nosuchcolour"}});
    auto& plain = static_cast<FFrameDecorNode&>(*unknown);
    EXPECT_EQ(plain.getHeldBrush(), nullptr);
    EXPECT_STREQ(plain.getColorText(), "nosuchcolour");
    EXPECT_EQ(writtenValue(*unknown, "bgcolor"), "");
    EXPECT_FALSE(plain.getBrush(brush));
}

// In "refresh-color" mode the colour text is looked up when getBrush is called, so later changes
// of the scheme show without parsing the node again.
TEST(FFrameDecorNode, RefreshColourLooksTheTextUpAtEachCall)
{
    DefaultSchemeScope defaultScheme;
    UScheme* scheme = &defaultScheme.scheme;
    const int32 id = UScheme::getColorId("tooltipback");
    // The id is used as an index into the scheme colours below, so the test has to stop here if
    // the name is unknown.
    ASSERT_GE(id, 0);

    auto node = parseNode(76, {{"bgcolor", "tooltipback"}, {"mode", "refresh-color"}});
    auto& decor = static_cast<FFrameDecorNode&>(*node);
    // The scheme colour is changed after the node was parsed. A colour fixed at parse time could
    // not give 0x123456.
    scheme->getColor(id).setRGB(0x123456);
    UBrush brush;
    EXPECT_TRUE(decor.getBrush(brush));
    EXPECT_EQ(brush.getColor().getRGB(), 0x123456u);
    // A second change rules out that the first call stored its result for later ones.
    scheme->getColor(id).setRGB(0x654321);
    EXPECT_TRUE(decor.getBrush(brush));
    EXPECT_EQ(brush.getColor().getRGB(), 0x654321u);

    // A name neither table knows leaves the brush as given.
    auto unknown = parseNode(76, {{"bgcolor", "nosuchcolour"}, {"mode", "refresh-color"}});
    // The brush starts as blue so that an untouched brush can be told from a black one. The call
    // still returns true in this mode, while the same unknown text gives false without it.
    UBrush given(UColor(0x0000FFu));
    EXPECT_TRUE(static_cast<FFrameDecorNode&>(*unknown).getBrush(given));
    EXPECT_EQ(given.getColor().getRGB(), 0x0000FFu);
}

// Each row gives a title, the kind, the attributes to parse, a function that appends the expected
// bytes, and the attributes expected after reading back. A label stores style before
// justification. A decor stores style, a flag for the brush, the colour only if that flag is 1,
// and then the mode: "#102030" becomes 0x1000, 0x2000, 0x3000, while without a brush the flag 0 is
// directly followed by the mode.
const RecordCase kRecordCases[] = {
    {"image", 68, {{"name", "n"}, {"size", "1,2,3,4"}, {"bitmap", "pic"}, {"style", "scale"}},
     // Style before the bitmap in the record.
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x1).text("pic"); }, {{"bitmap", "pic"}, {"style", "scale"}}},
    {"label", 69, {{"name", "n"}, {"size", "1,2,3,4"}, {"just", "right"}, {"style", "autowidth"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x1).i32(0x2); }, {{"just", "right"}, {"style", "autowidth"}}},
    {"bitmapscale",
     74,
     {{"name", "n"},
      {"size", "1,2,3,4"},
      {"maximum", "max"},
      {"style", "vertical"},
      {"bitmap", "seg"},
      {"segmentsize", "3"},
      {"background", "bg"},
      {"offset", "7,8"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x1).i32(3).text("max").text("seg").text("bg").i32(7).i32(8); },
     {{"maximum", "max"}, {"style", "vertical"}, {"bitmap", "seg"}, {"segmentsize", "3"}, {"background", "bg"},
      {"offset", "7,8"}}},
    {"bitmapdisplay", 75, {{"name", "n"}, {"size", "1,2,3,4"}, {"bitmap", "led"}, {"style", "inactive-dimmed"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).text("led").i32(0x1); },
     {{"bitmap", "led"}, {"style", "inactive-dimmed"}}},
    {"decor with brush",
     76,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "solidroundrect"}, {"bgcolor", "#102030"},
      {"mode", "refresh-color"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(-2).i32(1).color(0x1000, 0x2000, 0x3000).i32(1); },
     {{"style", "solidroundrect"}, {"bgcolor", "#102030"}}},
    {"decor without brush", 76, {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "groupframe"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(3).i32(0).i32(0); },
     {{"style", "groupframe"}, {"bgcolor", ""}}},
    {"graphics", 81, {{"name", "n"}, {"size", "1,2,3,4"}, {"script", "drawMeter"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).text("drawMeter"); }, {{"script", "drawMeter"}}},
    {"link", 82, {{"name", "n"}, {"size", "1,2,3,4"}, {"href", "http://example.org"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).text("http://example.org"); }, {{"href", "http://example.org"}}},
};

class DecorationRecordTest : public testing::TestWithParam<RecordCase>
{
};

// The expected bytes are built apart from the node's own writing code, so an error made equally in
// writing and reading still shows.
TEST_P(DecorationRecordTest, IsByteExactAndReadsBack)
{
    checkRecordCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, DecorationRecordTest, testing::ValuesIn(kRecordCases));

// The record carries the brush but not the text it came from. A node read back can therefore paint
// its colour, yet has no text left to look up.
TEST(FFrameDecorNode, ReadFromARecordHasItsBrushButNoColourText)
{
    auto node = parseNode(76, {{"bgcolor", "#102030"}});
    const auto bytes = writeRecord(*node, FStreamer::kBigEndian);
    std::unique_ptr<FTagNode> back(createTagNode(76));
    ASSERT_TRUE(readRecord(*back, bytes, FStreamer::kBigEndian));
    auto& decor = static_cast<FFrameDecorNode&>(*back);
    // An ASSERT is needed because the next line follows the pointer.
    ASSERT_NE(decor.getHeldBrush(), nullptr);
    EXPECT_EQ(decor.getHeldBrush()->getColor().getRGB(), 0x102030u);
    EXPECT_STREQ(decor.getColorText(), "");
}

}  // namespace image_node_test
