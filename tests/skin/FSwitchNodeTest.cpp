// The on/off and one-of-many elements: "switch", "checkbox", "radiobutton",
// "bitmapradiobutton" and "radiogroup".
#include <gtest/gtest.h>

#include "skin/FCheckBoxNode.h"
#include "skin/FRadioGroupNode.h"
#include "skin/FSwitchNode.h"
#include "skin/SkinElementTestSupport.h"

using namespace skintest;

namespace switch_node_test {

int32 optionField(const FTagNode& node, const char* attribute)
{
    const std::string name(attribute);
    switch (node.getTagIndex()) {
    case FSwitchNode::kKind: {
        const auto& s = static_cast<const FSwitchNode&>(node);
        return name == "style" ? s.getStyle() : s.getJustification();
    }
    case FCheckBoxNode::kKind:
        return static_cast<const FCheckBoxNode&>(node).getStyle();
    case FRadioGroupNode::kKind: {
        const auto& g = static_cast<const FRadioGroupNode&>(node);
        return name == "align" ? g.getAlignment() : name == "style" ? g.getStyle() : g.getSpacing();
    }
    }
    return -12345;
}

const OptionCase kOptionCases[] = {
    // A switch keeps the mode "onoff" without "style".
    {53, "style", nullptr, 1, "onoff"},
    {53, "style", "rollover", 0x400, "push|rollover"},
    // "on" inside "onoff" is no whole word.
    {53, "style", "onoff", 1, "onoff"},
    {53, "style", "multiple immediate", 0x108, "multiple|immediate"},
    {53, "style", "edit", 0x2000, "push|clickthrough|edit"},
    {53, "style", "clickthrough", 0x2000, "push|clickthrough|edit"},
    {53, "style", "notify,scheme|action", 0x18009, "notify|scheme|action"},
    {53, "style", "nonsense", 0, "push"},
    {53, "just", nullptr, 0, ""},
    {53, "just", "center", 0, ""},
    {53, "just", "left|top", 0x11, "left|top"},
    {53, "just", "middle", 0, ""},
    {54, "style", nullptr, 0, ""},
    {54, "style", "push cross", 0x9, "cross|push"},
    {54, "style", "cross-push", 0x9, "cross|push"},
    {54, "style", "push", 0x8, "push"},
    {54, "style", "radio|usefont", 0x6, "radio|usefont"},
    // "vert" comes first in the table, whatever the text's order.
    {56, "align", "horiz vert", 0x1, "vert"},
    {56, "align", "horiz", 0x2, "horiz"},
    {56, "align", nullptr, 0, ""},
    {56, "style", "respectValue", 0x1, "respectValue"},
    {56, "spacing", "12px", 12, "12"},
    {56, "spacing", "px", 0, "0"},
};

class SwitchOptionTest : public testing::TestWithParam<OptionCase>
{
};

TEST_P(SwitchOptionTest, ReadsTheFieldAndWritesItBack)
{
    checkOptionCase(GetParam(), optionField, true);
}

INSTANTIATE_TEST_SUITE_P(Table, SwitchOptionTest, testing::ValuesIn(kOptionCases));

TEST(FSwitchNode, WritesItsAttributesInOrder)
{
    auto node = parseNode(53, {{"name", "s"},
                               {"style", "menu"},
                               {"bitmap", "knob"},
                               {"icon", "ico"},
                               {"blink", "flash"},
                               {"onSwitchoff", "script:off"},
                               {"offset", "4,2"}});
    const Pairs expected{{"style", "menu"},        {"just", ""},           {"bitmap", "knob"},
                         {"icon", "ico"},          {"blink", "flash"},     {"onMouseover", ""},
                         {"onMouseout", ""},       {"onMousedown", ""},    {"onMouseup", ""},
                         {"onSwitchon", ""},       {"onSwitchoff", "script:off"}, {"offset", "4,2"}};
    EXPECT_EQ(ownAttributes(*node), expected);
    EXPECT_TRUE(static_cast<FSwitchNode&>(*node).hasEvents());
}

TEST(FSwitchNode, OffsetOfFewerThanTwoNumbersIsIgnored)
{
    auto node = parseNode(53, {{"offset", "5"}});
    EXPECT_EQ(writtenValue(*node, "offset"), "0,0");
}

TEST(FRadioButtonNode, KindsAndViews)
{
    for (const int32 kind : {55, 80}) {
        std::unique_ptr<FTagNode> node(createTagNode(kind));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getTagIndex(), kind);
        EXPECT_TRUE(node->isKindOf(46));
        EXPECT_TRUE(node->isKindOf(0));
        EXPECT_FALSE(node->isKindOf(kind == 55 ? 80 : 55));
        std::unique_ptr<FTagNode> copy(node->clone());
        EXPECT_EQ(copy->getTagIndex(), kind);
    }
}

const RecordCase kRecordCases[] = {
    {"switch without events",
     53,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "push|rollover"}, {"just", "right"}, {"bitmap", "bmp"},
      {"offset", "4,2"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x400).i32(0x2).text("bmp").text("").text("").i32(0); },
     // The offset is not part of the record.
     {{"style", "push|rollover"},
      {"just", "right"},
      {"bitmap", "bmp"},
      {"icon", ""},
      {"blink", ""},
      {"onMouseover", ""},
      {"onMouseout", ""},
      {"onMousedown", ""},
      {"onMouseup", ""},
      {"onSwitchon", ""},
      {"onSwitchoff", ""},
      {"offset", "0,0"}}},
    {"switch with one event",
     53,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"onSwitchoff", "inline:x"}},
     [](RecordBytes& r) {
         r.view("n", 1, 2, 3, 4).i32(1).i32(0).text("").text("").text("").i32(1);
         r.text("").text("").text("").text("").text("").text("inline:x");
     },
     {{"style", "onoff"},
      {"just", ""},
      {"bitmap", ""},
      {"icon", ""},
      {"blink", ""},
      {"onMouseover", ""},
      {"onMouseout", ""},
      {"onMousedown", ""},
      {"onMouseup", ""},
      {"onSwitchon", ""},
      {"onSwitchoff", "inline:x"},
      {"offset", "0,0"}}},
    {"checkbox",
     54,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "cross push"}, {"bitmap", "box"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x9).text("box"); },
     {{"style", "cross|push"}, {"bitmap", "box"}}},
    {"radiobutton", 55, {{"name", "n"}, {"size", "1,2,3,4"}}, [](RecordBytes& r) { r.view("n", 1, 2, 3, 4); }, {}},
    {"bitmapradiobutton", 80, {{"name", "n"}, {"size", "1,2,3,4"}}, [](RecordBytes& r) { r.view("n", 1, 2, 3, 4); },
     {}},
    {"radiogroup",
     56,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"align", "horiz"}, {"style", "respectValue"}, {"spacing", "6"},
      {"bitmaps", "radios"}},
     // Alignment, spacing, style, bitmaps: the record's own order.
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(2).i32(6).i32(1).text("radios"); },
     {{"align", "horiz"}, {"style", "respectValue"}, {"bitmaps", "radios"}, {"spacing", "6"}}},
};

class SwitchRecordTest : public testing::TestWithParam<RecordCase>
{
};

TEST_P(SwitchRecordTest, IsByteExactAndReadsBack)
{
    checkRecordCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, SwitchRecordTest, testing::ValuesIn(kRecordCases));

}  // namespace switch_node_test
