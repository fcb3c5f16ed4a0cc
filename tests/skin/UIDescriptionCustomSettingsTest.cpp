// The custom settings of a description: settings and layouts made from
// "customsettings" elements, their style words, items, variants and groups.
#include <gtest/gtest.h>

#include <cstring>

#include "SkinTestSupport.h"
#include "frame/UTranslator.h"

#include "gui/layout/UCustomSettingsGroup.h"
#include "gui/layout/UCustomSettingsItem.h"
#include "gui/layout/UCustomViewLayouts.h"
#include "gui/layout/UExtCustomViewSettings.h"
#include "skin/UIDescription.h"

namespace {

// The title repeats the name, and the command and shortcut keep their defaults; a test that needs
// them sets them on the returned element. The group stays a plain string here, because whether it
// is read as a number or as a name depends on the settings it goes into.
UIDescription::CustomItemElement item(const char* name, const char* style, const char* group = "")
{
    UIDescription::CustomItemElement element;
    element.name = name;
    element.title = name;
    element.style = style;
    element.group = group;
    return element;
}

}  // namespace

TEST(UIDescriptionCustomSettings, PlainSettingsTakeTheStyleWordsItemsAndVariants)
{
    UIDescription description;
    UIDescription::CustomSettingsElement element;
    element.name = "Plain";
    element.title = "Plain View";
    // Without the word "extended" the result is the plain settings class. The last word,
    // "verticals", is no style word: it adds nothing to the three flags expected below.
    element.style = "vertical sizewindow separators verticals";
    // The variant stands between the two items on purpose, to show that it goes into a list of its
    // own and leaves no gap in the item numbers.
    element.items = {item("A", "fixed sizable", "12"), item("V", "variant"), item("B", "hidden floating", "x")};
    description.addCustomSettings(element);

    UCustomViewSettings* settings = description.getCustomSettings("Plain");
    ASSERT_NE(settings, nullptr);
    EXPECT_STREQ(settings->getClassName(), "UCustomViewSettings");
    EXPECT_STREQ(settings->getTitle().text(), "Plain View");
    EXPECT_EQ(settings->getStyle(), UCustomViewSettings::kVertical | UCustomViewSettings::kSizeWindow |
                                        UCustomViewSettings::kSeparators);
    // Three elements went in: A and B become items 0 and 1, V becomes variant 0.
    ASSERT_EQ(settings->countItems(), 2);
    ASSERT_EQ(settings->countVariants(), 1);
    EXPECT_EQ(settings->getItem(0)->flags, UCustomSettingsItem::kFixed | UCustomSettingsItem::kSizable);
    EXPECT_EQ(settings->getItem(0)->groupNumber, 12);
    // B is the third element but the second item, so its default index is 1: the index counts
    // items and passes over the variant.
    EXPECT_EQ(settings->getItem(1)->defaultIndex, 1);
    EXPECT_EQ(settings->getItem(1)->groupNumber, 0);  // not a number
    EXPECT_EQ(settings->getItem(1)->flags, UCustomSettingsItem::kHidden | UCustomSettingsItem::kFloating);
    EXPECT_STREQ(settings->getVariant(0)->name.text(), "V");
    // The description keeps no reference to what it returns. The count of 1 belongs to the caller,
    // who must release it.
    EXPECT_EQ(settings->getRefCount(), 1);
    settings->release();

    EXPECT_EQ(description.getCustomSettings("Absent"), nullptr);
    EXPECT_EQ(description.getCustomSettings(nullptr), nullptr);
}

TEST(UIDescriptionCustomSettings, ExtendedSettingsReadGroupsCommandsAndAttachWords)
{
    UIDescription description;
    UIDescription::CustomSettingsElement element;
    element.name = "Ext";
    element.style = "extended commands";
    element.category = "View";
    // In extended settings the group is the name of a customgroup element, where plain settings
    // read a number.
    UIDescription::CustomItemElement commanded = item("A", "", "Top");
    commanded.command = "Show A";
    commanded.shortcut = "Command+K";
    element.items = {commanded};
    // The fields are name, parent name, style and attach words. "Side" names "Top" as its parent,
    // and the parent is kept as a name, not as a pointer or index.
    element.groups = {{"Top", "", "vertical", "all"}, {"Side", "Top", "", "left bottom"}};
    description.addCustomSettings(element);

    UCustomViewSettings* made = description.getCustomSettings("Ext");
    ASSERT_NE(made, nullptr);
    // The class is checked before the cast, because a static_cast of a plain settings object to
    // the extended class would be undefined.
    ASSERT_TRUE(made->isKindOf("UExtCustomViewSettings"));
    auto* settings = static_cast<UExtCustomViewSettings*>(made);
    EXPECT_STREQ(settings->getCategory().text(), "View");
    ASSERT_EQ(settings->countGroups(), 2);
    // The word "all" sets the four side bits together, 0xf00.
    EXPECT_EQ(settings->getGroup(0)->attach, 0xf00u);
    EXPECT_EQ(settings->getGroup(0)->style, UCustomSettingsGroup::kVertical);
    // "left bottom" sets two of those four bits: 0x800 + 0x100 = 0x900.
    EXPECT_EQ(settings->getGroup(1)->attach, 0x900u);
    EXPECT_STREQ(settings->getGroup(1)->parentName.text(), "Top");
    auto* itemA = static_cast<UExtCustomSettingsItem*>(settings->findItem("A"));
    ASSERT_TRUE(itemA->isKindOf("UExtCustomSettingsItem"));
    EXPECT_STREQ(itemA->groupName.text(), "Top");
    EXPECT_STREQ(itemA->commandName.text(), "Show A");
    settings->release();
}

TEST(UIDescriptionCustomSettings, LayoutsAreTheElementsWhoseNameBeginsWithTheirs)
{
    UIDescription description;
    const char* names[] = {"Mixer 0", "Mixer 1", "Mixer 2"};
    const char* styles[] = {"extended", "extended default", "extended"};
    for (int i = 0; i < 3; ++i)
    {
        UIDescription::CustomSettingsElement element;
        element.name = names[i];
        element.title = names[i];
        element.style = styles[i];
        description.addCustomSettings(element);
    }
    // "Mix" is a beginning of "Mixer", not the other way round, so this element must stay out of
    // the layouts asked for below.
    UIDescription::CustomSettingsElement other;
    other.name = "Mix";
    description.addCustomSettings(other);

    UCustomViewLayouts* layouts = description.getCustomLayouts("Mixer");
    ASSERT_NE(layouts, nullptr);
    ASSERT_EQ(layouts->countLayouts(), 3);
    // Layouts come in the order in which the elements were added, and each keeps its full name;
    // the collection itself carries the name that was asked for.
    EXPECT_STREQ(layouts->getLayout(0)->name.text(), "Mixer 0");
    EXPECT_FALSE(layouts->getLayout(0)->isDefault());
    EXPECT_TRUE(layouts->getLayout(1)->isDefault());
    EXPECT_STREQ(layouts->getName().text(), "Mixer");
    layouts->release();
    // When no element name begins with the text the answer is null, not an empty collection.
    EXPECT_EQ(description.getCustomLayouts("Drums"), nullptr);

    // A copy of the description keeps the elements.
    auto* copy = static_cast<UIDescription*>(description.clone());
    // Asking for "Mix" by its full name finds the element that the layouts left out. The settings
    // and the copy are separate references, each released here.
    UCustomViewSettings* fromCopy = copy->getCustomSettings("Mix");
    EXPECT_NE(fromCopy, nullptr);
    fromCopy->release();
    copy->release();
}

TEST(UIDescriptionCustomSettings, SettingsComeFromTheSkinsElementsInChildOrder)
{
    skintest::Description description(skintest::parse(
        "<skin><resources>"
        "<customsettings name=\"Side\" title=\"Side View\" style=\"extended default\" category=\"Panels\">"
        "<customitem name=\"A\" title=\"Item A\" group=\"Top\" command=\"Show A\" shortcut=\"Command+K\"/>"
        "<customgroup name=\"Top\" style=\"vertical\" attach=\"left top right bottom\"/>"
        "<customitem name=\"V\" style=\"variant\"/>"
        "</customsettings>"
        "</resources>"
        "<customsettings name=\"Plain\"><customitem name=\"B\" group=\"7\"/><customgroup name=\"G\"/></customsettings>"
        "</skin>"));
    ASSERT_NE(description, nullptr);

    // Items, groups and variants are mixed among the children; each kind is sorted into its own
    // list, giving one of each.
    UCustomViewSettings* made = description->getCustomSettings("Side");
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->isKindOf("UExtCustomViewSettings"));
    auto* settings = static_cast<UExtCustomViewSettings*>(made);
    EXPECT_STREQ(settings->getTitle().text(), "Side View");
    EXPECT_STREQ(settings->getCategory().text(), "Panels");
    EXPECT_EQ(settings->getStyle(), UCustomViewSettings::kExtended | UCustomViewSettings::kDefault);
    ASSERT_EQ(settings->countItems(), 1);
    ASSERT_EQ(settings->countVariants(), 1);
    ASSERT_EQ(settings->countGroups(), 1);
    // The four side words written out give the same 0xf00 as the single word "all".
    EXPECT_EQ(settings->getGroup(0)->attach, 0xf00u);
    EXPECT_EQ(settings->getGroup(0)->style, UCustomSettingsGroup::kVertical);
    auto* itemA = static_cast<UExtCustomSettingsItem*>(settings->findItem("A"));
    ASSERT_NE(itemA, nullptr);
    EXPECT_STREQ(itemA->commandName.text(), "Show A");
    // The shortcut text "Command+K" is split into a modifier and a key; the part before the plus
    // sign arrives as kCommand.
    EXPECT_EQ(itemA->shortcut.modifiers, UKeyCode::kCommand);
    settings->release();

    // A top-level element belongs to the resources too; plain settings take
    // the group as a number and have no groups.
    UCustomViewSettings* plain = description->getCustomSettings("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->getClassName(), "UCustomViewSettings");
    ASSERT_EQ(plain->countItems(), 1);
    EXPECT_EQ(plain->getItem(0)->groupNumber, 7);
    plain->release();

    UCustomViewLayouts* layouts = description->getCustomLayouts("Side");
    ASSERT_NE(layouts, nullptr);
    // A name equal to the text asked for also begins with it, so "Side" is its own single layout,
    // while "Plain" is passed over.
    ASSERT_EQ(layouts->countLayouts(), 1);
    EXPECT_TRUE(layouts->getLayout(0)->isDefault());
    layouts->release();
}

// The translator is one shared instance and the entry added here is not taken out again, so the
// test uses a text that no real title would have.
TEST(UIDescriptionCustomSettings, TranslatedItemTitlesAreShownTranslatedAndWrittenInTheirSourceText)
{
    UTranslator* translator = UTranslator::instance();
    translator->addTranslation("CustomTestItem", translator->getLanguageCode(), "CustomTestItem translated");
    // If the lookup does not give back the text just added, the checks below could prove nothing,
    // so the test is skipped instead of failing.
    if (std::strcmp(translator->lookup("CustomTestItem"), "CustomTestItem translated") != 0)
        GTEST_SKIP() << "the translator takes no translation for its current language";
    // Titles are translated under this option, so the test stops here if it is switched off.
    ASSERT_TRUE(skinOptions & SkinOption::kTranslate);
    skintest::Description description(skintest::parse(
        "<skin><resources><customsettings name=\"S\">"
        "<customitem name=\"A\" title=\"CustomTestItem\"/>"
        "</customsettings></resources></skin>"));
    ASSERT_NE(description, nullptr);
    UCustomViewSettings* settings = description->getCustomSettings("S");
    ASSERT_NE(settings, nullptr);
    EXPECT_STREQ(settings->findItem("A")->title.text(), "CustomTestItem translated");
    settings->release();
    // Writing must give back the source text. If the shown title were written instead, a skin
    // saved under one language would lose the text that the other languages are looked up by.
    const std::string xml = skintest::toXml(*description);
    EXPECT_NE(xml.find("title=\"CustomTestItem\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("translated"), std::string::npos) << xml;
}
