/*
 * Checks that the theme manager carries a theme's items into the default scheme, tells its
 * dependents in order, and stores and restores presets directly, through the preset storage
 * interface and from its menu. Setting an item changes only the theme; the scheme and the
 * dependents follow when the theme is applied, or when a preset is restored into the current one.
 * Themes stay with the shared manager after a test, so the tests take out the dependents and
 * presets they add.
 */
#include <gtest/gtest.h>

#include "ThemeTestSupport.h"
#include "archive/FAttributes.h"
#include "archive/FPresetList.h"
#include "core/CmString.h"
#include "core/FMessage.h"
#include "frame/UMenu.h"
#include "gui/graphics/UScheme.h"

namespace {

using UColorThemeManagerTest = ThemeFixture;

// A scheme colour holds 16 bits for each channel with the byte in the upper half, so a byte of 51
// becomes 51 * 256 = 13056.
uint16 channelByte(float share)
{
    return uint16(UColorThemeItem::shareToByte(share) << 8);
}

// Builds what the menu sends when an entry is chosen. The caller has to release the message.
FMessage* menuSelect(int64 tag)
{
    auto* message = new FMessage("MenuSelect");
    message->setIntAttr("Tag", tag);
    return message;
}

}  // namespace

TEST_F(UColorThemeManagerTest, ApplyingRecoloursSchemeItemsOnly)
{
    const int32 buttonFace = UScheme::getColorId("buttonface");
    const UColor frameBefore = scheme->getColor(UScheme::getColorId("frame"));
    // Only names that begin with "scheme." and go on with a known colour reach the scheme. The
    // unknown colour is passed over, and the plain "frame" item leaves the scheme's frame colour
    // as it was.
    theme->findItem("scheme.buttonface", true)->set(0.2f, 0.4f, 0.6f);
    theme->findItem("scheme.nosuchcolour", true)->set(1, 1, 1);
    theme->findItem("frame", true)->set(1, 0, 0);
    // Selecting does not apply: the scheme keeps its colours until then.
    EXPECT_NE(scheme->getColor(buttonFace).getRed(), channelByte(0.2f));
    manager->applyTheme(nullptr, nullptr);
    const UColor& face = scheme->getColor(buttonFace);
    EXPECT_EQ(face.getRed(), channelByte(0.2f));
    EXPECT_EQ(face.getGreen(), channelByte(0.4f));
    EXPECT_EQ(face.getBlue(), channelByte(0.6f));
    // The brush made from a colour must follow it, or fills would keep the old one.
    EXPECT_EQ(scheme->getBrush(buttonFace).getColor(), face);
    EXPECT_EQ(scheme->getColor(UScheme::getColorId("frame")), frameBefore);
}

TEST_F(UColorThemeManagerTest, DependentsHearInOrderWhileTheyAreRegistered)
{
    std::vector<std::string> log;
    RecordingDependent late("late", log), first("first", log), later("later", log), gone("gone", log);
    // The lower number hears first, and equal numbers keep the order they were added in: "late"
    // before "later". Adding "first" again with 9 neither moves it nor makes it hear twice.
    manager->addDependent(&late, 5);
    manager->addDependent(&first, 0);
    manager->addDependent(&later, 5);
    manager->addDependent(&gone, 7);
    manager->addDependent(&first, 9);  // once only
    // One dependent closing another while it is told.
    late.onChange = [&] { manager->removeDependent(&gone); };
    UColorThemeItem* item = theme->findItem("Meters", true);
    manager->applyTheme(theme, item);
    EXPECT_EQ(log, (std::vector<std::string>{"first:Meters", "late:Meters", "later:Meters"}));
    log.clear();
    manager->applyTheme(nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first:*", "late:*", "later:*"}));
    // The dependents are on the stack and the manager lives on, so none may stay registered.
    for (RecordingDependent* d : {&late, &first, &later})
        manager->removeDependent(d);
    EXPECT_FALSE(manager->hasDependent(&first));
}

TEST_F(UColorThemeManagerTest, PresetDataIsTheThemesStateRecord)
{
    theme->findItem("Meters", true)->set(0.5f, 0.25f, 1.0f);
    CmString notATheme("x");
    EXPECT_EQ(manager->storePresetData(&notATheme), nullptr);
    EXPECT_EQ(manager->storePresetData(nullptr), nullptr);
    FAttributes* data = manager->storePresetData(theme);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->countList("Items"), 1);

    std::vector<std::string> log;
    RecordingDependent watcher("w", log);
    manager->addDependent(&watcher, 0);

    // Another theme takes the record without being applied.
    UColorTheme* other = manager->findTheme("Theme.PresetOther", true);
    // The theme given here is not the current one. It takes the values, but the watcher hears
    // nothing.
    EXPECT_EQ(manager->restorePresetData(other, data), 1);
    EXPECT_EQ(other->findItem("Meters", false)->getGreen(), 0.25f);
    EXPECT_TRUE(log.empty());

    // The current theme takes it and is applied.
    theme->findItem("Meters", false)->set(0, 0, 0);
    // Restoring into the current theme applies the whole of it, so the watcher hears "*" once and
    // not a single item.
    EXPECT_EQ(manager->restorePresetData(theme, data), 1);
    EXPECT_EQ(theme->findItem("Meters", false)->getRed(), 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"w:*"}));

    // Wrong kinds change nothing.
    theme->findItem("Meters", false)->set(0, 0, 0);
    // The answer is 1 even for objects of the wrong kind or null, so it does not tell whether
    // anything was restored. The red share and the length of the log do.
    EXPECT_EQ(manager->restorePresetData(theme, &notATheme), 1);
    EXPECT_EQ(manager->restorePresetData(data, theme), 1);
    EXPECT_EQ(manager->restorePresetData(nullptr, nullptr), 1);
    EXPECT_EQ(theme->findItem("Meters", false)->getRed(), 0.0f);
    EXPECT_EQ(log.size(), 1u);

    // The preset storage face does the same.
    IPresetStorage* storage = nullptr;
    ASSERT_EQ(manager->queryInterface(IPresetStorage::iid.bytes(), reinterpret_cast<void**>(&storage)), 0);
    ASSERT_EQ(storage, static_cast<IPresetStorage*>(manager));
    // The query added a reference, which is given back at once. The pointer stays good because the
    // manager itself lives on.
    storage->release();
    EXPECT_TRUE(storage->applyPresetObject(theme, data));
    EXPECT_EQ(theme->findItem("Meters", false)->getRed(), 0.5f);
    CmObject* made = storage->createPresetObject(theme);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isA("FAttributes"));
    made->release();
    data->release();
    manager->removeDependent(&watcher);
}

TEST_F(UColorThemeManagerTest, TheMenuOpensThePanelAndAppliesPresets)
{
    FPresetList* list = theme->getPresetList();
    theme->findItem("Meters", true)->set(1, 0, 0);
    list->addPreset(manager->storePresetData(theme), "Red", true, -1);
    // A stored record is a snapshot: changing the item afterwards does not touch "Red". The item
    // is finally set to green, so that applying either preset can be seen.
    theme->findItem("Meters", true)->set(0, 0, 1);
    list->addPreset(manager->storePresetData(theme), "Blue", true, -1);
    theme->findItem("Meters", true)->set(0, 1, 0);

    UMenu* menu = manager->createMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(menu->getTitle(), "Color Theme");
    // One entry for editing, then one for each preset. A preset's tag is its index in the list,
    // not its place in the menu: "Blue" is entry 2 with tag 1.
    ASSERT_EQ(menu->getItemCount(), 3);
    EXPECT_STREQ(menu->getItem(0)->getTitle(), "Edit Theme...");
    EXPECT_EQ(menu->getItem(0)->getTag(), UColorThemeManager::kEditThemeTag);
    EXPECT_STREQ(menu->getItem(1)->getTitle(), "Red");
    EXPECT_STREQ(menu->getItem(2)->getTitle(), "Blue");
    EXPECT_EQ(menu->getItem(2)->getTag(), 1);
    menu->release();

    FMessage* blue = menuSelect(1);
    EXPECT_EQ(manager->notify(blue), 1);
    blue->release();
    EXPECT_EQ(theme->findItem("Meters", false)->getBlue(), 1.0f);
    EXPECT_EQ(theme->findItem("Meters", false)->getGreen(), 0.0f);
    // A tag without a preset still counts as handled, while a message of another kind answers 0
    // and is left to others.
    FMessage* missing = menuSelect(7);
    EXPECT_EQ(manager->notify(missing), 1);
    missing->release();
    FMessage* other = new FMessage("Other");
    EXPECT_EQ(manager->notify(other), 0);
    other->release();

    // "Edit Theme..." opens the one panel, and brings it forward later.
    FMessage* edit = menuSelect(UColorThemeManager::kEditThemeTag);
    EXPECT_EQ(manager->notify(edit), 1);
    UColorThemePanel* panel = findPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    // The same message is sent a second time: the panel found afterwards is the same one, and
    // there is still only one.
    EXPECT_EQ(manager->notify(edit), 1);
    edit->release();
    EXPECT_EQ(findPanel(), panel);
    EXPECT_EQ(countPanels(), 1);

    // Loading another skin closes it.
    manager->selectTheme("Theme.NextSkin");
    // The panel does not close within selectTheme, so waiting messages are worked off before
    // looking for it.
    FMessenger::instance()->processMessages();
    EXPECT_EQ(findPanel(), nullptr);
    // The presets belong to a theme the manager keeps. SetUp empties only its items, so presets
    // left here would upset the menu's count of three in a repeated run.
    while (list->countPresets() > 0)
        list->removePreset(0);
}
