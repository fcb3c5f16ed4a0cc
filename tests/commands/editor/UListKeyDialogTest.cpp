/*
 * Tests the dialog that lists key commands in a table, together with the table's definition. The
 * fixture keeps three records in a list that each dialog reads through a pointer, so a dialog is
 * released before the list goes. Column widths are written to a defaults group that later lists
 * and the search dialog read, and a pressed key selects the row that carries it.
 */
#include <gtest/gtest.h>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "commands/GKeyCommand.h"
#include "commands/editor/PKeyWindowDef.h"
#include "commands/editor/UCommandSearchDialog.h"
#include "commands/editor/UListKeyDialog.h"
#include "commands/editor/UMatrixKeyView.h"
#include "containers/CmLinkedList.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixClient.h"

namespace list_key_dialog_test {

constexpr uint8 kCommand = UKeyCode::kCommand;

class UListKeyDialogTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // Stored columns outlive a dialog, so the group is dropped before and after each test.
        // Otherwise the default width of 150 expected below could be a changed one.
        FDefaultPool::instance()->removeGroup(UListKeyDialog::kGroup, 0);
        // The list owns the records and deletes them with itself. The dialogs merely refer to
        // them.
        records.setOwnership(CmContainer::kOwned);
        records.append(new GKeyCommand("File", "Open", UKeyCode('o', 0, kCommand)));
        records.append(new GKeyCommand("File", "Save", UKeyCode('s', 0, kCommand)));
        records.append(new GKeyCommand("Edit", "Find", UKeyCode(0, 41, 0)));
    }
    void TearDown() override
    {
        FDefaultPool::instance()->removeGroup(UListKeyDialog::kGroup, 0);
        DialogFixture::TearDown();
    }

    // The caller owns the dialog and has to release it.
    UListKeyDialog* makeDialog()
    {
        return new UListKeyDialog(URect(0, 0, 490, 430), 1, "List of key commands", &records);
    }

    // A missing list or column gives -1, so an expectation fails with a readable value instead of
    // a null access.
    static int32 widthOf(UColumnList* columns, int32 number)
    {
        UColumn* column = columns ? columns->findColumn(number) : nullptr;
        return column ? column->width : -1;
    }

    CmLinkedList records;
};

// Widening column 2 from 150 to 220 must show up in the next list dialog and also in the search
// dialog, as both read the same group.
TEST_F(UListKeyDialogTest, StoredColumnsServeTheNextListAndTheSearch)
{
    UListKeyDialog* first = makeDialog();
    ASSERT_NE(first->getTable(), nullptr);
    UColumnList* columns = first->getTable()->getColumnList();
    ASSERT_EQ(columns->getCount(), 3);
    EXPECT_STREQ(columns->getColumn(0)->name.text(), "Keys");
    EXPECT_EQ(widthOf(columns, 2), 150);
    EXPECT_EQ(first->getTable()->getRowCount(), 3);
    columns->setColumnWidth(2, 220);  // the user widens "Commands"
    // The new width has to be stored by the time the first dialog is gone, since the second one is
    // built right after this.
    first->release();

    UListKeyDialog* second = makeDialog();
    EXPECT_EQ(widthOf(second->getTable()->getColumnList(), 2), 220);
    second->release();
    auto* search = new UCommandSearchDialog;
    EXPECT_EQ(widthOf(search->getTable()->getColumnList(), 2), 220);
    search->release();
}

TEST_F(UListKeyDialogTest, AGroupWithoutColumnsGivesNoTable)
{
    // The group now exists but has no column entries. Default columns are not filled in for such a
    // group, so the dialog comes up without a table and callers have to expect null.
    FDefaultPool::instance()->getGroup(UListKeyDialog::kGroup, 0, true)->setInt("Other", 1);
    UListKeyDialog* dialog = makeDialog();
    EXPECT_EQ(dialog->getTable(), nullptr);
    dialog->release();
}

TEST_F(UListKeyDialogTest, APressedKeySelectsItsRow)
{
    UListKeyDialog* dialog = makeDialog();
    UMatrixKeyView* table = dialog->getTable();
    // The record was made with a small "s" and is found with a capital one, so letters match
    // regardless of case.
    EXPECT_TRUE(table->selectKey(UKeyCode('S', 0, kCommand)));
    EXPECT_EQ(table->getFirstSelectedRow(), 1);
    EXPECT_EQ(table->countSelectedRows(), 1);
    // Through the cell area, as the focused table gets it.
    EXPECT_TRUE(table->getClient()->onKeyDown(UKeyCode(0, 41, 0)));
    // The new selection replaces the old one: row 1 is left, row 2 is selected, and the count
    // stays at 1.
    EXPECT_EQ(table->getFirstSelectedRow(), 2);
    EXPECT_EQ(table->countSelectedRows(), 1);
    // A key that no record has returns false and leaves row 2 selected.
    EXPECT_FALSE(table->selectKey(UKeyCode('q', 0, kCommand)));
    EXPECT_EQ(table->getFirstSelectedRow(), 2);
    dialog->release();
}

TEST_F(UListKeyDialogTest, RowsShowKeyCategoryAndCommand)
{
    PKeyWindowDef definition(&records);
    EXPECT_STREQ(definition.getCellText(1), "Save");
    // Three records have the indexes 0 to 2, so 3 is the first one past the end and gives null.
    EXPECT_EQ(definition.recordAt(3), nullptr);
    // A drawing pass walks the records in step with the rows.
    definition.beginRows();
    EXPECT_EQ(definition.recordAt(0), records.at(0));
    definition.nextRow();
    EXPECT_EQ(definition.recordAt(1), records.at(1));
    // No nextRow came before this call, yet the right record is returned: the index decides, even
    // when it runs ahead of the pass.
    EXPECT_EQ(definition.recordAt(2), records.at(2));
    definition.endRows();
}

TEST_F(UListKeyDialogTest, OkClosesAndTheDialogIsDrawn)
{
    UListKeyDialog* dialog = makeDialog();
    bool drawn = false;
    // Runs inside runModal. Pressing the default button closes the dialog, which lets the modal
    // loop return.
    onDialogs({[&](UModalDialog* d) {
        drawAll(d);
        drawn = writeWindowSnapshot(d, "list-key-dialog");
        UModalDialog::pressControl(d->getDefaultButton());
    }});
    dialog->runModal();
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(dialog->isClosed());
    // Released last, because the closed state is read from the dialog after its loop has ended.
    dialog->release();
}

}  // namespace list_key_dialog_test
