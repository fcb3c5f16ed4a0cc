// The custom view, scroll display, hover pad and size handle elements:
// "customview", "scrolldisplay", "hoverpad", "sizehandle".
#include <gtest/gtest.h>

#include "skin/FCustomViewNode.h"
#include "skin/FHoverPadNode.h"
#include "skin/FScrollDisplayNode.h"
#include "skin/FSizeHandleNode.h"
#include "skin/SkinElementTestSupport.h"

using namespace skintest;

namespace custom_view_node_test {

// Checks the custom view, scroll display, hover pad and size handle elements through option and
// record tables, then through single tests. optionField reads the hover pad's style or one of the
// scroll display's numbers, with the rate as its last choice. The single tests follow spacing from
// text to points, including expressions that need a tree of nodes and a resolve() call, and check
// which values are lost in a record. The last one ties each kind number to its tag and class.
int32 optionField(const FTagNode& node, const char* attribute)
{
    if (node.getTagIndex() == FHoverPadNode::kKind)
        return static_cast<const FHoverPadNode&>(node).getStyle();
    const auto& display = static_cast<const FScrollDisplayNode&>(node);
    const std::string name(attribute);
    if (name == "step")
        return display.getStep();
    if (name == "distance")
        return display.getDistance();
    return display.getRate();
}

// Hex is accepted after "#" in either letter case: "#1F" is 31 and "#a" is 10. Text that is no
// number gives each field its own fallback, 1 for the step and 0 for the rate, and a negative step
// is kept. Style words must match whole, so "hesitated modify" sets no bit, while "modified
// hesitate" gives 0x1 and 0x2, so 0x3.
const OptionCase kOptionCases[] = {
    {84, "rate", "#1F", 31, "31"},
    {84, "rate", nullptr, 0, "0"},
    {84, "rate", "200", 200, "200"},
    {84, "rate", "slow", 0, "0"},
    {84, "step", "fast", 1, "1"},
    {84, "step", nullptr, 1, "1"},
    {84, "step", "#a", 10, "10"},
    {84, "step", "-2", -2, "-2"},
    {84, "distance", "40", 40, "40"},
    {84, "distance", nullptr, 0, "0"},
    {92, "style", nullptr, 0, ""},
    {92, "style", "hesitate", 0x1, "hesitate"},
    {92, "style", "modified hesitate", 0x3, "hesitate|modified"},
    {92, "style", "hesitated modify", 0, ""},
};

class CustomViewOptionTest : public testing::TestWithParam<OptionCase>
{
};

TEST_P(CustomViewOptionTest, ReadsTheFieldAndWritesItBack)
{
    checkOptionCase(GetParam(), optionField, true);
}

INSTANTIATE_TEST_SUITE_P(Table, CustomViewOptionTest, testing::ValuesIn(kOptionCases));

// Each record starts with the view's part, and the element's own fields follow. A scroll display
// stores step, distance, rate and then the mode value, which is not the order of its attributes.
// The size handle adds nothing: its sides, 0x400 for right and 0x800 for bottom, travel as 0xC00
// in the view's part.
const RecordCase kRecordCases[] = {
    // The bitmap font is not in the record: read back, it is empty.
    {"scrolldisplay",
     84,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"bitmapfont", "digits"}, {"step", "2"}, {"distance", "#20"},
      {"modeval", "scrollMode"}, {"rate", "90"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(2).i32(32).i32(90).text("scrollMode"); },
     {{"bitmapfont", ""}, {"step", "2"}, {"distance", "32"}, {"modeval", "scrollMode"}, {"rate", "90"}}},
    {"scrolldisplay without a mode value", 84, {{"name", "n"}},
     [](RecordBytes& r) { r.view("n", 0, 0, 0, 0).i32(1).i32(0).i32(0).text(""); },
     {{"bitmapfont", ""}, {"step", "1"}, {"distance", "0"}, {"modeval", ""}, {"rate", "0"}}},
    {"hoverpad", 92, {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "modified"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x2); }, {{"style", "modified"}}},
    {"sizehandle", 91, {{"name", "n"}, {"size", "1,2,3,4"}, {"attach", "right bottom"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4, 0xC00); }, {}},
    // Neither margins nor spacing travel: the record is the view's.
    {"customview", 83, {{"name", "n"}, {"size", "1,2,3,4"}, {"spacing", "4,4,2,0"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4); }, {}},
};

class CustomViewRecordTest : public testing::TestWithParam<RecordCase>
{
};

TEST_P(CustomViewRecordTest, IsByteExactAndReadsBack)
{
    checkRecordCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, CustomViewRecordTest, testing::ValuesIn(kRecordCases));

TEST(FCustomViewNode, SpacingIsReadButNeitherWrittenNorRecorded)
{
    auto node = parseNode(83, {{"name", "Mixer"}, {"spacing", "4,4,2,0"}});
    auto& view = static_cast<FCustomViewNode&>(*node);
    // The first two numbers of "spacing" are the margins and the last two the spacing between
    // items. Plain numbers are taken at once, so no expression is kept for later.
    EXPECT_EQ(xy(view.getMargins()), std::make_pair(4, 4));
    EXPECT_EQ(xy(view.getSpacing()), std::make_pair(2, 0));
    EXPECT_STREQ(view.getSpacingExpression(), "");
    EXPECT_EQ(writtenValue(view, "spacing"), "<absent>");

    FCustomViewNode back;
    ASSERT_TRUE(readRecord(back, writeRecord(view, FStreamer::kBigEndian), FStreamer::kBigEndian));
    EXPECT_STREQ(back.getName(), "Mixer");
    // The record carries no margins or spacing, so a node read from it has the zeros of a fresh
    // node.
    EXPECT_EQ(xy(back.getMargins()), std::make_pair(0, 0));
    EXPECT_EQ(xy(back.getSpacing()), std::make_pair(0, 0));

    auto starred = parseNode(83, {{"spacing", "*,1,2,3"}});
    // A "*" stands for the largest 32-bit value, 2147483647.
    EXPECT_EQ(xy(static_cast<FCustomViewNode&>(*starred).getMargins()), std::make_pair(2147483647, 1));
    EXPECT_EQ(xy(FCustomViewNode().getMargins()), std::make_pair(0, 0));
}

TEST(FCustomViewNode, SpacingAndGeometryExpressionsResolveInTheTemplate)
{
    // The children need a common root because their expressions refer to a sibling by name. The
    // test deletes just the root; the children are handed to it through appendChild().
    std::unique_ptr<FTagNode> root(createTagNode(47));
    AttributeList knobAttributes({{"name", "knob"}, {"size", "0,0,30,12"}});
    FTagNode* knob = createTagNode(46);
    knob->parseAttributes(knobAttributes.get());
    root->appendChild(knob);
    // With the knob at 0,0 and 30 by 12, the size becomes position 30,0, width 30*2=60 and height
    // 12, so the right edge is 30+60=90. The spacing text becomes margins 1+1=2 and 12, then
    // spacing 30/3=10 and 0.
    AttributeList viewAttributes(
        {{"size", "knob.right,0,knob.width*2,knob.height"}, {"spacing", "1+1,knob.height,knob.width/3,0"}});
    FTagNode* node = createTagNode(83);
    node->parseAttributes(viewAttributes.get());
    root->appendChild(node);
    // A broken expression is forgotten and leaves the points.
    AttributeList brokenAttributes({{"spacing", "nowhere.width,,"}});
    FTagNode* broken = createTagNode(83);
    broken->parseAttributes(brokenAttributes.get());
    root->appendChild(broken);

    auto& view = static_cast<FCustomViewNode&>(*node);
    // Before resolve() the node holds the expression as text, since the knob's size can't be
    // looked up while the node is parsed on its own.
    EXPECT_STREQ(view.getSpacingExpression(), "1+1,knob.height,knob.width/3,0");
    root->resolve();
    EXPECT_EQ(xy(view.getMargins()), std::make_pair(2, 12));
    EXPECT_EQ(xy(view.getSpacing()), std::make_pair(10, 0));
    // Once resolved, the text is cleared and the points hold the result.
    EXPECT_STREQ(view.getSpacingExpression(), "");
    const URect rect = view.getRect();
    EXPECT_EQ(std::make_pair(rect.left, rect.top), std::make_pair(30, 0));
    EXPECT_EQ(std::make_pair(rect.right, rect.bottom), std::make_pair(90, 12));
    EXPECT_EQ(writtenValue(view, "spacing"), "<absent>");

    auto& failed = static_cast<FCustomViewNode&>(*broken);
    // No node is called "nowhere", so this expression fails. It is cleared all the same, and the
    // margins keep their zeros.
    EXPECT_STREQ(failed.getSpacingExpression(), "");
    EXPECT_EQ(xy(failed.getMargins()), std::make_pair(0, 0));
}

TEST(FScrollDisplayNode, RateIsOnlyAFreshNodesAndTheBitmapFontOnlyTheElements)
{
    // The rate of 150 belongs to a node made in code. Parsing a list without "rate" sets it to 0,
    // as checked further down, whereas the step is 1 either way.
    EXPECT_EQ(FScrollDisplayNode().getRate(), 150);
    EXPECT_EQ(FScrollDisplayNode().getStep(), 1);
    auto node = parseNode(84, {{"bitmapfont", "lcd"}, {"modeval", "mode"}});
    auto& display = static_cast<FScrollDisplayNode&>(*node);
    EXPECT_STREQ(display.getBitmapFont(), "lcd");
    EXPECT_STREQ(display.getModeValue(), "mode");
    EXPECT_EQ(display.getRate(), 0);
    FScrollDisplayNode back;
    ASSERT_TRUE(readRecord(back, writeRecord(display, FStreamer::kLittleEndian), FStreamer::kLittleEndian));
    // The font name is an attribute but no part of the record, so it is empty here while the
    // original node still writes "lcd".
    EXPECT_STREQ(back.getBitmapFont(), "");
    EXPECT_STREQ(back.getModeValue(), "mode");
    EXPECT_EQ(writtenValue(display, "bitmapfont"), "lcd");
}

TEST(FHoverPadNode, StyleWordsFollowAStyleTheListAlreadyHolds)
{
    auto node = parseNode(92, {{"style", "hesitate modified"}});
    struct Case
    {
        const char* before;
        const char* after;
    };
    // The node adds its words to a style that is already in the list instead of replacing it:
    // "border" becomes "border|hesitate|modified". An empty style counts like a missing one, so no
    // leading "|" appears.
    for (const Case& c : {Case{nullptr, "hesitate|modified"}, Case{"", "hesitate|modified"},
                          Case{"border", "border|hesitate|modified"}}) {
        CmArray list;
        initAttributeList(list);
        if (c.before)
            setAttribute(list, "style", c.before);
        node->writeAttributes(list);
        EXPECT_STREQ(getAttributeText(list, "style"), c.after) << (c.before ? c.before : "(none)");
    }
    // A hover pad without style words must leave the existing "border" untouched.
    auto plain = parseNode(92, {});
    CmArray list;
    initAttributeList(list);
    setAttribute(list, "style", "border");
    plain->writeAttributes(list);
    EXPECT_STREQ(getAttributeText(list, "style"), "border");
}

TEST(FCustomViewElements, KindsAndTagsReadBackAsTheirOwnClasses)
{
    struct Case
    {
        int32 kind;
        const char* tag;
    };
    // The tag name and the kind number must lead to each other, since one is used to find the
    // other. These nodes also answer to 46 and to the base kind 0, but not to 72.
    for (const Case& c : {Case{83, "customview"}, Case{84, "scrolldisplay"}, Case{91, "sizehandle"},
                          Case{92, "hoverpad"}}) {
        SCOPED_TRACE(c.tag);
        std::unique_ptr<FTagNode> node(createTagNode(c.kind));
        ASSERT_NE(node, nullptr);
        EXPECT_STREQ(getTagName(c.kind), c.tag);
        EXPECT_EQ(findTagKind(c.tag), c.kind);
        EXPECT_TRUE(node->isKindOf(c.kind));
        EXPECT_TRUE(node->isKindOf(46));
        EXPECT_TRUE(node->isKindOf(0));
        EXPECT_FALSE(node->isKindOf(72));
        EXPECT_TRUE(node->isValid());
        std::unique_ptr<FTagNode> clone(node->clone());
        // The copy is held through a base pointer, so its reported kind shows that clone() made
        // the same class and not a plain base node.
        EXPECT_EQ(clone->getTagIndex(), c.kind);
    }
}

}  // namespace custom_view_node_test
