// The control, button, slider, knob and scroll bar elements: "control",
// "button", "helpbutton", "slider", "knob", "scrollbar".
#include <gtest/gtest.h>

#include "gui/controls/UKnob.h"
#include "skin/FControlNode.h"
#include "skin/FHelpButtonNode.h"
#include "skin/FKnobNode.h"
#include "skin/FScrollBarNode.h"
#include "skin/FSliderNode.h"
#include "skin/SkinElementTestSupport.h"

using namespace skintest;

namespace slider_node_test {

int32 optionField(const FTagNode& node, const char*)
{
    switch (node.getTagIndex()) {
    case FSliderNode::kKind:
        return static_cast<const FSliderNode&>(node).getStyle();
    case FKnobNode::kKind:
        return static_cast<const FKnobNode&>(node).getKnobStyle();
    case FScrollBarNode::kKind:
        return static_cast<const FScrollBarNode&>(node).getStyle();
    }
    return -12345;
}

const OptionCase kOptionCases[] = {
    {58, "style", nullptr, 0, ""},
    {58, "style", "vertical-small", 0x3, "vertical|vertical-small"},
    {58, "style", "split-centered", 0xC00000, "split|split-centered"},
    {58, "style", "vertical-small-reversed", 0x7,
     "vertical|vertical-small|vertical-small-reversed|verticalsmallreverse"},
    {58, "style", "horizontal jump showvalue", 0x200088, "horizontal|jump|showvalue"},
    {59, "style", "alphaDial showvalue", 0x2400, "alphaDial|showvalue"},
    {59, "style", "showvalues", 0, ""},
    {57, "style", nullptr, 0, "horizontal"},
    {57, "style", "vertical", 1, "vertical"},
};

class SliderOptionTest : public testing::TestWithParam<OptionCase>
{
};

TEST_P(SliderOptionTest, ReadsTheFieldAndWritesItBack)
{
    checkOptionCase(GetParam(), optionField, true);
}

INSTANTIATE_TEST_SUITE_P(Table, SliderOptionTest, testing::ValuesIn(kOptionCases));

const RecordCase kRecordCases[] = {
    {"slider", 58,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "vertical"}, {"bitmap", "strip"}, {"handle", "h"},
      {"background", "bg"}, {"offset", "5,6"}, {"stripcolor", "#102030"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(1).text("h").text("bg").i32(5).i32(6).color(0x1000, 0x2000, 0x3000); },
     {{"style", "vertical"}, {"handle", "h"}, {"background", "bg"}, {"offset", "5,6"}, {"stripcolor", "#102030"}}},
    {"knob with a film strip", 59,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"bitmap", "dial"}, {"handle", "ignored"}, {"offset", "7,7"},
      {"style", "popup-slider"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0x200).text("").text("").text("dial").i32(0).i32(0); },
     {{"bitmap", "dial"}, {"handle", ""}, {"background", ""}, {"offset", "0,0"}, {"style", "popup-slider"}}},
    {"knob of face and handle", 59,
     {{"name", "n"}, {"size", "1,2,3,4"}, {"handle", "hd"}, {"background", "face"}, {"offset", "7,-8"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(0).text("hd").text("face").text("").i32(7).i32(-8); },
     {{"bitmap", ""}, {"handle", "hd"}, {"background", "face"}, {"offset", "7,-8"}, {"style", ""}}},
    {"scrollbar", 57, {{"name", "n"}, {"size", "1,2,3,4"}, {"style", "vertical"}, {"bitmaps", "bars"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).i32(1).text("bars"); }, {{"style", "vertical"}, {"bitmaps", "bars"}}},
    {"helpbutton", 52, {{"name", "n"}, {"size", "1,2,3,4"}, {"locator", "setup/audio"}},
     [](RecordBytes& r) { r.view("n", 1, 2, 3, 4).text("setup/audio"); }, {{"locator", "setup/audio"}}},
    {"button", 51, {{"name", "n"}, {"size", "1,2,3,4"}}, [](RecordBytes& r) { r.view("n", 1, 2, 3, 4); }, {}},
};

class SliderRecordTest : public testing::TestWithParam<RecordCase>
{
};

TEST_P(SliderRecordTest, WritesTheRecordTableAndReadsItBack)
{
    checkRecordCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, SliderRecordTest, testing::ValuesIn(kRecordCases));

TEST(FSliderNode, KeepsItsBitmapOnlyFromTheElement)
{
    auto node = parseNode(58, {{"bitmap", "strip"}});
    EXPECT_STREQ(static_cast<FSliderNode&>(*node).getBitmap(), "strip");
    EXPECT_EQ(writtenValue(*node, "bitmap"), "<absent>");
    FSliderNode back;
    ASSERT_TRUE(readRecord(back, writeRecord(*node, FStreamer::kLittleEndian), FStreamer::kLittleEndian));
    EXPECT_STREQ(back.getBitmap(), "");
    EXPECT_EQ(FSliderNode().getStyle(), 0x8);
}

TEST(FKnobNode, KnobModeOfTheLastElementReadStays)
{
    struct Case
    {
        const char* text;
        int16 mode;
    };
    const int16 saved = UKnob::getKnobMode();
    // "circular" stands whole inside "relativ-circular"; the longer word wins.
    for (const Case& c : {Case{"linear", UKnob::kLinear}, Case{"relativ-circular", UKnob::kRelativeCircular},
                          Case{"spiral", UKnob::kCircular}, Case{"circular", UKnob::kCircular}}) {
        UKnob::setKnobMode(-1);
        parseNode(59, {{"knobmode", c.text}});
        EXPECT_EQ(UKnob::getKnobMode(), c.mode) << c.text;
    }
    UKnob::setKnobMode(UKnob::kLinear);
    auto node = parseNode(59, {{"bitmap", "dial"}});
    EXPECT_EQ(UKnob::getKnobMode(), UKnob::kLinear) << "no knobmode leaves the mode";
    EXPECT_EQ(writtenValue(*node, "knobmode"), "<absent>");
    UKnob::setKnobMode(saved);
}

TEST(FControlNode, KeepsEveryAttributeInDocumentOrder)
{
    auto node = parseNode(48, {{"class", "Meter"}, {"style", "border led"}, {"size", "1,2,3,4"}, {"menu", ""},
                               {"just", "center"}, {"count", "12px"}});
    auto& control = static_cast<FControlNode&>(*node);
    EXPECT_TRUE(control.isValid());
    EXPECT_EQ(control.countAttributes(), 6);
    EXPECT_STREQ(control.getAttribute("style"), "border led");
    EXPECT_STREQ(control.getAttribute("absent"), "");
    FString text;
    EXPECT_TRUE(control.getClassName(text));
    EXPECT_STREQ(text.text(), "Meter");
    EXPECT_FALSE(control.copyAttribute("menu", text));
    int32 value = -1;
    EXPECT_TRUE(control.getIntAttribute("count", value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(control.getIntAttribute("menu", value));
    EXPECT_TRUE(control.getJustification(value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(control.getDisplayStyle(value));
    EXPECT_EQ(value, 0x21);
    // The view attributes take their places in the document's order; those
    // it lacked follow.
    const Pairs written = writtenAttributes(*node);
    ASSERT_GE(written.size(), 8u);
    EXPECT_EQ(written[0], (std::pair<std::string, std::string>{"class", "Meter"}));
    EXPECT_EQ(written[2], (std::pair<std::string, std::string>{"size", "1,2,3,4"}));
    EXPECT_EQ(written[6].first, "name");
    EXPECT_EQ(written[7].first, "data");
}

TEST(FControlNode, StyleReadersOfEachKind)
{
    struct Case
    {
        const char* style;
        int32 display, edit, switchStyle;
        bool present;
    };
    const Case cases[] = {
        {nullptr, 0, 0, 0, false},
        {"", 0, 0, 0, false},
        {"transparent immediate", 0x200, 0x8200, 0x100, true},
        {"onoff rollover always-notify", 0, 0x10000, 0x401, true},
        {"menu", 0, 0, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style ? c.style : "(absent)");
        FControlNode control;
        AttributeList list(c.style ? Pairs{{"class", "x"}, {"style", c.style}} : Pairs{{"class", "x"}});
        control.parseAttributes(list.get());
        int32 value = -1;
        EXPECT_EQ(control.getDisplayStyle(value), c.present);
        EXPECT_EQ(value, c.display);
        EXPECT_EQ(control.getEditStyle(value), c.present);
        EXPECT_EQ(value, c.edit);
        EXPECT_EQ(control.getSwitchStyle(value), c.present);
        EXPECT_EQ(value, c.switchStyle);
    }
}

TEST(FControlNode, RecordsKeepTheLastValueOfARepeatedName)
{
    for (const int16 order : {FStreamer::kLittleEndian, FStreamer::kBigEndian}) {
        auto node = parseNode(48, {{"name", "m"}, {"class", "Meter"}, {"style", "led"}});
        RecordBytes expected(order);
        expected.view("m", 0, 0, 0, 0).i32(3).text("name").text("m").text("class").text("Meter").text("style").text("led");
        const auto bytes = writeRecord(*node, order);
        EXPECT_EQ(bytes, expected.get());
        FControlNode back;
        ASSERT_TRUE(readRecord(back, bytes, order));
        EXPECT_EQ(writtenAttributes(back), writtenAttributes(*node));
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            FControlNode shortened;
            EXPECT_FALSE(readRecord(shortened, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)), order))
                << cut;
        }

        RecordBytes repeated(order);
        repeated.view("m", 0, 0, 0, 0).i32(2).text("class").text("A").text("class").text("B");
        FControlNode twice;
        ASSERT_TRUE(readRecord(twice, repeated.get(), order));
        EXPECT_EQ(twice.countAttributes(), 1);
        EXPECT_STREQ(twice.getAttribute("class"), "B");

        RecordBytes empty(order);
        empty.view("m", 0, 0, 0, 0).i32(0);
        FControlNode none;
        ASSERT_TRUE(readRecord(none, empty.get(), order));
        EXPECT_FALSE(none.isValid());
        FString text("x");
        EXPECT_FALSE(none.getClassName(text));
        EXPECT_STREQ(text.text(), "");
    }
    EXPECT_FALSE(parseNode(48, {{"style", "led"}})->isValid());
    EXPECT_TRUE(parseNode(48, {{"class", ""}})->isValid());
}

TEST(FControlNode, ARepeatedNameKeepsTheFirstValueInTheElementAndItsRecord)
{
    auto node = parseNode(48, {{"class", "Meter"}, {"style", "led"}, {"class", "Other"}});
    auto& control = static_cast<FControlNode&>(*node);
    EXPECT_EQ(control.countAttributes(), 2);
    EXPECT_STREQ(control.getAttribute("class"), "Meter");
    FControlNode back;
    ASSERT_TRUE(readRecord(back, writeRecord(control, FStreamer::kLittleEndian), FStreamer::kLittleEndian));
    EXPECT_STREQ(back.getAttribute("class"), "Meter");
    EXPECT_EQ(writeRecord(back, FStreamer::kLittleEndian), writeRecord(control, FStreamer::kLittleEndian));
}

}  // namespace slider_node_test
