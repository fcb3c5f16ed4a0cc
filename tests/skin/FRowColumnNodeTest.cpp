// The layout container elements: "rowcol", "rack", "align", "alternative",
// "expandable", "extensible", "separated" and "multipane".
#include <gtest/gtest.h>

#include "skin/FAlignViewNode.h"
#include "skin/FAlternateViewNode.h"
#include "skin/FExpandViewNode.h"
#include "skin/FExtensibleViewNode.h"
#include "skin/FMultiPaneNode.h"
#include "skin/FRackViewNode.h"
#include "skin/FRowColumnNode.h"
#include "skin/FSeparatorViewNode.h"
#include "skin/FTemplateNode.h"
#include "skin/SkinElementTestSupport.h"

using namespace skintest;

namespace row_column_node_test {

// The attribute name plays no part because every row tests "style". A rack has no style field of
// its own here and is read as a row/column node.
int32 styleOf(const FTagNode& node, const char*)
{
    switch (node.getTagIndex()) {
    case FRowColumnNode::kKind:
    case FRackViewNode::kKind:
        return static_cast<const FRowColumnNode&>(node).getLayoutStyle();
    case FAlignViewNode::kKind:
        return static_cast<const FAlignViewNode&>(node).getAlignment();
    case FAlternateViewNode::kKind:
        return static_cast<const FAlternateViewNode&>(node).getStyle();
    case FExpandViewNode::kKind:
        return static_cast<const FExpandViewNode&>(node).getStyle();
    case FExtensibleViewNode::kKind:
        return static_cast<const FExtensibleViewNode&>(node).getStyle();
    case FSeparatorViewNode::kKind:
        return static_cast<const FSeparatorViewNode&>(node).getStyle();
    case FMultiPaneNode::kKind:
        return static_cast<const FMultiPaneNode&>(node).getStyle();
    }
    // Lies outside all expected values, so a kind that was not handled cannot pass.
    return -12345;
}

// A word counts only if its first occurrence stands whole. In "clipfirst clip" the search for
// "clip" stops inside "clipfirst" and finds a letter behind it, so only 0x40 is set. In the other
// order both count, 0x20 + 0x40 = 0x60. An align without a known word falls back to 3, both centre
// bits. An extensible view takes just one side, so "bottom top" gives 0x8 and the other word is
// dropped.
const OptionCase kStyleCases[] = {
    // The first "clip" lies inside "clipfirst".
    {72, "style", "clipfirst clip", 0x40, "clipfirst"},
    {72, "style", "clip clipfirst", 0x60, "clip|clipfirst"},
    {72, "style", "vertical|table", 0x402, "vertical|table"},
    {73, "style", "horizontal equalsize", 0x101, "horizontal|equalsize"},
    {49, "style", nullptr, 3, "hcenter|vcenter"},
    {49, "style", "middle", 3, "hcenter|vcenter"},
    {49, "style", "right bottom", 0xC, "right|bottom"},
    {50, "style", "resizeToChild limitLast", 0x9, "resizeToChild|limitLast"},
    // A hyphen is no letter, so "title" stands whole in "title-expand".
    {71, "style", "title-expand", 0x11, "title|title-expand"},
    {71, "style", "exchange start-expand", 0x6, "exchange|start-expand"},
    {90, "style", "left|separator", 0x21, "left|separator"},
    // "top" comes before "bottom" in the side table.
    {90, "style", "bottom top", 0x8, "top"},
    {90, "style", "resize remember-ext", 0x204, "resize|remember-ext"},
    {41, "style", "horizontal", 0, ""},
    {41, "style", "vertical keep-br", 0x11, "vertical|keep-br"},
    // Without "style" a multipane reads 0, not its initial 2.
    {77, "style", nullptr, 0, ""},
    {77, "style", "tabsBottom|hideFrame", 0xA, "tabsBottom|hideFrame"},
};

class LayoutStyleTest : public testing::TestWithParam<OptionCase>
{
};

// Reads and writes are checked by the same row, which is why input and written text may differ in
// order and separators.
TEST_P(LayoutStyleTest, ReadsTheStyleAndWritesItBack)
{
    checkOptionCase(GetParam(), styleOf);
}

INSTANTIATE_TEST_SUITE_P(Table, LayoutStyleTest, testing::ValuesIn(kStyleCases));

// One field holds the cell size, and the direction decides its attribute name: "rowheight" for a
// vertical layout, "colwidth" otherwise. With both given, the vertical node takes 20 and drops 30.
TEST(FRowColumnNode, CellSizeNameFollowsTheDirection)
{
    auto vertical = parseNode(72, {{"style", "vertical"}, {"rowheight", "20"}, {"colwidth", "30"}});
    EXPECT_EQ(static_cast<FRowColumnNode&>(*vertical).getCellSize(), 20);
    EXPECT_EQ(writtenValue(*vertical, "rowheight"), "20");
    EXPECT_EQ(writtenValue(*vertical, "colwidth"), "<absent>");
    // A "rowheight" of a horizontal row is ignored.
    auto horizontal = parseNode(72, {{"rowheight", "20"}});
    // The value stays at its default of -1, and this default is written out as well.
    EXPECT_EQ(static_cast<FRowColumnNode&>(*horizontal).getCellSize(), -1);
    EXPECT_EQ(writtenValue(*horizontal, "colwidth"), "-1");
}

// Plain numbers are taken over while parsing: the first two are the margins, the last two the
// spacing. The star stands for the largest 32-bit integer and is written back as that number, not
// as a star.
TEST(FRowColumnNode, SpacingOfFourNumbersNeedsNoResolving)
{
    auto node = parseNode(72, {{"spacing", "2,2,4,*"}});
    auto& rowcol = static_cast<FRowColumnNode&>(*node);
    EXPECT_EQ(xy(rowcol.getMargins()), std::make_pair(2, 2));
    EXPECT_EQ(xy(rowcol.getSpacing()), std::make_pair(4, 2147483647));
    // An empty expression means that nothing is left for resolve to do.
    EXPECT_STREQ(rowcol.getSpacingExpression(), "");
    EXPECT_EQ(writtenValue(*node, "spacing"), "2,2,4,2147483647");
}

// Terms that refer to other views can be computed only once the tree exists, so parsing keeps the
// text and resolve does the arithmetic later.
TEST(FRowColumnNode, SpacingExpressionIsResolvedInItsTemplate)
{
    // The root is of the template kind, within which the name "knob" is looked up. It alone is
    // held by a unique_ptr, and the test does not delete the two children.
    std::unique_ptr<FTagNode> root(createTagNode(47));
    AttributeList knobAttributes({{"name", "knob"}, {"size", "0,0,30,12"}});
    FTagNode* knob = createTagNode(46);
    knob->parseAttributes(knobAttributes.get());
    root->appendChild(knob);
    AttributeList rowAttributes({{"spacing", "1+1,knob.height,knob.width/3,0"}});
    FTagNode* row = createTagNode(72);
    row->parseAttributes(rowAttributes.get());
    // The row must hang below the same root as the knob before resolving, or "knob.height" would
    // have nothing to refer to.
    root->appendChild(row);
    auto& rowcol = static_cast<FRowColumnNode&>(*row);
    EXPECT_STREQ(rowcol.getSpacingExpression(), "1+1,knob.height,knob.width/3,0");
    // Written before resolving, the expression is not written back.
    EXPECT_EQ(writtenValue(*row, "spacing"), "0,0,0,0");
    // With the knob 30 wide and 12 high, the four terms become 1+1 = 2, 12, 30/3 = 10 and 0. The
    // first pair goes to the margins, the second to the spacing.
    root->resolve();
    EXPECT_EQ(xy(rowcol.getMargins()), std::make_pair(2, 12));
    EXPECT_EQ(xy(rowcol.getSpacing()), std::make_pair(10, 0));
    // The expression is cleared once resolved, so from here on the numbers are what counts and
    // what is written.
    EXPECT_STREQ(rowcol.getSpacingExpression(), "");
    EXPECT_EQ(writtenValue(*row, "spacing"), "2,12,10,0");
}

// Each of the three attributes is left out once, which proves that every one of them is needed.
// That includes the style, although it would have a value of 0 without being given.
TEST(FExtensibleViewNode, NeedsBaseExtensionAndStyle)
{
    EXPECT_TRUE(parseNode(90, {{"base", "b"}, {"extension", "e"}, {"style", "left"}})->isValid());
    EXPECT_FALSE(parseNode(90, {{"base", "b"}, {"extension", "e"}})->isValid());
    EXPECT_FALSE(parseNode(90, {{"base", "b"}, {"style", "left"}})->isValid());
    EXPECT_FALSE(parseNode(90, {{"extension", "e"}, {"style", "left"}})->isValid());
}

// The kind chain of a rack runs from 73 through the row/column kind 72 to the view kind 46, so
// code that handles 72 also gets racks.
TEST(FLayoutContainers, KindChains)
{
    std::unique_ptr<FTagNode> rack(createTagNode(73));
    EXPECT_TRUE(rack->isKindOf(73));
    EXPECT_TRUE(rack->isKindOf(72));
    EXPECT_TRUE(rack->isKindOf(46));
    // The copy has to stay a rack. A clone made by the base class would report 72 instead.
    std::unique_ptr<FTagNode> clone(rack->clone());
    EXPECT_EQ(clone->getTagIndex(), 73);
    // The other containers are views but not row/column nodes, so they must not be cast to that
    // class.
    for (const int32 kind : {41, 49, 50, 71, 77, 90}) {
        std::unique_ptr<FTagNode> node(createTagNode(kind));
        EXPECT_EQ(node->getTagIndex(), kind);
        EXPECT_TRUE(node->isKindOf(46));
        EXPECT_FALSE(node->isKindOf(72));
    }
}

// A rowcol record has a reserved 0 before its style, followed by margins, spacing and cell size,
// and a rack uses the same layout with -1 as its unset cell size. Defaults are stored too:
// "separated" is given only one minimum, yet 35 stands in the record for the other and comes back
// as "min-bottomright". For "extensible", "right inv" is stored as 0x42, followed by the base and
// extension texts.
const RecordCase kRecordCases[] = {
    {"rowcol",
     72,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "vertical"}, {"spacing", "2,3,4,5"}, {"rowheight", "18"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0).i32(0x2).i32(2).i32(3).i32(4).i32(5).i32(18); },
     {{"style", "vertical"}, {"spacing", "2,3,4,5"}, {"rowheight", "18"}}},
    {"rack",
     73,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"spacing", "1,1,0,0"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0).i32(0).i32(1).i32(1).i32(0).i32(0).i32(-1); },
     {{"style", ""}, {"spacing", "1,1,0,0"}, {"colwidth", "-1"}}},
    {"align", 49, {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "hadjust"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x10); }, {{"style", "hadjust"}}},
    {"alternative", 50, {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "alwaysActive"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x4); }, {{"style", "alwaysActive"}}},
    {"expandable",
     71,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "title"}, {"expandtemplate", "More"}, {"id", "x1"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x1).text("More").text("x1"); },
     {{"style", "title"}, {"expandtemplate", "More"}, {"id", "x1"}}},
    {"extensible",
     90,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "right inv"}, {"base", "B"}, {"extension", "E"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x42).text("B").text("E"); },
     {{"style", "right|inv"}, {"base", "B"}, {"extension", "E"}}},
    {"separated",
     41,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "vertical"}, {"bitmap", "grip"}, {"min-topleft", "50"}},
     // Style, the two minimums, then the bitmap.
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x1).i32(50).i32(35).text("grip"); },
     {{"style", "vertical"}, {"bitmap", "grip"}, {"min-topleft", "50"}, {"min-bottomright", "35"}}},
    {"multipane", 77, {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "tabsTop"}, {"tabwidth", "80"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x1).i32(80); }, {{"style", "tabsTop"}, {"tabwidth", "80"}}},
};

class LayoutRecordTest : public testing::TestWithParam<RecordCase>
{
};

// Covers both directions for each container, with the bytes compared before they are trusted as
// input for reading.
TEST_P(LayoutRecordTest, IsByteExactAndReadsBack)
{
    checkRecordCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, LayoutRecordTest, testing::ValuesIn(kRecordCases));

// The integer in front of the style takes up room in the record but has no field in the node.
// Readers must step over it whatever it holds.
TEST(FRowColumnNode, ReservedIntegerIsIgnoredWhenRead)
{
    RecordBytes bytes(FStreamer::kLittleEndian);
    // These bytes are built by hand because a written node always has 0 in that place. The 12345
    // would shift or spoil the style if it were not skipped properly.
    bytes.view("n", 0, 0, 0, 0).i32(12345).i32(0x2).i32(1).i32(2).i32(3).i32(4).i32(9);
    std::unique_ptr<FTagNode> node(createTagNode(72));
    ASSERT_TRUE(readRecord(*node, bytes.get(), FStreamer::kLittleEndian));
    // Writing the node again gives 0 there and everything else unchanged, which shows that the
    // number was not kept and that the fields behind it were read from the right places.
    RecordBytes rewritten(FStreamer::kLittleEndian);
    rewritten.view("n", 0, 0, 0, 0).i32(0).i32(0x2).i32(1).i32(2).i32(3).i32(4).i32(9);
    EXPECT_EQ(writeRecord(*node, FStreamer::kLittleEndian), rewritten.get());
}

}  // namespace row_column_node_test
