// The page "Tool Modifiers" inside the preferences editor on the headless
// window system: the editor opens it on the working copy, Apply puts an
// assignment into effect, OK writes the "Edit Modifiers" file, closing drops
// the copy; and a PNG snapshot of the editor showing the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "archive/FAttributes.h"
#include "archive/SettingsFolder.h"
#include "editing/GEditModifierPreference.h"
#include "editing/GEditModifierView.h"
#include "editing/GEditModifiers.h"
#include "frame/GPreferenceEditor.h"
#include "frame/GPreferenceManager.h"
#include "frame/UController.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UStringList.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UValue.h"

namespace {

// What isEditorButton looks for, passed through the search's untyped argument. It has to live only
// as long as the search runs.
struct EditorButton
{
    int32 tag;
    UView* owner;
};

// The editor's own button of a tag: the page has controls of the same tags.
bool isEditorButton(UView* view, void* argument)
{
    // A control matches by its value: the tag must be right and the value's controller must be the
    // editor. A control of the page with the same tag has another controller and fails the second
    // test. A control without a value never matches.
    auto* wanted = static_cast<EditorButton*>(argument);
    if (!view->isKindOf("UControl"))
        return false;
    UValue* value = static_cast<UControl*>(view)->getValue();
    return value && value->getTag() == wanted->tag && value->getController() == wanted->owner;
}

class GEditModifierEditorTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        SettingsFolderTest::pointSettingsInto(folder, environment, settings);
        // The held keys are program-wide state that prepare() changes. They are saved here and put
        // back in TearDown.
        savedKeys = UController::getKeyModifiers();
        // The defaults are static and fixed by the first restore, so those of an earlier test must
        // go before this one takes its own.
        GEditModifierPreference::releaseDefaults();
        GEditModifierPool& pool = GEditModifierPool::instance();
        // The table outlives the test, so the category is added once and found again later. Its
        // two combinations are set anew each time.
        if (!pool.findCategory("Editor Test"))
            pool.addCategory(new GEditModifiers("Editor Test"));
        category = pool.findCategory("Editor Test");
        // This is the state the defaults are taken from below: Copy 2, Move 4. In name order Copy
        // is row 0 and Move row 1.
        category->setModifiers("Copy", 2);
        category->setModifiers("Move", 4);
        manager = new GPreferenceManager;
        preference = new GEditModifierPreference;
        // The list ends with nullptr. With the preference's own name added, the page is reached as
        // "Editing-Tool Modifiers".
        const char* path[] = {"Editing", nullptr};
        ASSERT_TRUE(manager->addValue(preference, path));
        auto* nothing = new FAttributes;
        preference->restoreAttributes(*nothing);  // as the settings load does: the defaults
        nothing->release();
    }
    void TearDown() override
    {
        // Only the manager is released; the preference was handed to it by addValue.
        manager->release();
        GEditModifierPreference::releaseDefaults();
        UController::setKeyModifiers(savedKeys);
        DialogFixture::TearDown();
    }

    static void press(GPreferenceEditor* editor, int32 tag)
    {
        EditorButton wanted{tag, editor};
        auto* button = static_cast<UControl*>(editor->findSubView(isEditorButton, &wanted, true));
        // A fatal check leaves just this helper, not the test that called it.
        ASSERT_NE(button, nullptr) << tag;
        EXPECT_TRUE(UModalDialog::pressControl(button));
    }

    // Shows this test's category with the row selected and the keys held.
    GEditModifierView* prepare(GPreferenceEditor* editor, int32 row, int32 keys)
    {
        // EXPECT and a null result are used because ASSERT cannot stand in a function that returns
        // a value. The callers do the fatal check.
        UView* shown = editor->getCurrentPage();
        EXPECT_NE(shown, nullptr);
        if (!shown || !shown->isKindOf("GEditModifierView"))
            return nullptr;
        auto* page = static_cast<GEditModifierView*>(shown);
        // The category is looked up by its name, since the shared table can hold categories of
        // other tests and its index is not fixed.
        UStringList* list = page->getCategoryList();
        for (int32 index = 0; index < list->getStringCount(); ++index)
            if (list->getString(index).compare("Editor Test") == 0)
                list->setSelection(index);
        // Showing a category selects a row by itself, so the selection is cleared before the
        // wanted row is set.
        page->getActionTable()->deselectAll();
        page->getActionTable()->selectRow(row);
        UController::setKeyModifiers(keys);
        // The page reads the held keys when idle. Without this call it would assign the
        // combination it saw last.
        page->onIdle(0);
        return page;
    }

    FileTestFolder folder;
    EnvironmentScope environment;
    std::filesystem::path settings;
    GPreferenceManager* manager = nullptr;
    GEditModifierPreference* preference = nullptr;
    GEditModifiers* category = nullptr;
    int32 savedKeys = 0;
};

}  // namespace

TEST_F(GEditModifierEditorTest, ApplyPutsTheAssignmentIntoEffectAndOkSavesIt)
{
    // The handler runs while showEditor below has the dialog open, so it must be registered first,
    // and it has to end by pressing a button that closes the dialog.
    onDialogs({[this](UModalDialog* dialog) {
        auto* prefs = static_cast<GPreferenceEditor*>(dialog);
        GEditModifierView* page = prepare(prefs, 1, 2);  // "Move" takes Option from "Copy"
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getPool(), preference->getWorkingCopy());
        // Copy already has 2, so the assignment asks before overwriting. The answer must be
        // waiting before the question comes up: 1 overwrites.
        UAlert::scriptAnswer(1);
        page->assignHeldModifiers();
        EXPECT_EQ(category->getModifiers("Move"), 4) << "only the working copy changed";
        // Apply carries over both sides of the overwrite: Move goes from 4 to 2, and Copy loses
        // its 2 and ends at 0.
        press(prefs, GPreferenceEditor::kApplyTag);
        EXPECT_EQ(category->getModifiers("Move"), 2);
        EXPECT_EQ(category->getModifiers("Copy"), 0);
        // Handles what is still pending, so that the picture shows the page after the assignment.
        UController::processPending();
        drawAll(prefs);
        EXPECT_TRUE(writeWindowSnapshot(prefs, "edit-modifier-preferences"));
        press(prefs, GPreferenceEditor::kOkTag);
    }});
    manager->showEditor("Editing-Tool Modifiers");
    EXPECT_EQ(preference->getWorkingCopy(), nullptr);
    EXPECT_EQ(preference->getView(), nullptr);

    std::ifstream in(settings / "Edit Modifiers.xml", std::ios::binary);
    // The parentheses around the first iterator keep this from being read as the declaration of a
    // function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Editor Test"), std::string::npos);
    // The table is moved away from the saved state first, so the 2 found after loading can only
    // have come from the file.
    category->setModifiers("Move", 8);
    EXPECT_TRUE(preference->load());
    EXPECT_EQ(category->getModifiers("Move"), 2);
}

TEST_F(GEditModifierEditorTest, DefaultsRefillThePageAndCancelKeepsTheTable)
{
    // Now three states can be told apart: the defaults hold 2, the table 8, and the working copy
    // starts as the table's 8.
    category->setModifiers("Copy", 8);  // the user's, after the defaults were taken
    onDialogs({[this](UModalDialog* dialog) {
        auto* prefs = static_cast<GPreferenceEditor*>(dialog);
        GEditModifierView* page = prepare(prefs, 0, 0);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getShownCategory()->getModifiers("Copy"), 8);
        // The defaults go into the working copy alone: the page turns from 8 to 2 while the table
        // stays at 8 until an Apply or OK.
        press(prefs, GPreferenceEditor::kDefaultsTag);
        EXPECT_EQ(page->getShownCategory()->getModifiers("Copy"), 2) << "the page shows the defaults at once";
        EXPECT_EQ(category->getModifiers("Copy"), 8);
        press(prefs, GPreferenceEditor::kCancelTag);
    }});
    manager->showEditor("Editing-Tool Modifiers");
    EXPECT_EQ(category->getModifiers("Copy"), 8) << "Cancel leaves the table as it was";
    // Cancel writes no settings file either.
    EXPECT_FALSE(std::filesystem::exists(settings / "Edit Modifiers.xml"));
}
