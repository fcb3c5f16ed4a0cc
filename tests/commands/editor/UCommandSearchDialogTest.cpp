/*
 * Tests the dialog that finds commands by a part of their title or category and lists each with
 * its key. The dialog searches the process-wide command manager, so the fixture adds its commands
 * there and takes them out again afterwards. Searches are started directly or by typing into the
 * field, and the rows are read back through the table's definition. The last test runs the dialog
 * modally and closes it with its OK button.
 */
#include <gtest/gtest.h>

#include <string>

#include "archive/FDefaultPool.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "commands/editor/PKeyWindowDef.h"
#include "commands/editor/UCommandSearchDialog.h"
#include "commands/editor/UListKeyDialog.h"
#include "core/FMessenger.h"
#include "frame/UController.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UStringValue.h"

namespace command_search_test {

constexpr uint8 kCommand = UKeyCode::kCommand;

class UCommandSearchDialogTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // The search table shares its stored columns with the key list dialog. Dropping the group
        // before and after each test keeps widths from another test out.
        FDefaultPool::instance()->removeGroup(UListKeyDialog::kGroup, 0);
        manager = GCommandManager::instance();
        manager->addCommand("Searched", "Open Song", UKeyCode('o', 0, kCommand));
        // A second key for the same command, F2. The search is expected to list the command once,
        // with its first key.
        manager->addCommand("Searched", "Open Song", UKeyCode(0, 41, 0));
        manager->registerCommand("Searched", "Close Song", nullptr);
        manager->registerCommand("Found", "Reopen", nullptr);
        dialog = new UCommandSearchDialog;
    }
    void TearDown() override
    {
        // The dialog goes before the commands, so that no table is left showing commands that are
        // being unregistered.
        dialog->release();
        for (const char* name : {"Open Song", "Close Song"})
            manager->unregisterCommand("Searched", name);
        manager->unregisterCommand("Found", "Reopen");
        // The categories are removed after their commands, which leaves the shared manager without
        // traces of this test.
        manager->removeCategory("Searched");
        manager->removeCategory("Found");
        FMessenger::instance()->removePending(manager);
        FDefaultPool::instance()->removeGroup(UListKeyDialog::kGroup, 0);
        DialogFixture::TearDown();
    }

    // Joins a row into "category/command/key". A row past the end gives "-", and a command without
    // a key ends in a slash, as in "Found/Reopen/".
    std::string row(int32 index)
    {
        auto* definition = static_cast<PKeyWindowDef*>(dialog->getTable()->getMatrixDef());
        GKeyCommand* record = definition->recordAt(index);
        if (!record)
            return "-";
        FString key;
        record->getKey().toText(key, true);
        return std::string(record->getCategory()) + "/" + record->getName() + "/" + key.text();
    }

    GCommandManager* manager = nullptr;
    UCommandSearchDialog* dialog = nullptr;
};

TEST_F(UCommandSearchDialogTest, FindsCommandsByTitleOrCategory)
{
    // The search ignores case, while case sensitivity is a global mode. The value is kept here to
    // show at the end that it is unchanged.
    const int32 caseMode = FTypes::String::getCaseSensitivity();
    // An empty text finds nothing rather than everything.
    dialog->search("");
    EXPECT_EQ(dialog->getTable()->getRowCount(), 0);

    // Any case, anywhere in the title; the first key, or none.
    dialog->search("open");
    // "open" is found in "Open Song" and inside "Reopen", but not in "Close Song", which gives two
    // rows although Open Song has two keys.
    ASSERT_EQ(dialog->getTable()->getRowCount(), 2);
    FString first;
    UKeyCode('O', 0, kCommand).toText(first, true);
    EXPECT_EQ(row(0), std::string("Searched/Open Song/") + first.text());
    EXPECT_EQ(row(1), "Found/Reopen/");

    // A category's name lists all its commands.
    dialog->search("searched");
    // No title contains this word, so both rows come from the category name alone.
    EXPECT_EQ(dialog->getTable()->getRowCount(), 2);
    EXPECT_EQ(row(1), "Searched/Close Song/");

    // The star stands for any beginning: both song titles match and "Reopen" does not.
    dialog->search("*Song");
    EXPECT_EQ(dialog->getTable()->getRowCount(), 2);
    dialog->search("nothing like it");
    EXPECT_EQ(dialog->getTable()->getRowCount(), 0);
    // The global case mode is put back.
    EXPECT_EQ(FTypes::String::getCaseSensitivity(), caseMode);
}

TEST_F(UCommandSearchDialogTest, TypingSearchesAndTheSelectionIsReadBack)
{
    dialog->getSearchText()->editString("close");
    // Typing does not fill the table at once. The search runs with the pending work, which has to
    // be processed before the rows are counted.
    UController::processPending();
    ASSERT_EQ(dialog->getTable()->getRowCount(), 1);
    FString category;
    FString command;
    // A single hit is not selected by itself, so there is nothing to read back until a row is
    // selected.
    EXPECT_FALSE(dialog->getSelection(category, command));
    dialog->getTable()->selectRow(0);
    ASSERT_TRUE(dialog->getSelection(category, command));
    EXPECT_STREQ(category.text(), "Searched");
    EXPECT_STREQ(command.text(), "Close Song");
}

TEST_F(UCommandSearchDialogTest, OkClosesAndTheDialogIsDrawn)
{
    dialog->search("o");
    bool drawn = false;
    // The callback runs while runModal is waiting. Pressing OK inside it ends the modal loop, and
    // the variable it captures by reference lives until after that.
    onDialogs({[&](UModalDialog* d) {
        drawAll(d);
        drawn = writeWindowSnapshot(d, "command-search-dialog");
        UModalDialog::pressControl(d->findControlWithTag(UCommandSearchDialog::kOkTag));
    }});
    dialog->runModal();
    EXPECT_TRUE(drawn);
    // Closing does not destroy the dialog, so its state can still be read here and TearDown
    // releases it.
    EXPECT_TRUE(dialog->isClosed());
}

}  // namespace command_search_test
