// The editor, list and progress elements: "textview", "texteditor",
// "pathselector", "listbox" and "progressbar".
#include <gtest/gtest.h>

#include "gui/graphics/UColor.h"
#include "skin/FListBoxNode.h"
#include "skin/FPathSelectorNode.h"
#include "skin/FProgressBarNode.h"
#include "skin/FTextEditorNode.h"
#include "skin/FTextViewNode.h"
#include "skin/SkinElementTestSupport.h"

using namespace skintest;

namespace list_box_node_test {

// The attribute name is ignored because each kind has one tested field. A path selector is read
// through the text editor class, which holds its style.
int32 optionField(const FTagNode& node, const char*)
{
    switch (node.getTagIndex()) {
    case FTextViewNode::kKind:
        return static_cast<const FTextViewNode&>(node).getJustification();
    case FTextEditorNode::kKind:
    case FPathSelectorNode::kKind:
        return static_cast<const FTextEditorNode&>(node).getStyle();
    case FListBoxNode::kKind:
        return static_cast<const FListBoxNode&>(node).getStyle();
    case FProgressBarNode::kKind:
        return static_cast<const FProgressBarNode&>(node).getStyle();
    }
    // Matches no expected value, so a kind without a branch fails.
    return -12345;
}

// For "just", an unknown word acts like an absent attribute: the field is 1 and the written text
// is empty. List box words are separated by blanks or commas and add up, as in 0x1 + 0x80000 =
// 0x80001 for "hscroll select". They come out in a fixed order, so "border,vlines,hlines" is only
// rewritten with "|".
const OptionCase kOptionCases[] = {
    {70, "just", nullptr, 1, ""},
    {70, "just", "center", 0, "center"},
    {70, "just", "right", 2, "right"},
    {70, "just", "wordwrap", 0x40, "wordwrap"},
    {70, "just", "nothing", 1, ""},
    {85, "style", "border sync-on-focus", 0x9, "border|sync-on-focus"},
    {86, "style", "lable-top dirs-only", 0x21, "lable-top|dirs-only"},
    // The correctly spelled word is no path selector word.
    {86, "style", "label-top", 0, ""},
    {78, "style", "hscroll select", 0x80001, "hscroll|select"},
    {78, "style", "select", 0x80000, "select"},
    {78, "style", "extLastCol", 0, ""},
    // The first "select" lies inside "selectAlways", so only that one counts.
    {78, "style", "selectAlways select", 0x200000, "selectAlways"},
    {78, "style", "border,vlines,hlines", 0x60010, "border|vlines|hlines"},
    {79, "style", "border animated", 0x5, "border|animated"},
    {79, "style", nullptr, 0, ""},
};

class EditorOptionTest : public testing::TestWithParam<OptionCase>
{
};

TEST_P(EditorOptionTest, ReadsTheFieldAndWritesItBack)
{
    checkOptionCase(GetParam(), optionField);
}

INSTANTIATE_TEST_SUITE_P(Table, EditorOptionTest, testing::ValuesIn(kOptionCases));

// Parsing a list box again adds to its style: 0x1 from "hscroll" and 0x2 from "vscroll" give 0x3.
// No attribute takes a bit away, so a different style needs a new node.
TEST(FListBoxNode, StyleAddsToTheBitsHeld)
{
    auto node = parseNode(78, {{"style", "hscroll"}});
    AttributeList more({{"style", "vscroll"}});
    node->parseAttributes(more.get());
    EXPECT_EQ(static_cast<FListBoxNode&>(*node).getStyle(), 0x3);
    // Attributes without any "style" must not clear the bits either.
    AttributeList none({});
    node->parseAttributes(none.get());
    EXPECT_EQ(static_cast<FListBoxNode&>(*node).getStyle(), 0x3);
}

// The colour is optional and is reached through a pointer that stays null until a readable colour
// is given.
TEST(FTextEditorNode, BackgroundColour)
{
    auto node = parseNode(85, {{"bgcolor", "#102030"}});
    UColor* color = static_cast<FTextEditorNode&>(*node).getBackColor();
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->getRGB(), 0x102030u);
    // A text that is no colour keeps what the node holds.
    AttributeList bad({{"bgcolor", "no colour"}});
    node->parseAttributes(bad.get());
    // Comparing the pointers shows that the failed parse left the very same colour object in
    // place.
    EXPECT_EQ(static_cast<FTextEditorNode&>(*node).getBackColor(), color);

    auto none = parseNode(85, {{"bgcolor", "no colour"}});
    EXPECT_EQ(static_cast<FTextEditorNode&>(*none).getBackColor(), nullptr);
    EXPECT_EQ(writtenValue(*none, "bgcolor"), "");
}

// A path selector is a view, kind 46, but does not answer to the text editor's kind 85, even
// though it shares that class's style field. Code that looks for editors by kind will not find it.
TEST(FPathSelectorNode, IsNoKindOfTextEditor)
{
    std::unique_ptr<FTagNode> node(createTagNode(86));
    EXPECT_TRUE(node->isKindOf(86));
    EXPECT_TRUE(node->isKindOf(46));
    EXPECT_FALSE(node->isKindOf(85));
}

// A text editor stores its style and then a flag that tells whether a colour follows: 0 ends the
// record, 1 is followed by three components. The path selector uses the same layout. For the
// progress bar the record ends after the common view part, so the style that was parsed reads back
// empty.
const RecordCase kRecordCases[] = {
    {"textview", 70, {{"name", "n"}, {"size", "1,2,3,4"}, {"just", "center"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0); }, {{"just", "center"}}},
    {"texteditor without colour", 85, {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "wordwrap"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x2).i32(0); }, {{"style", "wordwrap"}, {"bgcolor", ""}}},
    {"texteditor with colour", 85, {{"name", "n"}, {"size", "1,2,3,4"}, {"bgcolor", "#102030"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0).i32(1).color(0x1000, 0x2000, 0x3000); },
     {{"style", ""}, {"bgcolor", "#102030"}}},
    {"pathselector", 86, {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "files-only"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x10).i32(0); }, {{"style", "files-only"}, {"bgcolor", ""}}},
    {"listbox", 78, {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "title|exclusive"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x100008); }, {{"style", "title|exclusive"}}},
    // The style of a progress bar is not part of the record.
    {"progressbar", 79, {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "border|animated"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4); }, {{"style", ""}}},
};

class EditorRecordTest : public testing::TestWithParam<RecordCase>
{
};

// Runs once for each record above, so a changed layout has to be entered in the table too.
TEST_P(EditorRecordTest, IsByteExactAndReadsBack)
{
    checkRecordCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, EditorRecordTest, testing::ValuesIn(kRecordCases));

}  // namespace list_box_node_test
