/*
 * Drives the macro panel of the key command editor by pressing its buttons and selecting table
 * rows, without running the dialog. A command is chosen by a message to the editor view, a button
 * press acts on that choice and on the selected macro or step, and the deferred changes are then
 * delivered so that the tables are up to date. Results are checked both in the manager's macros
 * and in the panel's tables. A test prepares the manager first and calls make() afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/GMacroCommand.h"
#include "commands/editor/GCommandEditor.h"
#include "commands/editor/GCommandEditorView.h"
#include "commands/editor/GMacroCommandView.h"
#include "gui/controls/UStringList.h"
#include "gui/layout/UFrame.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UStringValue.h"
#include "KeyCommandsEditorTestSupport.h"

// The macro panel over the editor view of a built-in dialog (not run).
class GMacroCommandViewTest : public KeyCommandsEditorFixture
{
protected:
    // Kept apart from SetUp so that a test can add macros or switch them off before the editor is
    // built.
    void make()
    {
        editor = new GCommandEditor(&manager);
        editor->showMacros(true);
        panel = editor->getMacroView();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override
    {
        // A test that never called make() has no editor. The editor is released before the base
        // class takes down the window system, and the manager it refers to is a member that lives
        // longer.
        if (editor)
            editor->release();
        KeyCommandsEditorFixture::TearDown();
    }
    // Stands in for a click in the editor's command list. The message lives on the stack, so it is
    // handled within notify and not queued.
    void chooseCommand(const char* category, const char* title)
    {
        GCommandEditorView* view = editor->getEditorView();
        FMessage select("SelectCommand");
        select.setStringAttr("Category", category);
        select.setStringAttr("Title", title);
        view->notify(&select);
    }
    void pressPanel(int32 tag)
    {
        UControl* button = UModalDialog::findControl(panel, tag);
        ASSERT_NE(button, nullptr) << tag;
        UModalDialog::pressControl(button);
        // Table updates are deferred, so they are delivered here. Otherwise a test would look at
        // the rows from before the press.
        deliver();
    }
    // Names in step order, so that a whole macro can be compared in one expectation.
    std::vector<std::string> stepsOf(GMacroCommand* macro)
    {
        std::vector<std::string> steps;
        for (int32 i = 0; i < macro->countSteps(); ++i)
            steps.push_back(macro->getStep(i)->getName());
        return steps;
    }

    GCommandEditor* editor = nullptr;
    GMacroCommandView* panel = nullptr;
};

// A second press adds no second macro. The single row stays selected with its edit control open,
// ready for a title.
TEST_F(GMacroCommandViewTest, NewMacroTwiceMakesOneWhichIsRenamedInPlace)
{
    make();
    pressPanel(GMacroCommandView::kNewMacro);
    pressPanel(GMacroCommandView::kNewMacro);
    GCommandCategory* macros = manager.findCategory("Macro");
    ASSERT_NE(macros, nullptr);
    ASSERT_EQ(macros->countCommands(), 1);
    UMatrixView* table = panel->getMacroTable();
    EXPECT_EQ(table->getRowCount(), 1);
    EXPECT_EQ(table->getFirstSelectedRow(), 0);
    ASSERT_NE(table->getEditControl(), nullptr);
    // The editor view lists the new category.
    bool listed = false;
    UStringList* categories = editor->getEditorView()->getCategoryList();
    for (int32 row = 0; row < categories->getStringCount(); ++row)
        listed = listed || categories->getString(row).compare("Macro") == 0;
    EXPECT_TRUE(listed);

    struct Case
    {
        const char* typed;
    };
    for (const Case& c : {Case{"Tidy Up"}, Case{""}}) {
        SCOPED_TRACE(c.typed);
        // Imitates the edit control handing over its text: the rename tag marks the value, and
        // message 1 reports the change. The text becomes both title and name, and an empty one is
        // accepted too.
        UStringValue typed(c.typed);
        typed.setController(nullptr, GMacroCommandListDef::kRenameTag);
        panel->getListDefinition()->update(&typed, 1);
        EXPECT_STREQ(macros->getCommand(0)->getTitle(), c.typed);
        EXPECT_STREQ(macros->getCommand(0)->getName(), c.typed);
    }
}

TEST_F(GMacroCommandViewTest, AddedCommandsGoAfterTheSelectedStepOrAtTheEnd)
{
    GMacroCommand* macro = manager.createMacro("Tidy", "Tidy");
    // Cut, Copy and Paste pass the condition. With New and Open from the File category the macro
    // starts with five steps.
    for (const char* name : {"Undo", "Redo", "Cut", "Copy", "Paste"})
        if (std::string(name) != "Undo" && std::string(name) != "Redo")
            macro->addStep(manager.findCommand("Edit", name));
    macro->addStep(manager.findCommand("File", "New"));
    macro->addStep(manager.findCommand("File", "Open"));
    make();
    UMatrixView* macroTable = panel->getMacroTable();
    UMatrixView* stepTable = panel->getStepTable();
    macroTable->selectRow(0);
    // The step table follows the macro selection after delivery: it then has five rows, with the
    // first one selected.
    deliver();
    EXPECT_EQ(stepTable->getRowCount(), 5);
    EXPECT_EQ(stepTable->getFirstSelectedRow(), 0);
    FString shown;
    panel->getStepDefinition()->stepText(0, shown);
    EXPECT_EQ(std::string(shown.text()), "Edit - Cut");

    // Step 2 of 5 selected: the command becomes step 3.
    stepTable->deselectAll();
    stepTable->selectRow(1);
    chooseCommand("Transport", "Play");
    pressPanel(GMacroCommandView::kAddCommand);
    EXPECT_EQ(stepsOf(macro), (std::vector<std::string>{"Cut", "Copy", "Play", "Paste", "New", "Open"}));
    // Rows count from 0: the insertion after row 1 lands in row 2, and the selection moves to the
    // new step.
    EXPECT_EQ(stepTable->getFirstSelectedRow(), 2);
    EXPECT_EQ(stepTable->getRowCount(), 6);

    // Without a selected step: at the end.
    stepTable->deselectAll();
    chooseCommand("Transport", "Stop");
    pressPanel(GMacroCommandView::kAddCommand);
    EXPECT_EQ(stepsOf(macro).back(), "Stop");

    // Undo and Redo are refused, Cut is taken.
    struct Case
    {
        const char* name;
        bool refused;
    };
    // A refused command raises one alert and leaves the steps alone. Cut is already a step of this
    // macro and is still taken, so a command may occur more than once.
    for (const Case& c : {Case{"Undo", true}, Case{"Redo", true}, Case{"Cut", false}}) {
        SCOPED_TRACE(c.name);
        const int32 before = macro->countSteps();
        const int32 alerts = UAlert::countAlerts();
        chooseCommand("Edit", c.name);
        pressPanel(GMacroCommandView::kAddCommand);
        EXPECT_EQ(UAlert::countAlerts() - alerts, c.refused ? 1 : 0);
        EXPECT_EQ(macro->countSteps(), before + (c.refused ? 0 : 1));
        if (c.refused) {
            EXPECT_STREQ(UAlert::getLastMessage(), "This command is not allowed to be used in a macro!");
        }
    }

    // Remove Command takes the selected step out.
    stepTable->deselectAll();
    stepTable->selectRow(0);
    pressPanel(GMacroCommandView::kRemoveCommand);
    // Row 0 was Cut, so Copy moves up to the front. The Cut added in the loop stays further down.
    EXPECT_EQ(stepsOf(macro).front(), "Copy");

    // Delete Macro unregisters the selected macro.
    pressPanel(GMacroCommandView::kDeleteMacro);
    // The macro's row is still selected from the start of the test, so the button needs no new
    // selection.
    EXPECT_EQ(manager.findCommand("Macro", "Tidy"), nullptr);
    EXPECT_EQ(macroTable->getRowCount(), 0);
}

// The fixture switches macros on, so they are switched off again before the editor is built. The
// buttons still exist and can be pressed.
TEST_F(GMacroCommandViewTest, WithMacrosOffNothingIsMade)
{
    manager.setMacrosEnabled(false);
    make();
    pressPanel(GMacroCommandView::kNewMacro);
    EXPECT_EQ(manager.findCategory("Macro"), nullptr);
    EXPECT_EQ(panel->getMacroTable()->getRowCount(), 0);
    EXPECT_EQ(panel->getStepTable()->getRowCount(), 0);
    // The other buttons find nothing to act on.
    for (int32 tag : {int32(GMacroCommandView::kDeleteMacro), int32(GMacroCommandView::kAddCommand),
                      int32(GMacroCommandView::kRemoveCommand)})
        pressPanel(tag);
    // None of the three buttons may create the category as a side effect.
    EXPECT_EQ(manager.findCategory("Macro"), nullptr);
}
