// The custom settings elements: "customsettings", "customitem",
// "customgroup".
#include <gtest/gtest.h>

#include <cstring>

#include "frame/UTranslator.h"
#include "skin/FCustomGroupNode.h"
#include "skin/FCustomItemNode.h"
#include "skin/FCustomSettingsNode.h"
#include "skin/SkinElementTestSupport.h"

using namespace skintest;

namespace custom_settings_node_test {

// Checks the custom settings, item and group elements: option words to bits, record layout,
// attribute order, title translation and the kinds they report. The option and record tables feed
// the shared checks, with optionField picking the number to compare. The single tests then cover
// shortcuts, which are held as key codes and written as text, and the translation switch, a global
// that has to be restored after use.
int32 optionField(const FTagNode& node, const char* attribute)
{
    switch (node.getTagIndex())
    {
    case FCustomSettingsNode::kKind:
        return static_cast<const FCustomSettingsNode&>(node).getStyle();
    case FCustomItemNode::kKind:
        return static_cast<const FCustomItemNode&>(node).getStyle();
    default:
        break;
    }
    const auto& group = static_cast<const FCustomGroupNode&>(node);
    return std::strcmp(attribute, "attach") == 0 ? group.getAttach() : group.getStyle();
}

// Words become bits and are written back in a fixed order, whatever order they came in. For an
// item "hidden variant" is 0x2 and 0x8, so 0xA. For a group "left bottom" is 0x100 and 0x800, so
// 0x900, and four named sides reach 0xF00, which is written as "all". The word "sizewindows" does
// not appear in the text written back.
const OptionCase kOptionCases[] = {
    {31, "style", nullptr, 0, ""},
    {31, "style", "extended default nomenu sizewindows", 0x118, "extended|nomenu|default"},
    {31, "style", "grouping reorder vertical commands separators", 0x2A3, "grouping|reorder|vertical|commands|separators"},
    {32, "style", "hidden variant", 0xA, "hidden|variant"},
    {32, "style", "fixed sizable floating", 0x31, "fixed|sizable|floating"},
    {33, "style", "vertical", 0x1, "vertical"},
    {33, "attach", "all", 0xF00, "all"},
    {33, "attach", "bottom left top right", 0xF00, "all"},
    {33, "attach", "left bottom", 0x900, "left|bottom"},
    {33, "attach", "all left", 0x100, "left"},  // "all" counts only as the whole text
    {33, "attach", nullptr, 0, ""},
};

class CustomSettingsOptionTest : public testing::TestWithParam<OptionCase>
{
};

TEST_P(CustomSettingsOptionTest, ReadsTheFieldAndWritesItBack)
{
    checkOptionCase(GetParam(), optionField, true);
}

INSTANTIATE_TEST_SUITE_P(Table, CustomSettingsOptionTest, testing::ValuesIn(kOptionCases));

// Records hold less than the attributes do. An item stores its style, title, group and condition,
// so command, alternative and shortcut come back empty. A group stores its style before its parent
// and leaves out "attach", which is why "all" reads back as an empty text. The last list in a row
// shows these losses.
const RecordCase kRecordCases[] = {
    {"settings", 31,
     {{"name", "Mixer"}, {"data", "d"}, {"title", "Mix"}, {"style", "extended"}, {"category", "View"}},
     [](RecordBytes& b) { b.tag("Mixer", "d").i32(0x8).text("Mix").text("View"); },
     {{"style", "extended"}, {"title", "Mix"}, {"category", "View"}}},
    {"item", 32,
     {{"name", "A"},
      {"title", "Item A"},
      {"style", "hidden"},
      {"group", "Top"},
      {"condition", "big wide"},
      {"command", "Show A"},
      {"alternative", "B"},
      {"shortcut", "Command+K"}},
     [](RecordBytes& b) { b.tag("A", "").i32(0x2).text("Item A").text("Top").text("big wide"); },
     {{"style", "hidden"},
      {"group", "Top"},
      {"condition", "big wide"},
      {"command", ""},
      {"alternative", ""},
      {"shortcut", ""}}},
    {"group", 33,
     {{"name", "Side"}, {"parent", "Top"}, {"style", "vertical"}, {"attach", "all"}},
     [](RecordBytes& b) { b.tag("Side", "").i32(0x1).text("Top"); },
     {{"parent", "Top"}, {"style", "vertical"}, {"attach", ""}}},
};

class CustomSettingsRecordTest : public testing::TestWithParam<RecordCase>
{
};

TEST_P(CustomSettingsRecordTest, WritesTheRecordAndReadsItBack)
{
    checkRecordCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, CustomSettingsRecordTest, testing::ValuesIn(kRecordCases));

TEST(FCustomItemNode, WritesEveryAttributeInItsOrderWithTheShortcutAsKeyText)
{
    // The attributes are given out of order on purpose of the check below: writing follows the
    // element's own order, and those not given are written empty.
    auto node = parseNode(32, {{"shortcut", "Command+K"}, {"alternative", "B"}, {"command", "Show A"},
                               {"name", "A"}, {"title", "Item A"}, {"style", "variant"}});
    const auto& item = static_cast<const FCustomItemNode&>(*node);
    EXPECT_EQ(item.getShortcut().modifiers, UKeyCode::kCommand);
    const Pairs expected = {{"name", "A"},       {"data", ""},        {"title", "Item A"},
                            {"style", "variant"}, {"group", ""},       {"condition", ""},
                            {"command", "Show A"}, {"alternative", "B"}, {"shortcut", "Command+K"}};
    EXPECT_EQ(writtenAttributes(*node), expected);

    // The written text reads back to the same key code.
    AttributeList again(writtenAttributes(*node));
    FCustomItemNode second;
    second.parseAttributes(again.get());
    EXPECT_TRUE(second.getShortcut().isEqual(item.getShortcut()));

    // An empty or absent shortcut is the empty key code, written empty.
    auto bare = parseNode(32, {{"shortcut", ""}});
    const UKeyCode& none = static_cast<const FCustomItemNode&>(*bare).getShortcut();
    // Joining the three parts with "or" gives 0 just when each of them is 0, so one check covers
    // the whole key code.
    EXPECT_EQ(none.character | none.virtualKey | none.modifiers, 0);
    EXPECT_EQ(writtenValue(*bare, "shortcut"), "");
}

TEST(FCustomItemNode, TitleIsTranslatedAsItIsReadAndOnlyThen)
{
    UTranslator* translator = UTranslator::instance();
    translator->addTranslation("CustomItemTestTitle", translator->getLanguageCode(), "CustomItemTestTitle translated");
    // The result of adding a translation depends on the translator's current language, so the test
    // is skipped when the lookup does not return the new text.
    if (std::strcmp(translator->lookup("CustomItemTestTitle"), "CustomItemTestTitle translated") != 0)
        GTEST_SKIP() << "the translator takes no translation for its current language";
    // skinOptions is shared by the whole program. Its value is kept here and put back before the
    // checks, so a failed check can't leave the switch changed for later tests.
    const int32 saved = skinOptions;
    skinOptions |= SkinOption::kTranslate;
    auto item = parseNode(32, {{"title", "CustomItemTestTitle"}});
    auto settings = parseNode(31, {{"title", "CustomItemTestTitle"}});
    // The bit is cleared explicitly, because the saved value may already have contained it.
    skinOptions &= ~SkinOption::kTranslate;
    auto plain = parseNode(32, {{"title", "CustomItemTestTitle"}});
    skinOptions = saved;
    // Translation happens while parsing: by now the options are restored, yet the item still holds
    // the translated title. The settings title was parsed with the same switch on and stays as
    // written.
    EXPECT_STREQ(static_cast<FCustomItemNode&>(*item).getTitle().text(), "CustomItemTestTitle translated");
    EXPECT_STREQ(static_cast<FCustomSettingsNode&>(*settings).getTitle().text(), "CustomItemTestTitle");
    EXPECT_STREQ(static_cast<FCustomItemNode&>(*plain).getTitle().text(), "CustomItemTestTitle");
}

TEST(FCustomGroupNode, AbsentAttachLeavesTheValueAndTheKindsAreElements)
{
    FCustomGroupNode group;
    AttributeList first({{"attach", "top"}});
    group.parseAttributes(first.get());
    AttributeList second({{"name", "G"}});
    group.parseAttributes(second.get());
    // The second list has no "attach", so the 0x200 from "top" must survive it.
    EXPECT_EQ(group.getAttach(), 0x200);
    // Each node must answer to its own kind and to the base kind 0, but not to 46, the kind that
    // the custom view elements share. The factory and clone() both hand over a new node, which the
    // unique_ptr deletes.
    for (const int32 kind : {31, 32, 33})
    {
        std::unique_ptr<FTagNode> node(createTagNode(kind));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getTagIndex(), kind);
        EXPECT_TRUE(node->isKindOf(kind));
        EXPECT_TRUE(node->isKindOf(0));
        EXPECT_FALSE(node->isKindOf(46));
        EXPECT_TRUE(node->isValid());
        std::unique_ptr<FTagNode> copy(node->clone());
        EXPECT_EQ(copy->getTagIndex(), kind);
    }
    EXPECT_STREQ(FCustomSettingsNode("Named").getName(), "Named");
    EXPECT_STREQ(FCustomItemNode("Named").getName(), "Named");
}

}  // namespace custom_settings_node_test
