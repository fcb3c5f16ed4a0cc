/*
 * Drives a GCommandEditController through views built from a skin template and checks what its
 * buttons, trees, key list and key input do to the fixture's command manager. A test opens the
 * editor with open(), acts through named values or the key input, and then compares the manager's
 * keys with what the editor shows. Answers to alerts, prompts and file selectors are scripted
 * before the press that raises them. Closing has a fixed order: the "Before Close" message, then
 * the root view, then the controller. The second fixture swaps in a template with alternative key
 * sets and file import, and its tests also look at the files written to the settings folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "commands/GAction.h"
#include "commands/GMacroCommand.h"
#include "commands/editor/GCommandEditController.h"
#include "commands/editor/GCommandEditor.h"
#include "commands/editor/GCommandInformer.h"
#include "commands/editor/GKeyCommandFiles.h"
#include "commands/editor/GKeyCommandSets.h"
#include "commands/editor/GMacroCommandInformer.h"
#include "commands/editor/UKeyCodeEdit.h"
#include "containers/CmArray.h"
#include "core/FMessenger.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UFileSelector.h"
#include "io/FNPath.h"
#include "core/FMessage.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "editing/GTree.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewer.h"
#include "gui/controls/UStringList.h"
#include "gui/layout/UColumnList.h"
#include "gui/values/UStringValue.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"
#include "KeyCommandsEditorTestSupport.h"

namespace controllertest {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error, so a wrong name first shows up in whatever uses the text.
std::string readSkinFixture(const char* name)
{
    std::ifstream file(std::string(TW_TEST_DATA_DIR) + "/skin/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace controllertest

// The test "KeyCommands" template in the global skin description (the
// description before comes back after), and a controller over the
// fixture's manager with the template's views built.
class GCommandEditControllerTest : public KeyCommandsEditorFixture
{
protected:
    // The base fixture is set up first and torn down last, so the manager outlives the editor that
    // points to it.
    void SetUp() override
    {
        KeyCommandsEditorFixture::SetUp();
        wizard = UIWizard::instance();
        kept = wizard->getDescription();
        // This reference keeps the previous description alive while the wizard holds another one.
        // TearDown gives it up after putting the description back.
        kept->addRef();
        auto* fresh = new UIDescription;
        wizard->setDescription(fresh);
        // Drops the creator's reference. From here on the description is reached through the
        // wizard alone.
        fresh->release();
        // A fatal failure here skips the test body, but TearDown still runs. That is one reason
        // why it checks editController and root for null.
        ASSERT_TRUE(wizard->parseDescription(controllertest::readSkinFixture(skinFixture()).c_str()));
        // The remembered command is static and outlives each controller. Without this reset a test
        // would open on the command selected in an earlier one.
        GCommandEditController::rememberCommand(GCommand());
    }
    // Copes with each state a test can leave behind: an open editor, a controller whose views were
    // not built, or an editor the test has already closed and set to null. The skin description is
    // swapped back only after the views built from it are released.
    void TearDown() override
    {
        // The views go first, as with the dialog's window.
        if (editController) {
            FMessage closing("Before Close");
            editController->notify(&closing);
        }
        if (root)
            root->release();
        if (editController)
            editController->release();
        wizard->setDescription(kept);
        kept->release();
        GCommandEditController::rememberCommand(GCommand());
        KeyCommandsEditorFixture::TearDown();
    }

    // SetUp calls this, not a constructor, so an override in a derived fixture takes effect.
    virtual const char* skinFixture() const { return "key-commands-template.xml"; }

    // Builds the template's views and opens the editor on them.
    void open()
    {
        // Overwrites both pointers, so an editor opened earlier in the same test must already be
        // closed, released and set to null.
        editController = new GCommandEditController(&manager, "KeyCommands");
        root = editController->buildView();
        // A fatal assertion in a helper ends only the helper. The calling test carries on after
        // it.
        ASSERT_NE(root, nullptr);
        FMessage opening("Before Open");
        editController->notify(&opening);
        deliver();
    }
    // Acts as a click on the control bound to the named value: the notified change to 1 triggers
    // the action. Any alert, prompt or file selector the action raises must be scripted before
    // this call.
    void press(const char* name)
    {
        UValue* value = editController->findValue(name);
        ASSERT_NE(value, nullptr) << name;
        value->setValueNotify(1, true);
        // Puts the value back to 0, so the next press of the same name is again a change from 0 to
        // 1. This makes press() unsuitable for a switch that has to stay on, such as
        // "storageFilter".
        value->setValue(0);
        deliver();
    }
    // Hands the key straight to the key input, whatever has the focus. It changes the field and
    // the shown holder but binds nothing; that takes a press of "assignKeyCommand".
    void type(const UKeyCode& key) { editController->getKeyInput()->onKeyDown(key); }
    // Gives the selection as "Category/Name", for example "Edit/Copy", or an empty string when no
    // command is selected.
    std::string selected()
    {
        GCommand* command = editController->getSelectedCommand();
        return command ? std::string(command->getCategory()) + "/" + command->getName() : "";
    }
    // Reads the rows the user sees, while keysOf() is asked for the keys of a command. Comparing
    // the two shows whether the list has kept up with a change.
    std::vector<std::string> keyRows()
    {
        std::vector<std::string> rows;
        UStringList* list = editController->getKeyList();
        for (int32 i = 0; i < list->getStringCount(); ++i)
            rows.push_back(list->getString(i).text());
        return rows;
    }
    // Text naming the command that holds the typed key, for example "Edit - Paste". It is empty
    // when the key is free.
    std::string assigned()
    {
        FString shown;
        editController->findValue("assignedCommand")->getText(shown);
        return shown.text();
    }

    UIWizard* wizard = nullptr;
    UIDescription* kept = nullptr;
    // This pointer and root are owned references. A test that closes the editor itself must set
    // both to null, or TearDown would release them a second time.
    GCommandEditController* editController = nullptr;
    UView* root = nullptr;
};

TEST_F(GCommandEditControllerTest, TheTemplateGetsTheControllersViewsAndValues)
{
    open();
    ASSERT_NE(editController->getCommandTreeView(), nullptr);
    ASSERT_NE(editController->getMacroTreeView(), nullptr);
    ASSERT_NE(editController->getKeyList(), nullptr);
    ASSERT_NE(editController->getKeyInput(), nullptr);
    EXPECT_EQ(editController->getAlternateSetList(), nullptr);  // the template has none
    // The frame is the command tree's place in the template, 360 wide and 240 high, so moving that
    // view in the template means changing these numbers.
    EXPECT_EQ(editController->getCommandTreeView()->getFrame(), URect(8, 8, 368, 248));
    EXPECT_TRUE(editController->getCommandInformer()->isStoreHidden());
    // Two columns go with the hidden Store column; switching on the storage filter makes it three.
    EXPECT_EQ(editController->getCommandTreeView()->getViewer()->getColumnList()->getCount(), 2);
    // Every command has an entry once the editor opened.
    EXPECT_NE(editController->getCommandTreeView()->getInformer()->getTree()->findEntry(manager.findCommand("Transport",
                                                                                                       "Stop")),
              nullptr);
    // These are the names that controls bind to and that press() looks up. Checking them here
    // reports an absent value by its name.
    for (const char* name : {"ok", "resetAll", "resetCurrent", "showMacros", "newMacro", "deleteMacro", "addToMacro",
                             "expandAll", "collapseAll", "removeKeyCommand", "assignKeyCommand", "findCommandFromKey",
                             "search", "storageFilter", "importKeyFile", "storeAlternateSet", "deleteAlternateSet",
                             "loadAlternateSet", "searchText", "assignedCommand"})
        EXPECT_NE(editController->findValue(name), nullptr) << name;
    // Unknown names are answered with null or false, so a template may ask for something the
    // controller does not provide.
    EXPECT_EQ(editController->findValue("nothing"), nullptr);
    EXPECT_TRUE(editController->checkCondition("macroCommands"));
    EXPECT_FALSE(editController->checkCondition("other"));
    EXPECT_EQ(editController->getController("Other"), nullptr);
}

TEST_F(GCommandEditControllerTest, SelectingACommandListsItsKeys)
{
    // Copy already has Cmd+C by default and bindKey adds to it, which gives the two rows expected
    // below.
    manager.bindKey("Edit", "Copy", UKeyCode(0, 40, 0));
    open();
    EXPECT_TRUE(editController->selectCommand("Edit", "Copy"));
    EXPECT_EQ(selected(), "Edit/Copy");
    EXPECT_EQ(keyRows(), keysOf("Edit", "Copy"));
    EXPECT_EQ(keyRows().size(), 2u);
    // Filling the list also selects its first row.
    EXPECT_EQ(editController->getKeyList()->getSelection(), 0);
    EXPECT_TRUE(editController->selectCommand("Edit", "Copy Special"));
    // A command without keys must empty the list; rows left from Copy would be shown as its own.
    EXPECT_TRUE(keyRows().empty());
    EXPECT_FALSE(editController->selectCommand("Edit", "Nothing"));
}

TEST_F(GCommandEditControllerTest, AssigningAKeyAsksOnlyWhenAnotherCommandHoldsIt)
{
    struct Case
    {
        const char* what;
        UKeyCode key;
        int32 answer;  // 0: no alert expected
        // The keys both commands must hold afterwards, in order. Paste is checked too, because
        // assigning its key to Copy has to take it away there.
        std::vector<std::string> copyKeys;
        std::vector<std::string> pasteKeys;
    };
    const std::string copyKey = text(UKeyCode('C', 0, kCmd));
    const std::string pasteKey = text(UKeyCode('V', 0, kCmd));
    const std::string freeKey = text(UKeyCode('K', 0, kCmd));
    // Paste holds Cmd+V. Answer 2 leaves both commands alone, while answer 1 moves the key, so
    // Copy ends with Cmd+C and Cmd+V and Paste with none. Assigning Cmd+C, which Copy has already,
    // neither asks nor adds a second copy.
    const Case cases[] = {
        {"a free key", UKeyCode('K', 0, kCmd), 0, {copyKey, freeKey}, {pasteKey}},
        {"a key the command has", UKeyCode('C', 0, kCmd), 0, {copyKey}, {pasteKey}},
        {"another's key, cancelled", UKeyCode('V', 0, kCmd), 2, {copyKey}, {pasteKey}},
        {"another's key, assigned", UKeyCode('V', 0, kCmd), 1, {copyKey, pasteKey}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings back the default keys, so a row does not start from the keys the previous row
        // assigned.
        manager.resetKeyCommands();
        open();
        editController->selectCommand("Edit", "Copy");
        type(c.key);
        // The alert count runs on over all rows, so only the difference tells what this press
        // raised.
        const int32 alertsBefore = UAlert::countAlerts();
        // An answer is scripted only where an alert is expected, so that none is left waiting for
        // a later row.
        if (c.answer)
            UAlert::scriptAnswer(c.answer);
        press("assignKeyCommand");
        EXPECT_EQ(UAlert::countAlerts() - alertsBefore, c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_NE(std::string(UAlert::getLastMessage()).find("is already used as key command by"),
                      std::string::npos);
        }
        EXPECT_EQ(keysOf("Edit", "Copy"), c.copyKeys);
        EXPECT_EQ(keysOf("Edit", "Paste"), c.pasteKeys);
        EXPECT_EQ(keyRows(), c.copyKeys);
        // Each row opens its own editor, so this one is closed here in the same order as in
        // TearDown, and the pointers are cleared for the next open().
        FMessage closing("Before Close");
        editController->notify(&closing);
        root->release();
        root = nullptr;
        editController->release();
        editController = nullptr;
    }
}

TEST_F(GCommandEditControllerTest, TheKeyInputNamesTheCommandThatHoldsItsKey)
{
    open();
    // A lower-case character is taken as its capital. That is why 'v' finds Paste, whose key is
    // bound as 'V'.
    type(UKeyCode('v', 0, kCmd));
    EXPECT_EQ(editController->getKeyInput()->getKeyCode().character, 'V');
    EXPECT_EQ(assigned(), "Edit - Paste");
    type(UKeyCode('K', 0, kCmd));
    EXPECT_EQ(assigned(), "");
    // Finding the holder selects it.
    type(UKeyCode('S', 0, 0));
    // The button goes by the key now in the input, S without modifiers, and not by the tree's
    // selection.
    press("findCommandFromKey");
    EXPECT_EQ(selected(), "Transport/Stop");
}

TEST_F(GCommandEditControllerTest, RemovingAKeyAsksFirst)
{
    manager.bindKey("Edit", "Copy", UKeyCode(0, 41, 0));
    open();
    editController->selectCommand("Edit", "Copy");
    deliver();  // the tree's selection notice refills the key list
    const std::string f2 = text(UKeyCode(0, 41, 0));
    const std::vector<std::string> rows = keyRows();
    ASSERT_EQ(rows.size(), 2u);
    // The row is picked by its text, so the test does not depend on the order in which the two
    // keys are listed. It must come after the delivery above, since a refill would put other rows
    // in the list.
    editController->getKeyList()->setSelection(rows[0] == f2 ? 0 : 1);
    // The input shows the same key as the selected row, which gives the check at the end something
    // to be emptied.
    type(UKeyCode(0, 41, 0));

    // Answer 2 declines, so both keys must still be there; answer 1 further down removes the
    // selected one and leaves Cmd+C.
    UAlert::scriptAnswer(2);
    press("removeKeyCommand");
    EXPECT_EQ(keysOf("Edit", "Copy").size(), 2u);
    EXPECT_NE(std::string(UAlert::getLastMessage()).find("Do you want to remove this key command"),
              std::string::npos);

    UAlert::scriptAnswer(1);
    press("removeKeyCommand");
    EXPECT_EQ(keysOf("Edit", "Copy"), (std::vector<std::string>{text(UKeyCode('C', 0, kCmd))}));
    EXPECT_EQ(keyRows(), keysOf("Edit", "Copy"));
    EXPECT_TRUE(editController->isModified());
    // The key input showed the removed key: it is emptied.
    FString shown;
    editController->getKeyInput()->getText(shown);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(GCommandEditControllerTest, ResettingACommandTakesItsDefaultKeysBackWithoutAsking)
{
    // Sets up a conflict: Copy's default Cmd+C goes to Paste, next to Paste's own Cmd+V, and Copy
    // gets F2 instead. The reset must give Cmd+C back to Copy, drop F2 and leave Paste with Cmd+V.
    manager.removeKeyCommand(UKeyCode('C', 0, kCmd));
    manager.bindKey("Edit", "Paste", UKeyCode('C', 0, kCmd));
    manager.bindKey("Edit", "Copy", UKeyCode(0, 41, 0));
    open();
    editController->selectCommand("Edit", "Copy");
    const int32 alertsBefore = UAlert::countAlerts();
    press("resetCurrent");
    // Assigning a key held by another command raises an alert; resetting takes such a key without
    // one.
    EXPECT_EQ(UAlert::countAlerts(), alertsBefore);
    EXPECT_EQ(keysOf("Edit", "Copy"), (std::vector<std::string>{text(UKeyCode('C', 0, kCmd))}));
    EXPECT_EQ(keysOf("Edit", "Paste"), (std::vector<std::string>{text(UKeyCode('V', 0, kCmd))}));
}

TEST_F(GCommandEditControllerTest, ResetAllOnlyAfterConfirmation)
{
    // Starting with no keys at all makes the two answers easy to tell apart: the count stays 0
    // after the refusal, and Play has its default P after the consent.
    manager.clearKeyCommands();
    open();
    UAlert::scriptAnswer(2);
    press("resetAll");
    EXPECT_EQ(manager.countKeyCommands(), 0);
    EXPECT_STREQ(UAlert::getLastMessage(), "Do you want to reset all key commands?");
    UAlert::scriptAnswer(1);
    press("resetAll");
    EXPECT_EQ(keysOf("Transport", "Play"), (std::vector<std::string>{text(UKeyCode('P', 0, 0))}));
}

TEST_F(GCommandEditControllerTest, SearchGoesOnAfterTheSelectionAndWrapsOnce)
{
    open();
    // Each row gives the selection to start from, the text to look for and the expected hit.
    struct Case
    {
        const char* selectedBefore;  // "" for none
        const char* text;
        const char* found;  // "" for no hit
    };
    // The search starts behind the selection, so from Copy the text "copy" finds Copy Special, and
    // from Copy Special it runs past the end and comes back to Copy. Case does not matter, '*'
    // works as a wildcard, and a category's name counts as well: "transport" lands on
    // Transport/Play.
    for (const Case& c : {Case{"", "copy", "Edit/Copy"}, Case{"Edit/Copy", "copy", "Edit/Copy Special"},
                          Case{"Edit/Copy Special", "copy", "Edit/Copy"}, Case{"", "*opy*", "Edit/Copy"},
                          Case{"", "transport", "Transport/Play"},
                          Case{"Edit/Copy", "edit", "Edit/Undo"}, Case{"File/New", "sto", "Transport/Stop"},
                          Case{"", "nothing like it", ""}}) {
        SCOPED_TRACE(std::string(c.selectedBefore) + " " + c.text);
        // Splits "Edit/Copy" at the slash into category and name, as selectCommand() takes them
        // separately.
        if (*c.selectedBefore) {
            const std::string pair(c.selectedBefore);
            const size_t slash = pair.find('/');
            editController->selectCommand(pair.substr(0, slash).c_str(), pair.substr(slash + 1).c_str());
        } else {
            // With no current entry the search starts at the top of the tree.
            editController->getCommandTreeView()->setCurrent(nullptr);
        }
        const bool hit = editController->search(c.text);
        EXPECT_EQ(hit, *c.found != 0);
        // After a miss only the return value is checked, not the selection.
        if (hit) {
            EXPECT_EQ(selected(), c.found);
        }
    }
    // The text value searches as it changes.
    editController->getCommandTreeView()->setCurrent(nullptr);
    // Editing the text is enough: no press of "search" and no delivery of messages comes before
    // the check.
    static_cast<UStringValue*>(editController->findValue("searchText"))->editString("paste");
    EXPECT_EQ(selected(), "Edit/Paste");
}

TEST_F(GCommandEditControllerTest, TheStorageFilterShowsTheStoreColumn)
{
    open();
    GTreeViewer* viewer = editController->getCommandTreeView()->getViewer();
    UValue* filter = editController->findValue("storageFilter");
    // Set directly and not with press(), because the filter is a state that has to stay at 1 while
    // the column is checked.
    filter->setValueNotify(1, true);
    EXPECT_FALSE(editController->getCommandInformer()->isStoreHidden());
    EXPECT_EQ(viewer->getColumnList()->getCount(), 3);
    // Both bits of the mask must go on with the column and off with it. Masking keeps the viewer's
    // other options out of the comparison.
    EXPECT_EQ(viewer->getTreeOptions() & 0xC0u, 0xC0u);
    filter->setValueNotify(0, true);
    EXPECT_TRUE(editController->getCommandInformer()->isStoreHidden());
    EXPECT_EQ(viewer->getColumnList()->getCount(), 2);
    EXPECT_EQ(viewer->getTreeOptions() & 0xC0u, 0u);
}

TEST_F(GCommandEditControllerTest, MacroControlsStartHiddenAndTheButtonSaysWhatItDoes)
{
    open();
    ASSERT_NE(editController->getMacroControls(), nullptr);
    EXPECT_FALSE(editController->areMacroControlsShown());
    // Hidden controls are detached from the view tree, not just invisible. They still exist and
    // are reached through the controller, so code walking down from root does not meet them.
    EXPECT_EQ(editController->getMacroControls()->getParent(), nullptr);
    press("showMacros");
    EXPECT_TRUE(editController->areMacroControlsShown());
    EXPECT_EQ(editController->getMacroControls()->getParent(), root);
    // The button is found by its tag, because its name changes with the state: it tells what the
    // next press will do.
    UControl* button = UDialogController::findControlByTag(root, GCommandEditController::kShowMacros);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getName(), FString("Hide Macros"));
    press("showMacros");
    EXPECT_FALSE(editController->areMacroControlsShown());
    EXPECT_EQ(button->getName(), FString("Show Macros"));
}

TEST_F(GCommandEditControllerTest, NewMacroTwiceWithoutStepsMakesOneMacro)
{
    open();
    press("newMacro");
    // The macro from the first press still has no steps, so the second press adds none and the
    // category keeps one command.
    press("newMacro");
    GCommandCategory* macros = manager.findCategory("Macro");
    ASSERT_NE(macros, nullptr);
    EXPECT_EQ(macros->countCommands(), 1);
    GCommand* macro = macros->getCommand(0);
    EXPECT_STREQ(macro->getName(), "New Command");
    // The new macro is the macro tree's current entry, and the command tree
    // shows its category.
    GTreeEntry* current = editController->getMacroTreeView()->getCurrent();
    // Stops here if nothing is current, since the next check reads the entry's data object.
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getDataObject(), macro);
    EXPECT_NE(editController->getCommandInformer()->getTree()->findEntry(macros), nullptr);
}

TEST_F(GCommandEditControllerTest, AddingToAMacroRefusesUndoAndRedo)
{
    GMacroCommand* macro = manager.createMacro("Tidy", "Tidy");
    macro->addStep(manager.findCommand("Edit", "Copy"));
    macro->addStep(manager.findCommand("Edit", "Paste"));
    open();
    GTree* macroTree = editController->getMacroInformer()->getTree();
    // Loads the whole macro tree, so that the macro and its steps have entries before they are
    // looked up.
    macroTree->loadAll();
    GTreeEntry* macroEntry = macroTree->findEntry(macro);
    ASSERT_NE(macroEntry, nullptr);

    struct Case
    {
        const char* name;
        // Where the step goes depends on the current entry: on the macro it is appended, on a step
        // it is inserted right behind that step.
        bool onFirstStep;  // else on the macro
        bool refused;
        std::vector<std::string> steps;
    };
    // The rows build on each other. The refused ones leave Copy, Paste; Cut is then appended; New,
    // added with the first step current, lands between Copy and Paste.
    const Case cases[] = {
        {"Undo", false, true, {"Copy", "Paste"}},
        {"Redo", true, true, {"Copy", "Paste"}},
        {"Cut", false, false, {"Copy", "Paste", "Cut"}},
        {"New", true, false, {"Copy", "New", "Paste", "Cut"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New belongs to the File category, the other three commands to Edit.
        editController->selectCommand(std::string(c.name) == "New" ? "File" : "Edit", c.name);
        // Looked up again in each round, because a press that changes the macro may also change
        // its entries in the tree.
        macroEntry = macroTree->findEntry(macro);
        editController->getMacroTreeView()->setCurrent(c.onFirstStep ? macroEntry->getFirstSubEntry() : macroEntry);
        const int32 alertsBefore = UAlert::countAlerts();
        press("addToMacro");
        EXPECT_EQ(UAlert::countAlerts() - alertsBefore, c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_STREQ(UAlert::getLastMessage(), "This command is not allowed to be used in a macro!");
        }
        std::vector<std::string> steps;
        for (int32 i = 0; i < macro->countSteps(); ++i)
            steps.push_back(macro->getStep(i)->getName());
        EXPECT_EQ(steps, c.steps);
    }
    // The macro itself is not its own step; a step is deleted from its macro.
    editController->selectCommand("Macro", "Tidy");
    editController->getMacroTreeView()->setCurrent(macroTree->findEntry(macro));
    // Tidy is both the selected command and the macro to add to. The press must do nothing, so the
    // four steps from the table remain.
    press("addToMacro");
    EXPECT_EQ(macro->countSteps(), 4);
    // The same button serves both cases: with a step current it removes that step, here Copy, and
    // with the macro current it removes the macro.
    editController->getMacroTreeView()->setCurrent(macroTree->findEntry(macro)->getFirstSubEntry());
    press("deleteMacro");
    EXPECT_EQ(macro->countSteps(), 3);
    EXPECT_STREQ(macro->getStep(0)->getName(), "New");
    // Deleting the macro unregisters it.
    editController->getMacroTreeView()->setCurrent(macroTree->findEntry(macro));
    press("deleteMacro");
    EXPECT_EQ(manager.findCommand("Macro", "Tidy"), nullptr);
}

TEST_F(GCommandEditControllerTest, WithMacrosOffThereIsNoMacroToMake)
{
    // Macros are switched off before the editor opens, so it is built and opened in that state.
    manager.setMacrosEnabled(false);
    open();
    EXPECT_FALSE(editController->checkCondition("macroCommands"));
    // The value can still be pressed; the press just makes no macro, and the Macro category does
    // not come into being.
    press("newMacro");
    EXPECT_EQ(manager.findCategory("Macro"), nullptr);
}

TEST_F(GCommandEditControllerTest, ClosingRemembersTheSelectedCommandForTheNextEditor)
{
    open();
    editController->selectCommand("Transport", "Stop");
    FMessage closing("Before Close");
    // The selection is remembered while this message is handled, before the views and the
    // controller go. The answer 1 means the message was taken.
    EXPECT_EQ(editController->notify(&closing), 1);
    EXPECT_STREQ(GCommandEditController::rememberedCommand().getName(), "Stop");
    root->release();
    root = nullptr;
    editController->release();
    editController = nullptr;
    open();
    EXPECT_EQ(selected(), "Transport/Stop");
    // The command that opens the editor closes it.
    GAction action("File", "Key Commands");
    // Stands for the user calling the command while the editor is open. The action carries the
    // category and name to be recognised, and the answer 1 shows that the controller took it.
    FMessage interpret("Interpret");
    interpret.setObjectAttr("Action", &action, 0);
    EXPECT_EQ(editController->notify(&interpret), 1);
}

TEST_F(GCommandEditControllerTest, ChangesReachTheMenusWhenTheEditorGoes)
{
    auto* bar = new UMenuBar;
    auto* menu = new UMenu("Edit");
    bar->addMenu(menu);
    // The bar goes to the fixture's application controller, after which the test gives up its own
    // reference.
    controller->setMenuBar(bar);
    bar->release();
    UMenuItem* copyItem = menu->appendItem("Copy", 0, manager.findCommand("Edit", "Copy"), nullptr, 0);
    // Gives the menu item its shortcut from before the change, so the new one can only come from
    // what the editor does later.
    manager.updateMenuShortcuts();
    open();
    editController->selectCommand("Edit", "Copy");
    type(UKeyCode('K', 0, kCmd));
    press("assignKeyCommand");
    EXPECT_TRUE(editController->isModified());
    // Closed with the close box: nothing is written, the menus follow.
    FMessage closing("Before Close");
    // The menu is read only after the editor has closed and been released; the test does not press
    // "ok".
    editController->notify(&closing);
    root->release();
    root = nullptr;
    editController->release();
    editController = nullptr;
    UKeyCode shown;
    ASSERT_TRUE(copyItem->getShortcut(shown));
    // Copy now holds both Cmd+C and Cmd+K, and the item shows Cmd+K, the one just assigned.
    EXPECT_EQ(text(shown), text(UKeyCode('K', 0, kCmd)));
    // Takes the test's menu bar out again before the fixture is torn down.
    controller->setMenuBar(nullptr);
}

TEST_F(GCommandEditControllerTest, ThePresetSubControllerIsMadeOnce)
{
    open();
    IController* presets = editController->getController("Preset");
    ASSERT_NE(presets, nullptr);
    // The second call must return the very same object, so what the first caller set up in it is
    // kept.
    EXPECT_EQ(editController->getController("Preset"), presets);
    // With the Store column hidden a preset holds every command.
    CmObject* whole = editController->createPresetData();
    ASSERT_NE(whole, nullptr);
    // The data is an attribute tree whose "Categories" list has one element for each category of
    // the manager.
    EXPECT_EQ(static_cast<FAttributes*>(whole)->countList("Categories"), manager.countCategories());
    // createPresetData() hands over a reference that the caller must release.
    whole->release();
    // Shown, with nothing marked for storing: no preset data.
    editController->findValue("storageFilter")->setValueNotify(1, true);
    EXPECT_EQ(editController->createPresetData(), nullptr);
}

TEST_F(GCommandEditControllerTest, TheSkinsTemplateOpensAsTheEditorDialog)
{
    manager.bindKey("Edit", "Copy", UKeyCode(0, 40, 0));
    // Set before the editor opens, since it reads the remembered command to choose its first
    // selection.
    GCommandEditController::rememberCommand(*manager.findCommand("Edit", "Copy"));
    std::string title;
    bool controlled = false;
    // Runs while the modal dialog is open. It has to close the dialog itself, or
    // openKeyCommandsEditor() would not return; title and controlled carry the results out to the
    // checks below.
    onDialogs({[&](UModalDialog* dialog) {
        FString text;
        dialog->getTitle(text);
        title = text.text();
        CmObject* owner = dialog->getController() ? dialog->getController()->getObject() : nullptr;
        controlled = owner && owner->isKindOf("GCommandEditController");
        // The dialog comes with a controller of its own. The fixture's editController is null in
        // this test, so press() and selected() cannot be used and the values are set directly.
        auto* editor = static_cast<GCommandEditController*>(owner);
        ASSERT_NE(editor, nullptr);
        // Opened on the remembered command, with the Store column shown and
        // the macro controls.
        EXPECT_EQ(editor->getSelectedCommand(), manager.findCommand("Edit", "Copy"));
        editor->findValue("showMacros")->setValueNotify(1, true);
        editor->findValue("storageFilter")->setValueNotify(1, true);
        GTree* tree = editor->getCommandInformer()->getTree();
        // Copy's mark gives the Store column something to draw; the pixel checks below measure
        // that mark.
        tree->findEntry(manager.findCommand("Edit", "Copy"))->setFlag(GTreeEntry::kStoreMark, true);
        dialog->show();
        drawAll(dialog);
        drawAll(dialog);
        EXPECT_TRUE(writeWindowSnapshot(dialog, "key-commands-skin-template"));
        // The mark is probed from x 280 to 309 and from y 116 to 123, with its inside read near
        // the middle at 295, 120. The selected command and the selected key row share one colour,
        // and the key rows lie 14 pixels apart, at 32 and 46. A change in layout, font or colours
        // moves these values.
        expectPixels(dialog, {Pixel{"Copy's Store mark, left edge", 280, 120, 0x6E6E6E},
                               Pixel{"Copy's Store mark, left edge inner line", 281, 120, 0x6E6E6E},
                               Pixel{"Copy's Store mark, top edge", 295, 116, 0x6E6E6E},
                               Pixel{"Copy's Store mark, bottom edge", 295, 123, 0x6E6E6E},
                               Pixel{"Copy's Store mark, right edge", 309, 120, 0x6E6E6E},
                               Pixel{"inside the mark", 295, 120, 0xFFFFFF},
                               Pixel{"right of the mark", 311, 120, 0xFFFFFF},
                               Pixel{"selected command Copy", 70, 119, 0xB5D5FF},
                               Pixel{"first key row, selected", 600, 32, 0xB5D5FF},
                               Pixel{"second key row", 600, 46, 0xFFFFFF},
                               Pixel{"macro tree, shown", 150, 380, 0xFFFFFF},
                               Pixel{"dialog background", 4, 460, 0xECECEC},
                               Pixel{"Assign switch's face", 380, 172, 0xE4E4E4}});
        dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
    }});
    openKeyCommandsEditor(&manager, 0);
    // Exactly one dialog was begun, so the callback above ran for the editor and for no other
    // dialog.
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(title, "Key Commands");
    EXPECT_TRUE(controlled);
    // Closed with Escape, the keys stay as they were changed and the
    // selection is remembered.
    EXPECT_STREQ(GCommandEditController::rememberedCommand().getName(), "Copy");
}

TEST_F(GCommandEditControllerTest, DetachedMacroControlsFollowTheWindowsSizeByTheirSizeMode)
{
    struct Case
    {
        // The attached edges, combined as bits, followed by how far each edge of the controls must
        // move.
        uint32 mode;
        int32 dLeft;
        int32 dTop;
        int32 dRight;
        int32 dBottom;
    };
    // The window grows by 30 x 20.
    for (const Case& c : {Case{UView::kAttachRight, 30, 0, 30, 0},
                          Case{UView::kAttachLeft | UView::kAttachRight, 0, 0, 30, 0},
                          Case{UView::kAttachBottom, 0, 20, 0, 20},
                          Case{UView::kAttachTop | UView::kAttachBottom, 0, 0, 0, 20},
                          Case{UView::kAttachLeft | UView::kAttachTop, 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.mode);
        open();
        UView* controls = editController->getMacroControls();
        ASSERT_NE(controls, nullptr);
        // The test is about detached controls. Having no parent, they are not resized along with
        // the window's views, so the controller has to adjust them when the size message comes.
        ASSERT_FALSE(editController->areMacroControlsShown());
        controls->setSizeMode(c.mode);
        const URect before = controls->getFrame();
        // Taken before the root is resized, because the controller needs the old size to work out
        // the growth. The rectangle is reference counted and is released after the message has
        // been handled.
        auto* old = new URect(0, 0, root->getWidth(), root->getHeight());
        root->setFrame(URect(0, 0, root->getWidth() + 30, root->getHeight() + 20), false);
        FMessage sized("MsgWindowSized");
        sized.setObjectAttr("Window", root, 0);
        sized.setObjectAttr("OldSize", old, 0);
        EXPECT_EQ(editController->notify(&sized), 1);
        old->release();
        const URect after = controls->getFrame();
        EXPECT_EQ(after.left - before.left, c.dLeft);
        EXPECT_EQ(after.top - before.top, c.dTop);
        EXPECT_EQ(after.right - before.right, c.dRight);
        EXPECT_EQ(after.bottom - before.bottom, c.dBottom);
        FMessage closing("Before Close");
        editController->notify(&closing);
        root->release();
        root = nullptr;
        editController->release();
        editController = nullptr;
    }
}

namespace controllertest {

// A file that does not exist reads as an empty string. A check that some text is absent therefore
// proves something only next to one that finds text.
std::string slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Types the name into the common prompt and confirms it.
void answerName(UModalDialog* dialog, const char* name)
{
    CmArray fields(4);
    dialog->findSubViewsOfClass("UTextEdit", fields, true);
    ASSERT_EQ(fields.getCount(), 1);
    // The cast relies on the class filter of the search above, and the count of one makes sure the
    // name goes into the prompt's only text field.
    static_cast<UTextEdit*>(fields.at(0))->setText(name);
    dialog->key(UKeyCode(0, UModalDialog::kReturnKey, 0));
}

}  // namespace controllertest

// The editor over a template with the list of alternative key sets and the
// import button.
class GCommandEditControllerFilesTest : public GCommandEditControllerTest
{
protected:
    void TearDown() override
    {
        // Drops answers a test did not use up, for example after a failed assertion, so that they
        // do not reach the next test's file selector.
        UFileSelector::clearScript();
        GCommandEditControllerTest::TearDown();
    }
    const char* skinFixture() const override { return "key-commands-sets-template.xml"; }

    // Needs an open editor on this fixture's template; with the other template the list is null.
    std::vector<std::string> setRows()
    {
        std::vector<std::string> rows;
        UStringList* list = editController->getAlternateSetList();
        for (int32 i = 0; i < list->getStringCount(); ++i)
            rows.push_back(list->getString(i).text());
        return rows;
    }
    // The folder need not exist: it appears once a set has been stored.
    std::filesystem::path sets() const { return settings / GKeyCommandSets::kFolderName; }
    // Sets the Store mark on the command's tree entry, as a click in the Store column would leave
    // it. The editor must be open and the command registered, because the entry is used without a
    // check.
    void mark(const char* category, const char* name, bool marked)
    {
        GTree* tree = editController->getCommandInformer()->getTree();
        tree->findEntry(manager.findCommand(category, name))->setFlag(GTreeEntry::kStoreMark, marked);
    }
};

TEST_F(GCommandEditControllerFilesTest, OkWritesTheSettingsDocument)
{
    open();
    manager.bindKey("Transport", "Play", UKeyCode(0, 41, 0));
    // Makes sure that the document read below was written by the press and was not there before.
    ASSERT_FALSE(std::filesystem::exists(settings / "Key Commands.xml"));
    press("ok");
    const std::string written = controllertest::slurp(settings / "Key Commands.xml");
    // rfind() with position 0 matches only at the very start, so this checks that the text begins
    // with the tag.
    EXPECT_EQ(written.rfind("<KeyCommands>", 0), 0u) << written;
    EXPECT_NE(written.find("F2"), std::string::npos) << written;
}

TEST_F(GCommandEditControllerFilesTest, ImportAppliesTheChosenFileAndRefreshes)
{
    const std::string keyFile = folder.file("mine.key");
    // F2 is bound only so that it gets into the exported file. Copy's keys are then all removed,
    // so any key it has later must come from the import.
    manager.bindKey("Edit", "Copy", UKeyCode(0, 41, 0));
    {
        FNPath path(keyFile.c_str(), FPath::kFile);
        ASSERT_TRUE(GKeyCommandFiles::exportToPath(&manager, path));
    }
    manager.removeKeyCommandsOf("Edit", "Copy");
    open();
    editController->selectCommand("Edit", "Copy");
    ASSERT_TRUE(keyRows().empty());

    // A cancelled selector must change nothing and must not mark the editor as modified.
    UFileSelector::scriptCancel();
    press("importKeyFile");
    EXPECT_TRUE(keysOf("Edit", "Copy").empty());
    EXPECT_FALSE(editController->isModified());

    UFileSelector::scriptAnswer({keyFile.c_str()});
    press("importKeyFile");
    EXPECT_EQ(UFileSelector::getLastTitle(), FString("Import Key Commands"));
    // The import brings back both exported keys, the default Cmd+C and the added F2.
    const std::vector<std::string> expected{text(UKeyCode('C', 0, kCmd)), text(UKeyCode(0, 41, 0))};
    EXPECT_EQ(keysOf("Edit", "Copy"), expected);
    EXPECT_TRUE(editController->isModified());
    // The reloaded tree keeps the selected command, now with its new keys,
    // and every other command can be found again.
    EXPECT_EQ(selected(), "Edit/Copy");
    EXPECT_EQ(keyRows(), expected);
    EXPECT_TRUE(editController->selectCommand("Transport", "Stop"));
}

TEST_F(GCommandEditControllerFilesTest, MarkedCommandsAreStoredWithTheirKeysAndTheMarkedMacros)
{
    GMacroCommand* macro = manager.createMacro("Tidy", "Tidy");
    macro->addStep(manager.findCommand("Edit", "Copy"));
    manager.createMacro("Other", "Other");
    // Gives Paste a second key next to Cmd+V, so the stored form has to carry a list.
    manager.bindKey("Edit", "Paste", UKeyCode(0, 41, 0));
    open();
    editController->findValue("storageFilter")->setValueNotify(1, true);
    mark("Edit", "Paste", true);
    mark("Transport", "Stop", true);
    mark("Macro", "Tidy", true);
    FAttributes tree;
    ASSERT_TRUE(editController->storeMarkedKeyCommands(tree));

    // Read back into a manager of the same commands without keys: only the
    // marked ones get keys, both of Paste's as a list.
    GCommandManager other;
    // The second manager has to accept macros too, because Tidy is looked up in it after the
    // restore.
    other.setMacrosEnabled(true);
    // Registers all 15 pairs, more than there are real commands, so that each marked command finds
    // its counterpart. Copy is among them, so its lack of keys below is due to the missing mark.
    for (const char* category : {"Edit", "Transport", "File"})
        for (const char* name : {"Copy", "Paste", "Play", "Stop", "New"})
            other.registerCommand(category, name, name);
    ASSERT_TRUE(other.restoreAttributes(tree));
    EXPECT_EQ(tree.countList("Categories"), 3);  // Edit, Transport, Macro
    FString pasteKeys;
    FString pasteKeysBefore;
    ASSERT_TRUE(other.keyCommandsText("Edit", "Paste", pasteKeys));
    ASSERT_TRUE(manager.keyCommandsText("Edit", "Paste", pasteKeysBefore));
    // Comparing the texts of both managers checks the keys and their order at once.
    EXPECT_STREQ(pasteKeys.text(), pasteKeysBefore.text());
    EXPECT_NE(std::string(pasteKeys.text()).find(", "), std::string::npos);  // both keys
    FString stopKeys;
    EXPECT_TRUE(other.keyCommandsText("Transport", "Stop", stopKeys));
    FString unmarked;
    EXPECT_FALSE(other.keyCommandsText("Edit", "Copy", unmarked));
    EXPECT_NE(other.findCommand("Macro", "Tidy"), nullptr);
    EXPECT_EQ(other.findCommand("Macro", "Other"), nullptr);
    // The manager is a local object. Messages still waiting for it must go before it is destroyed,
    // or they would be delivered to a dead object.
    FMessenger::instance()->removePending(&other);
}

TEST_F(GCommandEditControllerFilesTest, SetsAreStoredLoadedAndDeletedFromTheEditor)
{
    open();
    ASSERT_NE(editController->getAlternateSetList(), nullptr);
    EXPECT_TRUE(setRows().empty());
    editController->findValue("storageFilter")->setValueNotify(1, true);
    // The callbacks are used up in order, one for each press of "storeAlternateSet": Escape, a
    // name while nothing is marked, and a name with Copy marked.
    onDialogs({[](UModalDialog* d) { d->key(UKeyCode(0, UModalDialog::kEscapeKey, 0)); },
               [](UModalDialog* d) { controllertest::answerName(d, "Nothing marked"); },
               [](UModalDialog* d) { controllertest::answerName(d, "Laptop"); }});
    press("storeAlternateSet");  // cancelled
    press("storeAlternateSet");  // nothing carries the Store mark
    EXPECT_FALSE(std::filesystem::exists(sets()));
    mark("Edit", "Copy", true);
    press("storeAlternateSet");
    // The prompt came up all three times, so the check for marked commands follows the question
    // for a name.
    EXPECT_EQ(begun, 3);
    const std::string written = controllertest::slurp(sets() / "Laptop.xml");
    EXPECT_NE(written.find("Copy"), std::string::npos) << written;
    // Only marked commands go into the set. The check above has already shown that the file was
    // read and is not empty.
    EXPECT_EQ(written.find("Paste"), std::string::npos) << written;
    EXPECT_EQ(setRows(), (std::vector<std::string>{"Laptop"}));

    // Loading gives Copy its stored key back and leaves the others alone.
    manager.removeKeyCommandsOf("Edit", "Copy");
    // Paste is not in the set, so its keys must still be gone after loading; a reset to the
    // defaults would bring them back and be noticed.
    manager.removeKeyCommandsOf("Edit", "Paste");
    editController->selectCommand("Edit", "Copy");
    // Loading works on the selected row, so a set has to be chosen first.
    editController->getAlternateSetList()->setSelection(0);
    press("loadAlternateSet");
    EXPECT_EQ(keysOf("Edit", "Copy"), (std::vector<std::string>{text(UKeyCode('C', 0, kCmd))}));
    EXPECT_TRUE(keysOf("Edit", "Paste").empty());
    EXPECT_EQ(selected(), "Edit/Copy");
    EXPECT_EQ(keyRows(), keysOf("Edit", "Copy"));

    UAlert::scriptAnswer(2);  // Cancel
    press("deleteAlternateSet");
    EXPECT_STREQ(UAlert::getLastMessage(), "Do you want to remove this key command set?");
    EXPECT_TRUE(std::filesystem::exists(sets() / "Laptop.xml"));
    UAlert::scriptAnswer(1);  // Remove
    press("deleteAlternateSet");
    EXPECT_FALSE(std::filesystem::exists(sets() / "Laptop.xml"));
    EXPECT_TRUE(setRows().empty());
}

TEST_F(GCommandEditControllerFilesTest, TheKeyInputIsTheCaptureFieldAndLetsTabPass)
{
    open();
    UKeyCodeEdit* input = editController->getKeyInput();
    ASSERT_TRUE(input->isKindOf("UKeyCodeEdit"));
    // The answer true means the field used the key. P without modifiers belongs to Play, and 'p'
    // is taken as its capital.
    EXPECT_TRUE(input->onKeyDown(UKeyCode('p', 0, 0)));
    EXPECT_EQ(assigned(), "Transport - Play");
    EXPECT_FALSE(input->onKeyDown(UKeyCode(0, 2, 0)));  // Tab moves the focus on
    // A key that is passed on must leave the captured one and its holder's name as they were.
    EXPECT_EQ(input->getKeyCode().character, 'P');
    EXPECT_EQ(assigned(), "Transport - Play");
}
