/*
 * Checks the theme data without any window: converting shares to colour channels, finding items by
 * name, and the way of a theme into a record, a preset or the settings and back. The plain tests
 * work on local themes. The settings tests use the process-wide theme manager and default pool,
 * where switching skins stores the old theme and loads the new one. Values are stored as given and
 * limited on conversion to a colour, so the round trips compare bits rather than rounded numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FPresetList.h"
#include "archive/FPresetPool.h"
#include "io/FNPath.h"
#include "archive/SettingsFolder.h"
#include "core/CmString.h"
#include "gui/graphics/UColor.h"
#include "skin/theme/UColorTheme.h"
#include "skin/theme/UColorThemeManager.h"

namespace {

// Stricter than ==: it tells 0.0 from -0.0 and accepts a NaN with the same bits. A change in the
// last bit of a stored share shows up.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST(UColorThemeItem, SharesBecomeTheHighByteOfEachChannel)
{
    struct Case
    {
        float share;
        uint16 channel;
    };
    // A share is limited to 0 to 1, multiplied by 255, truncated and moved to the high byte. For
    // 0.999 that is 254.745, so 254, or 0xFE00. Full share gives 0xFF00, not 0xFFFF, and NaN
    // counts as 0.
    const Case cases[] = {
        {1.0f, 0xFF00},
        {1.5f, 0xFF00},
        {-0.2f, 0},
        {0.5f, 127 << 8},  // 127.5 truncated
        {0.999f, 254 << 8},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0xFF00},
    };
    for (const Case& c : cases)
    {
        // Green stays at 0 while red and blue carry the share, so a value landing in the wrong
        // channel is noticed.
        UColorThemeItem item("x", c.share, 0.0f, c.share);
        UColor color;
        item.toColor(color);
        EXPECT_EQ(color.getRed(), c.channel) << c.share;
        EXPECT_EQ(color.getGreen(), 0) << c.share;
        EXPECT_EQ(color.getBlue(), c.channel) << c.share;
        EXPECT_EQ(color.getPaletteIndex(), -1);
    }
}

// With false findItem just looks, with true it makes a missing item. Asking again with true must
// return the same object, not a second item of that name.
TEST(UColorTheme, ItemsAreFoundByNameAndMadeBlack)
{
    UColorTheme theme("T");
    EXPECT_EQ(theme.findItem("Meters", false), nullptr);
    UColorThemeItem* made = theme.findItem("Meters", true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getRed(), 0.0f);
    EXPECT_EQ(theme.findItem("Meters", true), made);
    EXPECT_EQ(theme.countItems(), 1);
    EXPECT_TRUE(theme.removeItem(made));
    EXPECT_EQ(theme.countItems(), 0);
    // An item the theme does not hold makes removeItem return false. This one belongs to the
    // test's stack.
    UColorThemeItem stranger("Meters");
    EXPECT_FALSE(theme.removeItem(&stranger));
}

// Restoring merges by name: items in the record are overwritten or added, items it doesn't mention
// stay, and a share missing from an entry keeps its old value.
TEST(UColorTheme, StateRecordRestoresNamedItemsAndKeepsTheRest)
{
    UColorTheme saved("Saved");
    saved.findItem("scheme.listback", true)->set(0.25f, 1.0f / 3.0f, 1.5f);
    saved.findItem("Meters", true)->set(-0.2f, 0.7f, 0.1f);
    FAttributes record;
    ASSERT_TRUE(saved.storeAttributes(record));
    ASSERT_EQ(record.countList("Items"), 2);

    // Entries without a name, an element that is no entry and an entry that
    // lacks a share are what a damaged record may hold.
    auto* nameless = new FAttributes;
    nameless->setFloat("red", 1.0);
    record.appendSubAttributes("Items", nameless);
    auto* partial = new FAttributes;
    partial->setString("id", "Kept");
    partial->setFloat("green", 0.5);
    record.appendSubAttributes("Items", partial);

    UColorTheme restored("Restored");
    restored.findItem("Unnamed in the record", true)->set(0.1f, 0.2f, 0.3f);
    restored.findItem("Kept", true)->set(0.9f, 0.9f, 0.9f);
    ASSERT_TRUE(restored.restoreAttributes(record));

    // Two items were there before, and the record adds scheme.listback and Meters behind them. The
    // nameless entry adds nothing and the one for Kept changes an existing item, which makes 2 + 2
    // = 4.
    ASSERT_EQ(restored.countItems(), 4);
    EXPECT_STREQ(restored.getItem(0)->getName(), "Unnamed in the record");
    EXPECT_EQ(restored.getItem(0)->getGreen(), 0.2f);
    EXPECT_STREQ(restored.getItem(2)->getName(), "scheme.listback");
    // A third has no exact binary form, so equal bits show that the record doesn't round it.
    EXPECT_TRUE(sameBits(restored.getItem(2)->getGreen(), 1.0f / 3.0f));
    EXPECT_EQ(restored.getItem(2)->getBlue(), 1.5f) << "kept as given, limited only when used";
    EXPECT_EQ(restored.getItem(3)->getRed(), -0.2f);
    UColorThemeItem* kept = restored.findItem("Kept", false);
    // The entry for Kept carries green alone: green becomes 0.5 and red stays 0.9.
    EXPECT_EQ(kept->getRed(), 0.9f);
    EXPECT_EQ(kept->getGreen(), 0.5f);

    // Read twice, the record gives the same: its list is read from the start.
    UColorTheme again("Again");
    again.restoreAttributes(record);
    again.restoreAttributes(record);
    // scheme.listback, Meters and Kept. The second pass finds them by name and adds no duplicates.
    EXPECT_EQ(again.countItems(), 3);
}

// Two wrong shapes are tried: a plain string where the list belongs, then a list whose elements
// are strings instead of records. The string "a" matches the item's name and still must not touch
// it.
TEST(UColorTheme, ARecordOfTheWrongShapeChangesNothing)
{
    FAttributes record;
    record.setString("Items", "not a list");
    record.appendString("Other", "x");
    UColorTheme theme("T");
    theme.findItem("a", true)->set(0.5f, 0.5f, 0.5f);
    theme.restoreAttributes(record);
    FAttributes strings;
    strings.appendString("Items", "a");
    strings.appendString("Items", "b");
    theme.restoreAttributes(strings);
    EXPECT_EQ(theme.countItems(), 1);
    EXPECT_EQ(theme.getItem(0)->getRed(), 0.5f);
}

TEST(UColorTheme, PresetListIsNamedAfterTheThemeInAFileOfItsOwn)
{
    UColorTheme theme("Studio");
    FPresetList* list = theme.getPresetList();
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->getName().text(), "StudioColorTheme");
    EXPECT_EQ(list->getStorageKind(), FPresetList::kOwnFile);
    // The list is made once and then kept, so a second call returns the same object.
    EXPECT_EQ(theme.getPresetList(), list);
}

// Adds nothing to its base. It gives these tests a suite name of their own on top of the settings
// folder fixture.
class UColorThemeSettings : public SettingsFolderTest
{
};

TEST_F(UColorThemeSettings, SwitchingSkinsKeepsEachThemeInTheSavedSettings)
{
    UColorThemeManager* manager = UColorThemeManager::instance();
    FDefaultPool* global = FDefaultPool::instance();
    // The pool is shared by the whole process, so groups left by an earlier run are removed.
    // Otherwise the check that the second skin has no stored state yet could fail.
    global->removeGroup("UColorTheme\\SettingsSkinA", 0);
    global->removeGroup("UColorTheme\\SettingsSkinB", 0);

    manager->selectTheme("SettingsSkinA");
    UColorTheme* first = manager->getCurrentTheme();
    ASSERT_STREQ(first->getName(), "SettingsSkinA");
    // Thirds and sevenths are inexact in binary, so any rounding on the way to the file and back
    // changes their bits.
    first->findItem("Meters", true)->set(1.0f / 3.0f, 0.1f, 2.0f / 7.0f);

    // Switching skins stores the previous theme under its own group.
    manager->selectTheme("SettingsSkinB");
    EXPECT_NE(global->getObject("UColorTheme\\SettingsSkinA", "State", "FAttributes", 0), nullptr);
    // Selecting a skin doesn't store its theme. That happens on the next switch or, for the
    // current theme, on saving.
    EXPECT_EQ(global->getObject("UColorTheme\\SettingsSkinB", "State", "FAttributes", 0), nullptr);
    manager->getCurrentTheme()->findItem("scheme.frame", true)->set(0.0f, 0.6f, 0.0f);
    // A preset of the first theme, kept in its list's own file.
    FPresetList* presets = first->getPresetList();
    // The first theme is passed explicitly, because the second one is current by now.
    presets->addPreset(manager->storePresetData(first), "Thirds", true, -1);

    // The current theme goes into the document through the save hook, the
    // presets into their files.
    global->finishLoading();
    ASSERT_TRUE(global->save(true));
    // The files are written already, so the preset can leave the list in memory. What is read
    // below has to come from disk.
    presets->removePreset(presets->countPresets() - 1);
    FNPath presetsFolder("Presets", FNPath::kPreferencesFolder, FPath::kFolder, nullptr, true);
    FPresetPool presetsBack;
    ASSERT_TRUE(FPresetPool::load(&presetsBack, presetsFolder));
    // A missing list would be created empty here, so the count is what proves that the file was
    // read.
    FPresetList* listBack = presetsBack.findOrCreateList("SettingsSkinAColorTheme", true);
    ASSERT_EQ(listBack->countPresets(), 1);
    EXPECT_STREQ(listBack->getPresetName(0), "Thirds");
    // The preset goes into a theme of another name, which shows that its data doesn't depend on
    // the theme it was taken from.
    UColorTheme fromPreset("FromPreset");
    EXPECT_EQ(manager->restorePresetData(&fromPreset, listBack->getPresetObject(0)), 1);
    ASSERT_NE(fromPreset.findItem("Meters", false), nullptr);
    EXPECT_TRUE(sameBits(fromPreset.findItem("Meters", false)->getBlue(), 2.0f / 7.0f));
    // A second pool reads the saved document, independent of the one in memory. It is given up
    // with release() after the loop, once the states obtained from it are no longer needed.
    auto* back = new FDefaultPool;
    ASSERT_TRUE(back->load());
    // The two states got there by different ways: the first through the switch, the second through
    // the save hook.
    for (const char* skin : {"SettingsSkinA", "SettingsSkinB"})
    {
        std::string group = std::string("UColorTheme\\") + skin;
        CmObject* state = back->getObject(group.c_str(), "State", "FAttributes", 0);
        ASSERT_NE(state, nullptr) << skin;
        UColorTheme read(skin);
        read.restoreAttributes(*static_cast<FAttributes*>(state));
        UColorTheme* original = manager->findTheme(skin, false);
        ASSERT_EQ(read.countItems(), original->countItems()) << skin;
        for (int32 i = 0; i < read.countItems(); ++i)
        {
            EXPECT_STREQ(read.getItem(i)->getName(), original->getItem(i)->getName());
            EXPECT_TRUE(sameBits(read.getItem(i)->getRed(), original->getItem(i)->getRed())) << skin;
            EXPECT_TRUE(sameBits(read.getItem(i)->getGreen(), original->getItem(i)->getGreen())) << skin;
            EXPECT_TRUE(sameBits(read.getItem(i)->getBlue(), original->getItem(i)->getBlue())) << skin;
        }
    }
    back->release();

    // Back on the first skin, its theme comes back from the settings.
    first->findItem("Meters", true)->set(0, 0, 0);
    manager->selectTheme("SettingsSkinA");
    EXPECT_TRUE(sameBits(manager->getCurrentTheme()->findItem("Meters", false)->getRed(), 1.0f / 3.0f));
}

// An empty name and a null pointer both lead to the theme called UColorTheme. It is registered
// like the others, so findTheme returns the same object without creating one.
TEST_F(UColorThemeSettings, AnEmptySkinNameSelectsTheDefaultTheme)
{
    UColorThemeManager* manager = UColorThemeManager::instance();
    manager->selectTheme("");
    EXPECT_STREQ(manager->getCurrentTheme()->getName(), "UColorTheme");
    manager->selectTheme(nullptr);
    EXPECT_STREQ(manager->getCurrentTheme()->getName(), "UColorTheme");
    EXPECT_EQ(manager->findTheme("UColorTheme", false), manager->getCurrentTheme());
}
