// The cross-hair preference: the width value's odd pixel counts, the toggle
// command, the settings group and presets (with what a damaged file or
// preset may hold), reset and apply, and the page built from a fixture
// template with its values bound.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "commands/GAction.h"
#include "commands/GCommandManager.h"
#include "containers/CmLinkedList.h"
#include "core/FMessage.h"
#include "editing/CCursorWidthValue.h"
#include "editing/UCrossHairCursor.h"
#include "editing/UCrossHairPreference.h"
#include "frame/GPreferenceManager.h"
#include "gui/controls/UControl.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/UColorCell.h"
#include "gui/graphics/UColor.h"
#include "gui/values/UColorValue.h"
#include "skin/UIWizard.h"

namespace {

// Two stores outlive a test: the static cross-hair settings and the settings group in the default
// pool. Both are cleared on either side of each test, or a saved group could be loaded by a later
// one.
class UCrossHairPreferenceTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        UCrossHairCursor::resetSettings();
        FDefaultPool::instance()->removeGroup(UCrossHairPreference::kSettingsGroup, 0);
    }
    void TearDown() override
    {
        UCrossHairCursor::resetSettings();
        FDefaultPool::instance()->removeGroup(UCrossHairPreference::kSettingsGroup, 0);
        DialogFixture::TearDown();
    }

    // Sends the preference a command message as a menu or key command would, with the action
    // attached under "Action". The result is 1 when the preference handles the command and 0 when
    // it does not. Action and message are locals, valid only during the call.
    static int32 command(UCrossHairPreference& preference, const char* id, const char* category, const char* name)
    {
        GAction action(category, name);
        FMessage message(id);
        message.setObjectAttr("Action", &action, 0);
        return preference.notify(&message);
    }

    // The text a user sees, which can differ from the stored number: a cursor width of 2 reads
    // "3".
    static std::string textOf(UValue* value)
    {
        FString text;
        value->getText(text);
        return text.text();
    }
};

}  // namespace

TEST_F(UCrossHairPreferenceTest, TheWidthIsShownAndTypedAsTheBandsPixels)
{
    CCursorWidthValue width;
    // The shown text is 2 × value − 1, the pixel count of the mask band, and therefore odd.
    for (const auto& [value, shown] : {std::pair{1, "1"}, {2, "3"}, {3, "5"}})
    {
        width.setValue(value);
        EXPECT_EQ(textOf(&width), shown);
    }
    // Typed pixels n become (n + 1) / 2 in whole numbers, limited to 1 to 3. So 4 gives 5 / 2 = 2,
    // 9 gives 5 and is cut to 3, and 0 and −7 are raised to 1.
    const struct
    {
        const char* typed;
        int32 value;
    } typed[] = {{"1", 1}, {"3", 2}, {"4", 2}, {"5", 3}, {"9", 3}, {"0", 1}, {"-7", 1}, {"2", 1}};
    for (const auto& c : typed)
    {
        // Starts each case from the same width, so no result depends on the case before it.
        width.setValue(3);
        width.setText(c.typed);
        EXPECT_EQ(width.getValue(), c.value) << c.typed;
    }
    width.setValue(2);
    width.setText("wide");
    EXPECT_EQ(width.getValue(), 2) << "a text without a number leaves the width";
}

TEST_F(UCrossHairPreferenceTest, TheCommandTogglesTheSettingWithOrWithoutThePage)
{
    UCrossHairPreference preference;
    // Constructing the preference is enough to make it a command handler.
    EXPECT_TRUE(GCommandManager::instance()->isHandler(&preference));
    const char* category = UCrossHairPreference::kCommandCategory;
    const char* name = UCrossHairPreference::kCommandName;
    // Both category and name have to match: the right category with another name is refused, and
    // so is the right name under "Edit".
    EXPECT_EQ(command(preference, "CanInterpret", category, name), 1);
    EXPECT_EQ(command(preference, "CanInterpret", category, "Other"), 0);
    EXPECT_EQ(command(preference, "Interpret", "Edit", name), 0);
    EXPECT_FALSE(UCrossHairCursor::isEnabled()) << "asking changes nothing";

    // The page was never opened: the value does not exist yet.
    EXPECT_EQ(command(preference, "Interpret", category, name), 1);
    EXPECT_TRUE(UCrossHairCursor::isEnabled());

    // This lookup creates the value, after the first toggle. From here on the command has two
    // places to keep in step, the static setting and the value.
    UValue* enabled = preference.findValue("enabled");
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(enabled->getController(), &preference);
    EXPECT_EQ(command(preference, "Interpret", category, name), 1);
    EXPECT_FALSE(UCrossHairCursor::isEnabled());
    EXPECT_EQ(enabled->getValue(), 0) << "an open page follows";

    // A message without an attached action is left unhandled and must not be read as a command.
    FMessage noAction("Interpret");
    EXPECT_EQ(preference.notify(&noAction), 0);
}

TEST_F(UCrossHairPreferenceTest, InstallRegistersTheCommandAndFilesThePreference)
{
    // Creating the manager is what lets install find one; once it is released below, install
    // returns false.
    auto* manager = new GPreferenceManager;
    // The path is an array ended by a null pointer, so the terminator must stay when names are
    // added.
    const char* path[] = {"Editing", nullptr};
    EXPECT_TRUE(UCrossHairPreference::install(path));
    EXPECT_NE(GCommandManager::instance()->findCommand("Preferences", "Tools - Use Cross Hair Cursor"), nullptr);
    CmLinkedList filed;
    // The list only borrows the preferences it collects; it must not release them when it goes out
    // of scope.
    filed.setOwnership(CmLinkedList::kNotOwned);
    EXPECT_TRUE(manager->collectPreferences(path, &filed));
    ASSERT_EQ(filed.getCount(), 1);
    EXPECT_TRUE(filed.at(0)->isKindOf("UCrossHairPreference"));
    manager->release();
    // The command manager is shared by the whole test program and keeps the registration after the
    // preference manager is gone, so it is removed by hand.
    GCommandManager::instance()->unregisterCommand("Preferences", "Tools - Use Cross Hair Cursor");
    EXPECT_FALSE(UCrossHairPreference::install(path)) << "no preference manager";
}

TEST_F(UCrossHairPreferenceTest, ValuesAppearOnFirstLookupByName)
{
    UCrossHairPreference preference;
    for (const char* name : {"enabled", "maskWidth", "maskColor", "lineColor", "lineStyle"})
    {
        UValue* value = preference.findValue(name);
        ASSERT_NE(value, nullptr) << name;
        // A second lookup returns the same object. Controls and tests can therefore compare
        // pointers, as the page test does to find its colour cell.
        EXPECT_EQ(preference.findValue(name), value) << name;
    }
    EXPECT_TRUE(preference.findValue("maskWidth")->isKindOf("CCursorWidthValue"));
    EXPECT_TRUE(preference.findValue("lineColor")->isKindOf("UColorValue"));
    // The value offers styles 0 and 1, though the cursor setting itself may hold 2.
    EXPECT_EQ(preference.findValue("lineStyle")->getMax(), 1);
    // An unknown name or a null one yields null and creates nothing to return.
    EXPECT_EQ(preference.findValue("other"), nullptr);
    EXPECT_EQ(preference.findValue(nullptr), nullptr);
    FString key;
    EXPECT_TRUE(preference.getStorageKey(key));
    EXPECT_EQ(key, FString("Cross Hair Cursor"));
    EXPECT_TRUE(preference.hasSettingsPage());
}

TEST_F(UCrossHairPreferenceTest, ResetThenApplyGivesTheDefaultsWithTheStyleLimitedToDotted)
{
    UCrossHairPreference preference;
    // Creates all five values and moves them off their defaults, so that the reset has something
    // to undo.
    for (const char* name : {"enabled", "maskWidth", "maskColor", "lineColor", "lineStyle"})
        preference.findValue(name)->setValue(1);
    preference.resetToDefault();
    // The setting still has the cursor's own default of 2, as neither setting a value nor
    // resetting it writes through. Only apply does.
    EXPECT_EQ(UCrossHairCursor::getLineStyle(), 2) << "reset works on the values only";
    preference.apply();
    EXPECT_FALSE(UCrossHairCursor::isEnabled());
    EXPECT_EQ(UCrossHairCursor::getMaskWidth(), 2);
    // The preference's defaults are not those of UCrossHairCursor::resetSettings: the mask colour
    // is 0xAAFFAA here and 0xFFFFFF there, and the style is 1 here and 2 there.
    EXPECT_EQ(UCrossHairCursor::getMaskColor(), 0xAAFFAAu);
    EXPECT_EQ(UCrossHairCursor::getLineColor(), 0x000000u);
    EXPECT_EQ(UCrossHairCursor::getLineStyle(), 1);
}

TEST_F(UCrossHairPreferenceTest, TheSettingsGroupRoundTripsAndADamagedOneKeepsWhatItCannotUse)
{
    {
        // This preference exists just to save. It is destroyed at the end of the block, so the
        // loading one below shares nothing with it but the pool.
        UCrossHairPreference preference;
        UCrossHairCursor::setEnabled(true);
        UCrossHairCursor::setMaskWidth(3);
        UCrossHairCursor::setMaskColor(0x123456);
        UCrossHairCursor::setLineColor(0xFF0000);
        UCrossHairCursor::setLineStyle(0);
        preference.save();
    }
    FDefaults* group = FDefaultPool::instance()->getGroup("UCrossHairCursor", 0, false);
    ASSERT_NE(group, nullptr);
    int32 stored = 0;
    EXPECT_TRUE(group->getInt("Mask Color", stored));
    EXPECT_EQ(stored, 0x123456);

    // Back to the defaults, so that the numbers checked after load can only have come from the
    // group.
    UCrossHairCursor::resetSettings();
    UCrossHairPreference preference;
    // Looked up before load on purpose: an existing value has to be refreshed by it, not just the
    // static settings.
    UValue* width = preference.findValue("maskWidth");
    preference.load();
    EXPECT_TRUE(UCrossHairCursor::isEnabled());
    EXPECT_EQ(UCrossHairCursor::getMaskWidth(), 3);
    EXPECT_EQ(UCrossHairCursor::getMaskColor(), 0x123456u);
    EXPECT_EQ(UCrossHairCursor::getLineColor(), 0xFF0000u);
    EXPECT_EQ(UCrossHairCursor::getLineStyle(), 0);
    EXPECT_EQ(width->getValue(), 3) << "the values show what was loaded";

    // A width the cross-hair cannot draw and a colour beyond 24 bits.
    UCrossHairCursor::resetSettings();
    // Outside the range of 1 to 3, so load leaves the default of 2 in place.
    group->setInt("Mask Width", 5000);
    group->setInt("Mask Color", -1);
    // The group held 0xFF0000 for this key. After its removal the line colour stays at the reset
    // setting of 0x000000.
    group->remove("Line Color");
    preference.load();
    EXPECT_EQ(UCrossHairCursor::getMaskWidth(), 2);
    EXPECT_EQ(UCrossHairCursor::getMaskColor(), 0xFFFFFFu);
    EXPECT_EQ(UCrossHairCursor::getLineColor(), 0x000000u) << "a missing key keeps the setting";
}

TEST_F(UCrossHairPreferenceTest, PresetsStoreTheValuesOrTheSettingsAndRestoreChecked)
{
    UCrossHairPreference preference;
    UCrossHairCursor::setMaskWidth(1);
    // Only the value changes; the setting keeps its default. Together with the mask width, which
    // is set without a value, this covers both sources that storeAttributes reads from.
    preference.findValue("lineColor")->setValue(0x00FF00);
    FAttributes stored;
    EXPECT_TRUE(preference.storeAttributes(stored));
    EXPECT_EQ(stored.getInt64("MaskWidth"), 1) << "no value: the setting";
    EXPECT_EQ(stored.getInt64("UserLineColor"), 0x00FF00) << "the value where it exists";
    EXPECT_EQ(stored.getInt64("UserMaskColor"), 0xFFFFFF);
    EXPECT_EQ(stored.getInt64("LineStyle"), 2);
    EXPECT_EQ(stored.getInt64("Enabled"), 0);

    // Clears the width of 1 and the defaults' neighbours, so that restoring has to bring back both
    // the width and the line colour.
    UCrossHairCursor::resetSettings();
    EXPECT_TRUE(preference.restoreAttributes(stored));
    EXPECT_EQ(UCrossHairCursor::getMaskWidth(), 1);
    EXPECT_EQ(UCrossHairCursor::getLineColor(), 0x00FF00u);

    FAttributes damaged;
    // Any non-zero number counts as enabled, so 7 is accepted as true.
    damaged.setInt("Enabled", 7);
    damaged.setInt("MaskWidth", -3);
    // Needs more than 24 bits. Cutting it to 24 would give 0, black, but the expected 0xFFFFFF
    // shows that the setting is kept instead.
    damaged.setInt("UserMaskColor", int64(1) << 40);
    // A string where a number belongs is ignored like a missing key. One bad entry does not make
    // the restore fail: it still returns true and takes the usable ones.
    damaged.setString("UserLineColor", "red");
    UCrossHairCursor::resetSettings();
    EXPECT_TRUE(preference.restoreAttributes(damaged));
    EXPECT_TRUE(UCrossHairCursor::isEnabled());
    EXPECT_EQ(UCrossHairCursor::getMaskWidth(), 2);
    EXPECT_EQ(UCrossHairCursor::getMaskColor(), 0xFFFFFFu);
    EXPECT_EQ(UCrossHairCursor::getLineColor(), 0x000000u);
}

TEST_F(UCrossHairPreferenceTest, ThePageIsBuiltFromTheTemplateWithItsValuesBound)
{
    std::ifstream file(std::string(TW_TEST_DATA_DIR) + "/skin/cross-hair-preference-template.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    // The template can only create colour cells once their class is registered, so this precedes
    // createEditor.
    UColorCell::registerColorCell();
    auto* wizard = new UIWizard;
    // The page is built from the global wizard's templates. The previous wizard is kept and put
    // back at the end, so later tests do not see this one.
    UIWizard* before = UIWizard::exchangeGlobal(wizard);

    UCrossHairPreference preference;
    EXPECT_EQ(preference.createEditor(UPoint(0, 0)), nullptr) << "no template";
    ASSERT_NE(wizard->addTemplateText(text.c_str()), nullptr);

    // Set before the page is built, because the values are created then and take their first
    // numbers from the settings.
    UCrossHairCursor::setMaskWidth(3);
    UCrossHairCursor::setMaskColor(0x102030);
    UView* page = preference.createEditor(UPoint(15, 25));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getFrame().left, 15);
    EXPECT_EQ(page->getFrame().top, 25);
    CmLinkedList controls;
    // The controls belong to the page; the list only points at them and must not be used after the
    // page is released.
    controls.setOwnership(CmLinkedList::kNotOwned);
    page->findSubViewsOfClass("UControl", controls, true);
    auto controlAt = [&controls](int32 i) { return static_cast<UControl*>(controls.at(i)); };
    // Counts the controls whose value has this preference as its controller; five matches the five
    // named values.
    int32 bound = 0;
    for (int32 i = 0; i < controls.getCount(); ++i)
        if (UValue* value = controlAt(i)->getValue(); value && value->getController() == &preference)
            ++bound;
    EXPECT_EQ(bound, 5) << "every control of the page works on the preference's values";
    EXPECT_EQ(preference.findValue("maskWidth")->getValue(), 3);
    EXPECT_EQ(textOf(preference.findValue("maskColor")), "#102030");

    // A colour cell asks for a colour; Cancel keeps it.
    onDialogs({});
    UControl* cell = nullptr;
    // The cell is recognised by the value it is bound to, not by its position, so the template may
    // order its controls freely.
    for (int32 i = 0; i < controls.getCount(); ++i)
        if (controlAt(i)->getValue() == preference.findValue("maskColor"))
            cell = controlAt(i);
    ASSERT_NE(cell, nullptr);
    // Sends the selection message directly in place of a click. The preference handles it and
    // opens exactly one dialog, and the colour text is the same before and after.
    FMessage selected("ColorCell Selected");
    selected.setObjectAttr("ColorCell", cell, 0);
    EXPECT_EQ(preference.notify(&selected), 1);
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(textOf(preference.findValue("maskColor")), "#102030");

    // The page goes first, while the wizard it was built from still exists; the wizard is released
    // only after it has stopped being the global one.
    page->release();
    UIWizard::exchangeGlobal(before);
    wizard->release();
}
