/*
 * Drives the key command editor through its own controls and checks three places after each step:
 * the lists in the view, the key bindings in the fixture's manager and the shortcuts on two menu
 * items. The first fixture creates the editor without running it, so a press or a key acts at once
 * and the result can be read on the next line. Questions and file choices are answered from
 * scripts that must be queued before the press that raises them. Tests that open real dialogs
 * queue handlers with onDialogs, which act inside the run and have to close it. The remembered
 * command is static state, so both fixtures clear it to keep one test's selection out of the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/GMacroCommand.h"
#include "commands/editor/GCommandEditController.h"
#include "commands/editor/GCommandEditor.h"
#include "commands/editor/GCommandEditorView.h"
#include "commands/editor/GMacroCommandView.h"
#include "commands/editor/UCommandSearchDialog.h"
#include "commands/editor/UKeyCodeEdit.h"
#include "commands/editor/UListKeyDialog.h"
#include "commands/editor/UMatrixKeyView.h"
#include "gui/dialogs/UFileSelector.h"
#include "core/FMessage.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UStringList.h"
#include "gui/layout/UFrame.h"
#include "gui/layout/UMatrixView.h"
#include "KeyCommandsEditorTestSupport.h"

// The built-in dialog over the fixture's manager, not run: the test acts on
// its view as the user would through the lists and buttons. The menu bar
// shows Edit/Copy and Edit/Paste with their shortcuts.
class GCommandEditorTest : public KeyCommandsEditorFixture
{
protected:
    void SetUp() override
    {
        KeyCommandsEditorFixture::SetUp();
        // An editor opens on the remembered command, so it is cleared before the editor is built;
        // otherwise the initial selection would depend on which test ran earlier.
        GCommandEditController::rememberCommand(GCommand());
        auto* bar = new UMenuBar;
        auto* menu = new UMenu("Edit");
        bar->addMenu(menu);
        controller->setMenuBar(bar);
        // Gives up only the test's own reference. The menu items are used until TearDown, so the
        // controller has to hold the bar until it is handed a null one.
        bar->release();
        // Items of this manager's commands, which its shortcut changes reach.
        copyItem = menu->appendItem("Copy", 0, manager.findCommand("Edit", "Copy"), nullptr, 0);
        pasteItem = menu->appendItem("Paste", 0, manager.findCommand("Edit", "Paste"), nullptr, 0);
        // Built last, when the menu bar is already in place. The view is borrowed from the editor
        // and must not be touched after the editor is released.
        editor = new GCommandEditor(&manager);
        view = editor->getEditorView();
    }
    void TearDown() override
    {
        // The editor goes first, while the manager, the controller and the menu bar it works with
        // still exist; the base fixture is torn down last.
        editor->release();
        controller->setMenuBar(nullptr);
        GCommandEditController::rememberCommand(GCommand());
        KeyCommandsEditorFixture::TearDown();
    }

    // Copies the texts out, so a result taken before a press can still be compared after the list
    // has been refilled.
    static std::vector<std::string> rowsOf(UStringList* list)
    {
        std::vector<std::string> rows;
        for (int32 i = 0; i < list->getStringCount(); ++i)
            rows.push_back(list->getString(i).text());
        return rows;
    }
    // Selects the first row whose text matches exactly. A missing row is reported as a failure but
    // does not stop the test, so the old selection stays and later checks may fail as a
    // consequence.
    static void pick(UStringList* list, const char* text)
    {
        for (int32 row = 0; row < list->getStringCount(); ++row)
            if (list->getString(row).compare(text) == 0) {
                list->selectRow(row);
                return;
            }
        ADD_FAILURE() << "no row " << text;
    }
    // The category has to come first, because selecting it refills the command list that the title
    // is then looked up in.
    void choose(const char* category, const char* title)
    {
        pick(view->getCategoryList(), category);
        pick(view->getCommandList(), title);
    }
    // The fatal assertion leaves only this helper when the tag is unknown; the calling test goes
    // on with nothing pressed.
    void press(int32 tag)
    {
        UControl* button = UModalDialog::findControl(editor, tag);
        ASSERT_NE(button, nullptr) << tag;
        UModalDialog::pressControl(button);
    }
    // An item without a shortcut gives an empty string, which lets tests compare "no key" in the
    // same way as a key's text.
    std::string menuShortcut(UMenuItem* item)
    {
        UKeyCode shown;
        return item->getShortcut(shown) ? text(shown) : "";
    }

    GCommandEditor* editor = nullptr;
    GCommandEditorView* view = nullptr;
    UMenuItem* copyItem = nullptr;
    UMenuItem* pasteItem = nullptr;
};

TEST_F(GCommandEditorTest, TheDialogListsCategoriesAndTheEnabledCommandsOfTheSelectedOne)
{
    EXPECT_EQ(editor->getWidth(), GCommandEditor::kWidth);
    EXPECT_EQ(editor->getHeight(), GCommandEditor::kHeight);
    FString title;
    editor->getTitle(title);
    EXPECT_EQ(std::string(title.text()), "Key Commands");
    URect limits;
    editor->getSizeLimits(limits);
    // The rectangle is used as a pair of sizes: left and top are the smallest width and height,
    // right and bottom the largest.
    EXPECT_EQ(limits, URect(540, 330, 10000, 10000));
    for (int32 tag : {int32(GCommandEditor::kOk), int32(GCommandEditor::kResetAll),
                      int32(GCommandEditor::kShowMacros), int32(GCommandEditor::kSearch),
                      int32(GCommandEditorView::kAssign), int32(GCommandEditorView::kRemove),
                      int32(GCommandEditorView::kReset), int32(GCommandEditorView::kImport),
                      int32(GCommandEditorView::kExport), int32(GCommandEditorView::kShowList)})
        EXPECT_NE(UModalDialog::findControl(editor, tag), nullptr) << tag;
    EXPECT_EQ(editor->getDefaultButton(), UModalDialog::findControl(editor, GCommandEditor::kOk));

    // The lists are sorted by text and do not follow the manager, which holds File before Edit.
    // The manager's Hidden command is also absent from the Edit rows expected below.
    EXPECT_EQ(rowsOf(view->getCategoryList()), (std::vector<std::string>{"Edit", "File", "Transport"}));
    struct Case
    {
        const char* category;
        std::vector<std::string> commands;
    };
    for (const Case& c : {Case{"Edit", {"Copy", "Copy Special", "Cut", "Paste", "Redo", "Undo"}},
                          Case{"Transport", {"Play", "Stop"}}, Case{"File", {"Key Commands", "New", "Open"}}}) {
        SCOPED_TRACE(c.category);
        pick(view->getCategoryList(), c.category);
        EXPECT_EQ(rowsOf(view->getCommandList()), c.commands);
        // The first command is selected with its keys.
        ASSERT_NE(view->getSelectedCommand(), nullptr);
        // Compares with the manager's bindings for whichever command got selected, so an empty key
        // list is right for a command without keys, such as Copy Special.
        EXPECT_EQ(rowsOf(view->getKeyList()), keysOf(view->getSelectedCommand()->getCategory(),
                                                     view->getSelectedCommand()->getName()));
    }
}

TEST_F(GCommandEditorTest, AssigningMovesAKeyTheCommandHasToTheEndWithoutAsking)
{
    // Copy already has its default key, so this second binding gives the list two rows, the fewest
    // with which a move to the end can be seen.
    manager.bindKey("Edit", "Copy", UKeyCode(0, 41, 0));
    choose("Edit", "Copy");
    const std::string cmdC = text(UKeyCode('C', 0, kCmd));
    const std::string f2 = text(UKeyCode(0, 41, 0));
    const std::vector<std::string> before = rowsOf(view->getKeyList());
    ASSERT_EQ(before.size(), 2u);
    // The key that is not last moves to the end and into the menus.
    const std::string first = before[0];
    // Captures whichever key is in the first row, so the test does not rely on the order in which
    // the manager returns the two keys.
    view->getKeyInput()->onKeyDown(first == cmdC ? UKeyCode('C', 0, kCmd) : UKeyCode(0, 41, 0));
    const int32 alertsBefore = UAlert::countAlerts();
    press(GCommandEditorView::kAssign);
    // The key already belongs to the selected command, so nothing is taken from another one and no
    // question is raised.
    EXPECT_EQ(UAlert::countAlerts(), alertsBefore);
    EXPECT_EQ(rowsOf(view->getKeyList()), (std::vector<std::string>{before[1], first}));
    // The menu shows the last key of a command. With rows {a, b}, assigning a gives {b, a} and the
    // menu changes to a.
    EXPECT_EQ(menuShortcut(copyItem), first);
    EXPECT_EQ(keysOf("Edit", "Copy").size(), 2u);
}

TEST_F(GCommandEditorTest, AssigningAnotherCommandsKeyAsksAndLeavesItsMenuWithItsLastKey)
{
    // Paste now holds its default key and this one. After the default is taken away, one key
    // remains for its menu item to fall back on.
    manager.bindKey("Edit", "Paste", UKeyCode(0, 41, 0));
    // Bindings made directly on the manager are pushed to the menu items here, so that the
    // shortcut read below as copyBefore is up to date.
    manager.updateMenuShortcuts();
    choose("Edit", "Copy");
    const UKeyCode pasteKey('V', 0, kCmd);
    const std::string remaining = text(UKeyCode(0, 41, 0));
    const std::string copyBefore = menuShortcut(copyItem);

    view->getKeyInput()->onKeyDown(pasteKey);
    // Typing the key is enough to show its present owner; nothing has been assigned yet.
    EXPECT_EQ(std::string(view->getAssignedLabel()->getName().text()), "Edit - Paste");
    UAlert::scriptAnswer(2);  // Cancel
    press(GCommandEditorView::kAssign);
    EXPECT_NE(std::string(UAlert::getLastMessage()).find("is already used as key command by \"Edit->Paste\""),
              std::string::npos);
    // Cancelling must leave both sides alone: Paste keeps its two keys and Copy's menu item keeps
    // its old shortcut.
    EXPECT_EQ(keysOf("Edit", "Paste").size(), 2u);
    EXPECT_EQ(menuShortcut(copyItem), copyBefore);

    UAlert::scriptAnswer(1);  // Assign
    // The captured key survives the cancelled attempt, so Assign can be pressed again without
    // typing it a second time.
    press(GCommandEditorView::kAssign);
    EXPECT_EQ(keysOf("Edit", "Paste"), (std::vector<std::string>{remaining}));
    // Both menu items change in one step: Paste drops to its remaining key, and Copy shows the new
    // one because it was added last.
    EXPECT_EQ(menuShortcut(pasteItem), remaining);
    EXPECT_EQ(menuShortcut(copyItem), text(pasteKey));
    EXPECT_EQ(rowsOf(view->getKeyList()).back(), text(pasteKey));
}

TEST_F(GCommandEditorTest, RemovingTheLastRowPassesTheMenuToTheRowBefore)
{
    // Clears the default key first, so the list holds exactly the three keys bound below.
    manager.removeKeyCommandsOf("Edit", "Copy");
    manager.bindKey("Edit", "Copy", UKeyCode('A', 0, kCmd));
    manager.bindKey("Edit", "Copy", UKeyCode('B', 0, kCmd));
    manager.bindKey("Edit", "Copy", UKeyCode('D', 0, kCmd));
    choose("Edit", "Copy");
    std::vector<std::string> rows = rowsOf(view->getKeyList());
    ASSERT_EQ(rows.size(), 3u);
    // Each time the last row goes after a confirmation; the one before
    // becomes the menu's key, and none is left at the end.
    for (int32 left = 2; left >= 0; --left) {
        SCOPED_TRACE(left);
        view->getKeyList()->selectRow(left);
        UAlert::scriptAnswer(2);
        press(GCommandEditorView::kRemove);
        EXPECT_EQ(int32(keysOf("Edit", "Copy").size()), left + 1);
        UAlert::scriptAnswer(1);
        press(GCommandEditorView::kRemove);
        EXPECT_EQ(int32(keysOf("Edit", "Copy").size()), left);
        // The texts come from the list as it was before any removal, so the expected key does not
        // depend on the view's refresh. At left = 0 there is no row before, and the menu item must
        // have no shortcut.
        EXPECT_EQ(menuShortcut(copyItem), left > 0 ? rows[size_t(left - 1)] : "");
    }
}

TEST_F(GCommandEditorTest, ResetAsksOnceForADefaultKeyAnotherCommandHolds)
{
    manager.removeKeyCommandsOf("Edit", "Copy");
    // Hands Copy's default key to Paste, which then has two keys, so the reset meets a conflict.
    manager.bindKey("Edit", "Paste", UKeyCode('C', 0, kCmd));
    choose("Edit", "Copy");
    // "Reset"'s own question, then the one for the taken key.
    UAlert::scriptAnswer(1);
    UAlert::scriptAnswer(2);
    const int32 alertsBefore = UAlert::countAlerts();
    press(GCommandEditorView::kReset);
    EXPECT_EQ(UAlert::countAlerts() - alertsBefore, 2);
    // Agreeing to the reset but refusing the taken key leaves Copy without keys; Paste keeps both
    // of its own.
    EXPECT_TRUE(keysOf("Edit", "Copy").empty());
    EXPECT_EQ(keysOf("Edit", "Paste").size(), 2u);

    UAlert::scriptAnswer(1);
    UAlert::scriptAnswer(1);
    press(GCommandEditorView::kReset);
    // With both questions accepted the default key moves back to Copy, and its menu item follows.
    EXPECT_EQ(keysOf("Edit", "Copy"), (std::vector<std::string>{text(UKeyCode('C', 0, kCmd))}));
    EXPECT_EQ(menuShortcut(copyItem), text(UKeyCode('C', 0, kCmd)));
}

TEST_F(GCommandEditorTest, ASelectedKeyRowIsShownButAssignUsesTheCapturedKey)
{
    choose("Edit", "Cut");
    // The key is captured before the row is selected. In the other order the field would show the
    // captured key and the difference tested here would not appear.
    view->getKeyInput()->onKeyDown(UKeyCode('K', 0, kCmd));
    view->getKeyList()->selectRow(0);
    FString shown;
    view->getKeyInput()->getText(shown);
    // The field now has two values: its text shows the selected row's key, X with the command
    // modifier, while its key code is still the captured K.
    EXPECT_EQ(std::string(shown.text()), text(UKeyCode('X', 0, kCmd)));
    EXPECT_EQ(text(view->getKeyInput()->getKeyCode()), text(UKeyCode('K', 0, kCmd)));
    press(GCommandEditorView::kAssign);
    // Assign added K next to the default X. Had it used the displayed key, Cut would still have
    // one key and K would have no owner.
    EXPECT_EQ(keysOf("Edit", "Cut").size(), 2u);
    ASSERT_NE(manager.findKeyCommand(UKeyCode('K', 0, kCmd)), nullptr);
    EXPECT_STREQ(manager.findKeyCommand(UKeyCode('K', 0, kCmd))->getName(), "Cut");
}

TEST_F(GCommandEditorTest, ResetAllAsksThenBindsEveryDefaultKey)
{
    manager.clearKeyCommands();
    // One binding that is not a default makes both outcomes visible: the count stays 1 after
    // Cancel, and after the reset Q has given way to P.
    manager.bindKey("Transport", "Play", UKeyCode('Q', 0, 0));
    UAlert::scriptAnswer(2);
    press(GCommandEditor::kResetAll);
    EXPECT_EQ(manager.countKeyCommands(), 1);
    UAlert::scriptAnswer(1);
    press(GCommandEditor::kResetAll);
    EXPECT_EQ(keysOf("Transport", "Play"), (std::vector<std::string>{text(UKeyCode('P', 0, 0))}));
    // Paste lost its key with the clearing above, so this shows that the reset reaches the menus
    // as well as the manager.
    EXPECT_EQ(menuShortcut(pasteItem), text(UKeyCode('V', 0, kCmd)));
}

TEST_F(GCommandEditorTest, TheMacroPanelGrowsTheWindowBelowTheLists)
{
    UScheme* dialogScheme = editor->getScheme();
    const int32 m = dialogScheme->getMetric(UScheme::kMargin);
    // Taken before the panel opens; the checks below place the panel relative to this frame and
    // require the frame itself not to move.
    const URect main = editor->getMainFrame()->getFrame();
    press(GCommandEditor::kShowMacros);
    ASSERT_TRUE(editor->areMacrosShown());
    UFrame* panel = editor->getMacroFrame();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getFrame().top, main.bottom + m);
    EXPECT_EQ(panel->getFrame().left, main.left);
    EXPECT_EQ(panel->getFrame().right, main.right);
    EXPECT_EQ(editor->getMainFrame()->getFrame(), main);
    // The window grows by the panel's height plus one margin, the gap between the two frames.
    EXPECT_EQ(editor->getHeight(), GCommandEditor::kHeight + panel->getHeight() + m);
    URect limits;
    editor->getSizeLimits(limits);
    // The minimum height grows by the same amount, so the window cannot be sized to cut off the
    // open panel.
    EXPECT_EQ(limits.top, GCommandEditor::kHeight + panel->getHeight() + m);
    EXPECT_EQ(editor->getShowMacrosButton()->getName(), FString("Hide Macros"));

    press(GCommandEditor::kShowMacros);
    EXPECT_FALSE(editor->areMacrosShown());
    // Hiding returns exactly to the starting height, so repeated toggling does not make the window
    // creep.
    EXPECT_EQ(editor->getHeight(), GCommandEditor::kHeight);
    EXPECT_EQ(editor->getMacroFrame(), panel);  // kept for the next time
    EXPECT_EQ(editor->getShowMacrosButton()->getName(), FString("Show Macros"));
}

TEST_F(GCommandEditorTest, SelectCommandPicksTheRowsByTheirShownTexts)
{
    FMessage select("SelectCommand");
    select.setStringAttr("Category", "Transport");
    select.setStringAttr("Title", "Stop");
    // The return value tells whether the message was handled: 1 for the known name, 0 for any
    // other, which the caller may then pass on.
    EXPECT_EQ(view->notify(&select), 1);
    ASSERT_NE(view->getSelectedCommand(), nullptr);
    EXPECT_STREQ(view->getSelectedCommand()->getName(), "Stop");
    FMessage other("Other");
    EXPECT_EQ(view->notify(&other), 0);
}

TEST_F(GCommandEditorTest, ExportAndImportGoThroughTheFileDialog)
{
    const std::string keyFile = folder.file("mine.key");
    // Gives Stop a second key besides its default, so the exported file holds something that a
    // plain reset could not bring back.
    manager.bindKey("Transport", "Stop", UKeyCode(0, 41, 0));
    // Each scripted answer serves one file dialog. The first press uses up the cancel and must
    // write nothing; the second gets the path.
    UFileSelector::scriptCancel();
    press(GCommandEditorView::kExport);
    EXPECT_FALSE(std::filesystem::exists(keyFile));
    UFileSelector::scriptAnswer({keyFile.c_str()});
    press(GCommandEditorView::kExport);
    EXPECT_EQ(UFileSelector::getLastTitle(), FString("Export Key Commands"));
    ASSERT_TRUE(std::filesystem::exists(keyFile));

    // Removes both of Stop's keys from the manager, so the two keys found after the import can
    // only have come from the file.
    manager.removeKeyCommandsOf("Transport", "Stop");
    // Moves the selection to a known command before the import, which replaces the manager's
    // bindings as a whole.
    choose("Edit", "Copy");
    UFileSelector::scriptAnswer({keyFile.c_str()});
    press(GCommandEditorView::kImport);
    EXPECT_EQ(UFileSelector::getLastTitle(), FString("Import Key Commands"));
    EXPECT_EQ(keysOf("Transport", "Stop"), (std::vector<std::string>{text(UKeyCode('S', 0, 0)), text(UKeyCode(0, 41, 0))}));
    // The view starts again from the first category, as after any change
    // of the whole manager.
    EXPECT_EQ(view->getSelectedCategoryRow(), 0);
    // The script is static, so leftover answers would otherwise reach a later test.
    UFileSelector::clearScript();
}

TEST_F(GCommandEditorTest, ShowListOpensTheListOfEveryKey)
{
    std::string title;
    // Starts at a value no table can report, so the comparison at the end also fails if the
    // handler never reads the table.
    int32 rows = -1;
    URect frame;
    onDialogs({[&](UModalDialog* dialog) {
        ASSERT_TRUE(dialog->isKindOf("UListKeyDialog"));
        FString shown;
        dialog->getTitle(shown);
        title = shown.text();
        // Everything needed is copied out here, because the dialog is closed by the press below
        // and must not be read after the run.
        frame = dialog->getFrame();
        rows = static_cast<UListKeyDialog*>(dialog)->getTable()->getRowCount();
        UModalDialog::pressControl(dialog->getDefaultButton());
    }});
    press(GCommandEditorView::kShowList);
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(title, "List of key commands");
    EXPECT_EQ(frame.getWidth(), 490);
    EXPECT_EQ(frame.getHeight(), 430);
    // One row per binding and not per command: a command with two keys takes two rows.
    EXPECT_EQ(rows, manager.countKeyCommands());
}

TEST_F(GCommandEditorTest, SearchSelectsTheChosenRowInTheEditor)
{
    // The search dialog lists the process-wide manager's commands.
    GCommandManager* global = GCommandManager::instance();
    // The editor works on the fixture's manager, but the chosen category and command exist in
    // both, which lets the result be found in the editor's lists.
    global->registerCommand("Transport", "Stop", "Stop");
    // Two handlers for two runs: the first accepts a result, the second leaves with Escape.
    onDialogs({[](UModalDialog* dialog) {
                   ASSERT_TRUE(dialog->isKindOf("UCommandSearchDialog"));
                   auto* search = static_cast<UCommandSearchDialog*>(dialog);
                   search->search("stop");
                   ASSERT_GE(search->countResults(), 1);
                   search->getTable()->selectRow(0);
                   UModalDialog::pressControl(dialog->findControlWithTag(UCommandSearchDialog::kOkTag));
               },
               [](UModalDialog* dialog) { dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0)); }});
    press(GCommandEditor::kSearch);
    ASSERT_NE(view->getSelectedCommand(), nullptr);
    EXPECT_STREQ(view->getSelectedCommand()->getName(), "Stop");
    // Cancelled without a row: the selection stays.
    choose("Edit", "Copy");
    press(GCommandEditor::kSearch);
    EXPECT_EQ(begun, 2);
    EXPECT_STREQ(view->getSelectedCommand()->getName(), "Copy");
    // The process-wide manager outlives the test, so what was registered above is taken out again,
    // the command before its category.
    global->unregisterCommand("Transport", "Stop");
    global->removeCategory("Transport");
}

TEST_F(GCommandEditorTest, TheKeyInputIsTheCaptureFieldAndLetsTabPass)
{
    UKeyCodeEdit* input = view->getKeyInput();
    ASSERT_TRUE(input->isKindOf("UKeyCodeEdit"));
    // A true result means the field consumed the key. The lower-case letter is stored as 'S',
    // which is why the owner of the upper-case binding is found.
    EXPECT_TRUE(input->onKeyDown(UKeyCode('s', 0, 0)));
    EXPECT_EQ(std::string(view->getAssignedLabel()->getName().text()), "Transport - Stop");
    // A false result leaves the key to the window for moving the focus, and the earlier capture
    // must remain, as the next line checks.
    EXPECT_FALSE(input->onKeyDown(UKeyCode(0, 2, UKeyCode::kShift)));
    EXPECT_EQ(input->getKeyCode().character, 'S');
}

// Runs the editor as the application does; each case draws the dialog as
// it opens, keeps a snapshot and checks pixels, then closes it.
class KeyCommandsDialogSnapshotTest : public KeyCommandsEditorFixture
{
protected:
    void TearDown() override
    {
        GCommandEditController::rememberCommand(GCommand());
        KeyCommandsEditorFixture::TearDown();
    }
};

TEST_F(KeyCommandsDialogSnapshotTest, TheBuiltInDialogRemembersItsCommand)
{
    std::string shownClass;
    // The first run selects Paste and is left with Escape, the second checks that Paste is
    // selected on opening. Remembering therefore does not depend on pressing OK.
    onDialogs({[&](UModalDialog* dialog) {
                   shownClass = dialog->getClassName();
                   auto* editor = static_cast<GCommandEditor*>(dialog);
                   FMessage select("SelectCommand");
                   select.setStringAttr("Category", "Edit");
                   select.setStringAttr("Title", "Paste");
                   // Uses the message and not the list rows, so the selection needs no knowledge
                   // of the row order.
                   editor->getEditorView()->notify(&select);
                   editor->show();
                   drawAll(editor);
                   EXPECT_TRUE(writeWindowSnapshot(editor, "key-commands-built-in"));
                   // The coordinates belong to this selection: Edit is the first category, and
                   // Paste is the fourth of the sorted Edit commands. Another command in the
                   // fixture that sorts before Paste would move the highlighted row.
                   expectPixels(editor, {Pixel{"dialog background", 4, 326, 0xECECEC},
                                          Pixel{"main frame inside", 11, 150, 0xE1E1E1},
                                          Pixel{"selected category Edit", 60, 42, 0xB5D5FF},
                                          Pixel{"selected command Paste", 230, 84, 0xB5D5FF},
                                          Pixel{"command list below the rows", 200, 200, 0xFFFFFF},
                                          Pixel{"Search button's face", 150, 308, 0xFAFAFA}});
                   dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
               },
               [&](UModalDialog* dialog) {
                   auto* editor = static_cast<GCommandEditor*>(dialog);
                   ASSERT_NE(editor->getEditorView()->getSelectedCommand(), nullptr);
                   EXPECT_STREQ(editor->getEditorView()->getSelectedCommand()->getName(), "Paste");
                   // OK ends the run.
                   UModalDialog::pressControl(UModalDialog::findControl(editor, GCommandEditor::kOk));
               }});
    openKeyCommandsEditor(&manager, 0);
    EXPECT_EQ(shownClass, "GCommandEditor");
    EXPECT_STREQ(GCommandEditController::rememberedCommand().getName(), "Paste");
    openKeyCommandsEditor(&manager, 0);
    EXPECT_EQ(begun, 2);
    // A non-zero flag opens nothing.
    openKeyCommandsEditor(&manager, 1);
    EXPECT_EQ(begun, 2);
}

TEST_F(KeyCommandsDialogSnapshotTest, TheBuiltInDialogWithItsMacroPanel)
{
    GMacroCommand* macro = manager.createMacro("Tidy", "Tidy Up");
    // The two steps give the step table its two rows, with the first of them expected to be
    // selected in the snapshot.
    macro->addStep(manager.findCommand("Edit", "Copy"));
    macro->addStep(manager.findCommand("Transport", "Play"));
    deliver();
    int32 grownBy = 0;
    onDialogs({[&](UModalDialog* dialog) {
        auto* editor = static_cast<GCommandEditor*>(dialog);
        editor->show();
        UModalDialog::pressControl(UModalDialog::findControl(editor, GCommandEditor::kShowMacros));
        // Measured inside the run while the editor exists. It starts at 0, so the final check also
        // fails if no dialog was opened.
        grownBy = editor->getHeight() - GCommandEditor::kHeight;
        GMacroCommandView* panel = editor->getMacroView();
        ASSERT_NE(panel, nullptr);
        panel->getMacroTable()->selectRow(0);
        // Pending updates are delivered after the macro is selected and before the step table is
        // counted and drawn.
        deliver();
        EXPECT_EQ(panel->getStepTable()->getRowCount(), 2);
        drawAll(editor);
        EXPECT_TRUE(writeWindowSnapshot(editor, "key-commands-macro-panel"));
        expectPixels(editor, {Pixel{"selected macro Tidy Up", 100, 326, 0xB5D5FF},
                               Pixel{"selected first step", 250, 326, 0xB5D5FF},
                               Pixel{"step table below its two rows", 200, 400, 0xFFFFFF},
                               Pixel{"macro table below its row", 60, 380, 0xFFFFFF},
                               Pixel{"panel frame inside", 12, 300, 0xE1E1E1},
                               Pixel{"New Macro's face", 345, 313, 0xFAFAFA},
                               Pixel{"dialog background below the panel", 4, 470, 0xECECEC}});
        dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
    }});
    openKeyCommandsEditor(&manager, 0);
    EXPECT_GT(grownBy, 0);
}
