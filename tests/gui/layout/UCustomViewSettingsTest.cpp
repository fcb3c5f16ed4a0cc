// Custom view settings: the stored "Setup" state and its completeness
// rules, building the item and variant views, moving items, presets and the
// context menu.
#include <gtest/gtest.h>

#include "archive/FAttributes.h"
#include "archive/FPresetList.h"
#include "archive/FPresetPool.h"
#include "frame/UMenu.h"
#include "gui/layout/CustomViewTestSupport.h"
#include "gui/layout/LayoutTestSupport.h"

using namespace customviewtest;
using namespace layouttest;

namespace {

// Works on the settings directly; a test that needs built views makes its own ShownRoot. Order and
// hidden flags are read back as one string through itemOrder, where a minus marks a hidden item:
// "-B,C,A" is a hidden B followed by C and A.
class CustomViewSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UIWizard::instance();
        // The sizes all differ, so a frame tells which template was built: 30 by 25 can only be B.
        templates.add("A", 40, 20);
        templates.add("B", 30, 25);
        templates.add("C", 50, 10);
        templates.add("V0", 70, 70);
        templates.add("V1", 80, 80);
    }
    // Settings named name with items A, B, C (flags as given).
    static UCustomViewSettings* makeSettings(const char* name, int16 flagsA = 0, int16 flagsB = 0, int16 flagsC = 0)
    {
        // The caller owns the result and releases it. The adding order fixes the positions:
        // getItem(0), getItem(1) and getItem(2) are A, B and C, with the menu tags 1, 2 and 3.
        auto* settings = new UCustomViewSettings(name, "Settings");
        settings->addItem(new UCustomSettingsItem("A", "Item A", flagsA));
        settings->addItem(new UCustomSettingsItem("B", "Item B", flagsB));
        settings->addItem(new UCustomSettingsItem("C", "Item C", flagsC));
        return settings;
    }
    static void addVariants(UCustomViewSettings& settings)
    {
        // Variants are numbered from 0 in adding order, apart from the items, so setVariant(1)
        // means V1 and itemOrder does not list them.
        settings.addVariant(new UCustomSettingsItem("V0", "Variant 0", UCustomSettingsItem::kVariant));
        settings.addVariant(new UCustomSettingsItem("V1", "Variant 1", UCustomSettingsItem::kVariant));
    }

    Templates templates;
    OuterController outer;
};

// A stored member: "Order" unless order is absent, "Hidden" when hidden.
struct StoredItem
{
    const char* name;
    // Sixty-four bits wide, so that a case can store a number that no 32-bit position could hold.
    int64 order;
    bool hasOrder;
    bool hidden;
};

// One set of stored members and the item order expected from it. flagsA goes to item A alone; B
// and C are made without flags.
struct RestoreCase
{
    const char* what;
    std::vector<StoredItem> stored;
    int16 flagsA;
    const char* expected;
};

}  // namespace

// Order and visibility are restored separately. A stored "Order" is a target position counted from
// 0. The positions are applied only if every item has one, no two are equal, none lies past the
// last item and a fixed item keeps its place. Otherwise the items stay as added, while the hidden
// flags still count, except on a fixed item.
TEST_F(CustomViewSettingsTest, RestoringFollowsTheCompletenessRules)
{
    // In the first case A wants position 2, B 0 and C 1, which gives B,C,A with B hidden. In the
    // second A and B both want 0, so A,B,C stays and B is still hidden. In the third -7 becomes 0,
    // and 0, 2, 1 has no repeat: A,C,B. The huge order is 8589934588; the LL suffix keeps the
    // product in 64 bits.
    const RestoreCase cases[] = {
        {"full order applied", {{"A", 2, true, false}, {"B", 0, true, true}, {"C", 1, true, false}}, 0, "-B,C,A"},
        {"same order twice: hidden flags only", {{"A", 0, true, false}, {"B", 0, true, true}, {"C", 1, true, false}},
         0, "A,-B,C"},
        {"negative order counts as 0", {{"A", -7, true, false}, {"B", 2, true, false}, {"C", 1, true, false}}, 0,
         "A,C,B"},
        {"missing item: order not applied", {{"A", 1, true, true}, {"B", 0, true, false}}, 0, "-A,B,C"},
        {"missing order: order not applied", {{"A", 2, true, false}, {"B", 0, false, false}, {"C", 1, true, true}},
         0, "A,B,-C"},
        {"order beyond the items: not applied", {{"A", 5, true, false}, {"B", 0, true, false}, {"C", 1, true, false}},
         0, "A,B,C"},
        {"huge order allocates nothing", {{"A", 2147483647LL * 4, true, false}, {"B", 0, true, false}, {"C", 1, true, false}},
         0, "A,B,C"},
        {"fixed item stays shown", {{"A", 0, true, true}, {"B", 1, true, true}, {"C", 2, true, false}},
         UCustomSettingsItem::kFixed, "A,-B,C"},
        {"fixed item moved: order not applied", {{"A", 1, true, false}, {"B", 0, true, false}, {"C", 2, true, false}},
         UCustomSettingsItem::kFixed, "A,B,C"},
    };
    for (const RestoreCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        UCustomViewSettings* settings = makeSettings("", test.flagsA);
        // A variant is set first so that the -1 expected below comes from restoring: the stored
        // attributes have no "Variant", which stands for none chosen.
        settings->setVariant(1);
        FAttributes stored;
        for (const StoredItem& item : test.stored)
        {
            auto* member = new FAttributes;
            if (item.hasOrder)
                member->setInt("Order", item.order);
            if (item.hidden)
                member->setInt("Hidden", 1);
            stored.setObject(item.name, member, true);
        }
        // The result is true even where the order is turned down, so it does not tell whether the
        // positions were applied.
        EXPECT_TRUE(settings->restoreState(stored));
        EXPECT_EQ(itemOrder(*settings), test.expected);
        EXPECT_EQ(settings->getVariant(), -1);
        settings->release();
    }
}

TEST_F(CustomViewSettingsTest, SetupIsStoredUnderTheNameAndLoadedBack)
{
    // Cleared beforehand as well as at the end, so that an entry left by an interrupted run cannot
    // decide the result.
    forgetStored("SettingsStore");
    UCustomViewSettings* settings = makeSettings("SettingsStore");
    addVariants(*settings);
    settings->getItem(1)->setHidden(true);
    // C goes before A, which turns A,-B,C into C,A,-B, an order that makeSettings never builds.
    settings->moveItemsBefore(settings->getItem(0), {settings->getItem(2)});
    settings->setVariant(1);
    settings->saveState();

    // The second object starts as A,B,C, so what it holds after loading comes from the store. It
    // needs the same items as the first, or the order would not be applied.
    UCustomViewSettings* fresh = makeSettings("SettingsStore");
    addVariants(*fresh);
    EXPECT_TRUE(fresh->loadState());
    EXPECT_EQ(itemOrder(*fresh), "C,A,-B");
    EXPECT_EQ(fresh->getVariant(), 1);

    // Without a name nothing is loaded or stored.
    UCustomViewSettings* unnamed = makeSettings("");
    EXPECT_FALSE(unnamed->loadState());
    unnamed->release();
    fresh->release();
    settings->release();
    forgetStored("SettingsStore");
}

TEST_F(CustomViewSettingsTest, PresetFormLeavesTheVariantOutAndApplyingRefusesOtherObjects)
{
    UCustomViewSettings* settings = makeSettings("");
    settings->getItem(2)->setHidden(true);
    // The caller owns these attributes and releases them. The stored setup brings the variant
    // back, but this form leaves it out. "Hidden" is written for hidden items alone, so a missing
    // entry means shown.
    FAttributes* preset = settings->createStateAttributes();
    EXPECT_FALSE(preset->contains("Variant"));
    ASSERT_NE(preset->getMember("C"), nullptr);
    EXPECT_EQ(preset->getMember("C")->getInt64("Hidden"), 1);
    EXPECT_FALSE(preset->getMember("A")->contains("Hidden"));

    UCustomViewSettings* other = makeSettings("");
    UCustomSettingsItem notAttributes("x", "x", 0);
    EXPECT_FALSE(other->applyState(nullptr, &notAttributes));
    EXPECT_EQ(itemOrder(*other), "A,B,C");
    EXPECT_TRUE(other->applyState(nullptr, preset));
    EXPECT_EQ(itemOrder(*other), "A,B,-C");

    // Through the storage face a preset list uses.
    IPresetStorage* storage = nullptr;
    // Zero means that the interface was found. The pointer comes with a reference of its own,
    // hence its release below; the object made through it needs one as well.
    ASSERT_EQ(other->queryInterface(IPresetStorage::iid.bytes(), reinterpret_cast<void**>(&storage)), 0);
    CmObject* made = storage->createPresetObject(other);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isKindOf("FAttributes"));
    made->release();
    storage->release();

    preset->release();
    other->release();
    settings->release();
}

TEST_F(CustomViewSettingsTest, ItemsAreBuiltSideBySideSkippingHiddenAndUnavailableOnes)
{
    ShownRoot root(URect(0, 0, 500, 500));
    auto* view = new UView(URect(0, 0, 10, 10));
    root.addSubView(view);
    UCustomViewSettings* settings = makeSettings("");
    // The attached controller answers the condition when the view is built. outer has no entry for
    // "HasA" yet, so A is passed over without being marked as hidden.
    settings->getItem(0)->condition = "HasA";
    settings->attach(view, &outer, nullptr);
    // Attaching takes a reference on the outer controller and detaching gives it back. outer is a
    // member of the fixture, so the settings must let go of it before the test ends.
    EXPECT_EQ(outer.references, 2);

    settings->rebuildView();
    EXPECT_EQ(subViewNames(*view), "B,C");
    // Frames read left, top, right, bottom. B takes 0 to 30; C starts at 30 and, being 50 wide,
    // ends at 80. Each keeps its own height.
    EXPECT_EQ(subViewFrames(*view), (std::vector<std::string>{"0,0,30,25", "30,0,80,10"}));
    EXPECT_EQ(templates.lastController, &outer);

    outer.conditions["HasA"] = true;
    settings->setStyle(UCustomViewSettings::kVertical);
    // This call rebuilds the view with the new style and condition in force. Two resets are heard
    // in all, one from rebuildView and one from here, so setStyle alone rebuilds nothing.
    settings->setItemVisible(settings->getItem(1), false);
    EXPECT_EQ(subViewNames(*view), "A,C");
    EXPECT_EQ(subViewFrames(*view), (std::vector<std::string>{"0,0,40,20", "0,20,50,30"}));
    // The outer controller heard each reset of the view.
    EXPECT_EQ(outer.heard, (std::vector<std::string>{"Reset State", "Reset State"}));

    settings->attach(nullptr, nullptr, nullptr);
    EXPECT_EQ(outer.references, 1);
    settings->release();
}

TEST_F(CustomViewSettingsTest, AlternativeTemplateStandsInAndMissingTemplatesShowNothing)
{
    ShownRoot root(URect(0, 0, 500, 500));
    auto* view = new UView(URect(0, 0, 10, 10));
    root.addSubView(view);
    auto* settings = new UCustomViewSettings("", "");
    auto* missing = new UCustomSettingsItem("NoSuchTemplate", "Missing", 0);
    settings->addItem(missing);
    auto* standIn = new UCustomSettingsItem("AlsoMissing", "Stand-in", 0);
    // The alternative is tried because "AlsoMissing" has no template. The first item has neither,
    // so it adds no sub-view, yet both stay in the settings and the count remains 2.
    standIn->alternative = "B";
    settings->addItem(standIn);
    settings->attach(view, &outer, nullptr);
    settings->rebuildView();
    EXPECT_EQ(subViewNames(*view), "B");
    EXPECT_EQ(settings->countItems(), 2);
    settings->attach(nullptr, nullptr, nullptr);
    settings->release();
}

TEST_F(CustomViewSettingsTest, VariantsReplaceTheItemList)
{
    ShownRoot root(URect(0, 0, 500, 500));
    auto* view = new UView(URect(0, 0, 10, 10));
    root.addSubView(view);
    auto* onlyVariants = new UCustomViewSettings("", "");
    addVariants(*onlyVariants);
    onlyVariants->attach(view, &outer, nullptr);
    // There are variants but no items and none was chosen, so building the view settles on variant
    // 0 by itself.
    onlyVariants->rebuildView();
    EXPECT_EQ(onlyVariants->getVariant(), 0);
    EXPECT_EQ(subViewNames(*view), "V0");

    // Variant tags count up from kFirstVariantTag, so adding 1 means V1, which replaces V0 in the
    // view instead of joining it.
    onlyVariants->onMenuTag(UCustomViewSettings::kFirstVariantTag + 1);
    EXPECT_EQ(subViewNames(*view), "V1");
    onlyVariants->attach(nullptr, nullptr, nullptr);
    onlyVariants->release();
}

TEST_F(CustomViewSettingsTest, MovingKeepsTheMovedItemsInTheirOrder)
{
    UCustomViewSettings* settings = makeSettings("");
    settings->addItem(new UCustomSettingsItem("D", "Item D", 0));
    UCustomSettingsItem* a = settings->getItem(0);
    UCustomSettingsItem* b = settings->getItem(1);
    UCustomSettingsItem* c = settings->getItem(2);
    UCustomSettingsItem* d = settings->getItem(3);
    // Items are moved one by one, directly next to the anchor. Here C gives C,A,B,D and then D
    // gives C,D,A,B. With "after", a later item pushes the earlier ones back: D gives C,A,B,D and
    // then C gives A,B,C,D, which is why that list is passed in reverse.
    settings->moveItemsBefore(a, {c, d});
    EXPECT_EQ(itemOrder(*settings), "C,D,A,B");
    // In reverse with "after", the moved items keep their order behind the anchor.
    settings->moveItemsAfter(b, {d, c});
    EXPECT_EQ(itemOrder(*settings), "A,B,C,D");
    // The anchor is in the list itself: A goes behind D, and D stays where it is.
    settings->moveItemsAfter(d, {a, d});
    EXPECT_EQ(itemOrder(*settings), "B,C,D,A");
    // An item that was never added is passed over, so this stack object does not enter the list.
    UCustomSettingsItem stranger("X", "X", 0);
    settings->moveItemsBefore(b, {&stranger});
    EXPECT_EQ(settings->countItems(), 4);
    settings->release();
}

TEST_F(CustomViewSettingsTest, ContextMenuListsItemsWithTagsChecksAndEnabling)
{
    UCustomViewSettings* settings = makeSettings("", UCustomSettingsItem::kFixed);
    addVariants(*settings);
    // No controller is attached that could answer the condition, so B comes out disabled. The
    // check mark follows the hidden flag alone, which is why B is checked and disabled at once.
    settings->getItem(1)->condition = "NeverHolds";
    settings->getItem(2)->setHidden(true);
    // An item's tag is its position plus 1, whether or not the items before it are listed: B is 2
    // and C is 3 although A is left out.
    UMenu* menu = settings->buildContextMenu();
    std::vector<std::string> entries;
    for (int32 i = 0; i < menu->getItemCount(); ++i)
    {
        UMenuItem* entry = menu->getItem(i);
        std::string text = std::string(entry->getTitle()) + "#" + std::to_string(entry->getTag());
        if (entry->isChecked())
            text += " checked";
        if (!entry->isEnabled())
            text += " disabled";
        entries.push_back(text);
    }
    // The fixed item A is not listed but keeps its tag position.
    EXPECT_EQ(entries, (std::vector<std::string>{"Item B#2 checked disabled", "Item C#3", "~-~#0", "Show All#1001",
                                                 "Default#2001", "~-~#0", "Variant 0#1002", "Variant 1#1003"}));
    EXPECT_STREQ(menu->getTitle(), "Customize View");
    menu->release();

    // Everything shown: "Show All" is disabled.
    settings->getItem(2)->setHidden(false);
    menu = settings->buildContextMenu();
    EXPECT_FALSE(menu->findItemByTag(UCustomViewSettings::kShowAllTag)->isEnabled());
    menu->release();
    settings->release();
}

TEST_F(CustomViewSettingsTest, MenuOffersAtMostTwentyOnePresetsAndAppliesThem)
{
    const char* name = "SettingsPresetMenu";
    // The pool is shared and the settings find their list by name. Presets left from before would
    // shift the numbers used below, so the list is emptied first.
    FPresetList* list = FPresetPool::instance()->getList(name, 0);
    ASSERT_NE(list, nullptr);
    while (list->countPresets() > 0)
        list->removePreset(0);
    UCustomViewSettings* source = makeSettings(name);
    for (int32 i = 0; i < 30; ++i)
    {
        // Preset 3 alone hides A; from preset 4 on the flag is cleared again. That makes it the
        // one preset whose effect can be told from the rest.
        source->getItem(0)->setHidden(i == 3);
        list->addPreset(source->createStateAttributes(), ("Preset " + std::to_string(i)).c_str(), true, -1);
    }
    UCustomViewSettings* settings = makeSettings(name);
    UMenu* menu = settings->buildContextMenu();
    // Offsets 0 to 20 make twenty-one entries, so 21 is the first one left out although the list
    // holds 30.
    EXPECT_NE(menu->findItemByTag(UCustomViewSettings::kFirstPresetTag + 20), nullptr);
    EXPECT_EQ(menu->findItemByTag(UCustomViewSettings::kFirstPresetTag + 21), nullptr);
    EXPECT_STREQ(menu->findItemByTag(UCustomViewSettings::kFirstPresetTag + 3)->getTitle(), "Preset 3");
    menu->release();

    settings->onMenuTag(UCustomViewSettings::kFirstPresetTag + 3);
    EXPECT_EQ(itemOrder(*settings), "-A,B,C");
    // Beyond the offered presets nothing happens.
    settings->onMenuTag(UCustomViewSettings::kFirstPresetTag + 25);
    // Preset 25 is in the list and would show A again, so the unchanged order proves that its tag
    // was ignored.
    EXPECT_EQ(itemOrder(*settings), "-A,B,C");

    while (list->countPresets() > 0)
        list->removePreset(0);
    settings->release();
    source->release();
}

TEST_F(CustomViewSettingsTest, MenuCommandsToggleShowAllAndRestoreTheSkinDefault)
{
    UIDescription::CustomSettingsElement element;
    element.name = "SettingsMenuDefault";
    element.items = {itemElement("A"), itemElement("B", "hidden"), itemElement("C")};
    UIWizard::instance()->getDescription()->addCustomSettings(element);

    UCustomViewSettings* settings = UIWizard::instance()->getDescription()->getCustomSettings("SettingsMenuDefault");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(itemOrder(*settings), "A,-B,C");
    // An item's tag toggles it: A was shown and gets hidden, B was hidden and comes back.
    settings->onMenuTag(1);  // A
    settings->onMenuTag(2);  // B
    EXPECT_EQ(itemOrder(*settings), "-A,B,C");
    // This gives C,-A,B. Show All then clears the hidden flag and the variant but keeps the moved
    // order, hence C,A,B.
    settings->moveItemsBefore(settings->getItem(0), {settings->getItem(2)});
    settings->setVariant(0);
    settings->onMenuTag(UCustomViewSettings::kShowAllTag);
    EXPECT_EQ(itemOrder(*settings), "C,A,B");
    EXPECT_EQ(settings->getVariant(), -1);

    settings->setVariant(1);
    // The default puts back the order, the hidden flags and the variant, as they were when the
    // settings were made from the element.
    settings->onMenuTag(UCustomViewSettings::kDefaultTag);
    EXPECT_EQ(itemOrder(*settings), "A,-B,C");
    EXPECT_EQ(settings->getVariant(), -1);
    settings->release();
}
