/*
 * Tests the controller behind the column chooser, mostly by running its dialog and editing the
 * controller's values by tag as the buttons would. A controller built with false works on a copy
 * and writes it back on OK; one built with true works on the caller's list at once and has to undo
 * its edits on Cancel or Escape. runDialog installs the dialog handler, lets a test act inside the
 * dialog and then ends it. The fixture's list, width provider and change counter are what the
 * results are checked against.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../dialogs/DialogTestSupport.h"
#include "ColumnTestSupport.h"
#include "containers/CmArray.h"
#include "gui/controls/UControl.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UColumnsController.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UValue.h"
#include "gui/views/UBaseView.h"
#include "skin/FViewNode.h"
#include "skin/UIWizard.h"

using columntest::numbersOf;

namespace {

// Counts the change notices a list sends its dependents.
class ChangeCounter : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    // Only message 1 is counted; other messages leave the count alone.
    void update(CmObject*, int32 message) override { changes += message == 1 ? 1 : 0; }
    int changes = 0;
};

class WidthProvider : public IColumnWidthProvider
{
public:
    // The returned width is not checked here; the tests compare the provider's address to see
    // whether Cancel puts it back.
    int32 getColumnWidth(int32) override { return 77; }
};

// A caller's table: five columns, hideable and movable except column 2,
// which neither moves nor hides; column 3 sorts the table.
class UColumnsControllerTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // These options allow moving, sizing and hiding for the whole list. The flags given to
        // column 2 below work the other way round: they take moving and hiding away from that
        // column.
        list = new UColumnList(UColumnList::kMove | UColumnList::kSize | UColumnList::kHideable);
        // Column i is 40 + i wide, so a width also tells which column it came from: 41 belongs to
        // column 1.
        for (int32 i = 0; i < 5; ++i)
            list->addColumn(40 + i, nullptr, 30, i == 2 ? UColumnList::kMove | UColumnList::kHideable : 0);
        list->setSortingColumn(3);
        list->setWidthProvider(&provider);
        list->addDependent(&counter);
    }
    void TearDown() override
    {
        // The counter is detached before the list is released, so it hears nothing of the list's
        // end. Both helpers are fixture members and outlive this method.
        list->removeDependent(&counter);
        list->release();
        DialogFixture::TearDown();
    }

    // Runs the dialog; the action works in it as the user would, through
    // the controller's values, and ends it with the value of the tag (0:
    // with Escape).
    bool runDialog(UColumnsController& controller, std::function<void(UColumnsController&)> action, int32 endTag)
    {
        // The handler has to be in place before runChooseColumnsDialog, which returns only when
        // the dialog has ended. That also makes capturing controller, action and endTag by
        // reference work.
        onDialogs({[&](UModalDialog* dialog) {
            ASSERT_NE(controller.getListView(), nullptr);
            action(controller);
            if (endTag != 0)
                controller.editValueByTag(endTag, 1);
            else
                dialog->key(UKeyCode(0, UModalDialog::kEscapeKey, 0));
        }});
        const bool answer = runChooseColumnsDialog(&controller);
        EXPECT_EQ(begun, 1);
        return answer;
    }

    // The list view exists only while the table does, so this may be called only from within the
    // running dialog.
    static void select(UColumnsController& controller, int32 row) { controller.getListView()->selectRow(row); }

    UColumnList* list = nullptr;
    WidthProvider provider;
    ChangeCounter counter;
};

TEST_F(UColumnsControllerTest, CopyModeChangesTheCallersListOnlyOnOK)
{
    // The casts give the three values one type, without which the braced list could not be looped
    // over.
    for (int32 endTag : {int32(UColumnsController::kOk), int32(UColumnsController::kCancel), 0}) {
        SCOPED_TRACE(endTag);
        // Cleared on each pass because restoring the list after the OK pass sends notices of its
        // own.
        counter.changes = 0;
        auto* controller = new UColumnsController(list, false);
        const std::vector<int32> before = numbersOf(*list);
        runDialog(*controller, [](UColumnsController& c) {
            select(c, 0);
            c.editValueByTag(UColumnsController::kHide, 1);
            c.editValueByTag(UColumnsController::kWidth, 60);
            c.editValueByTag(UColumnsController::kDown, 1);
            // The selection follows the moved column from row 0 to row 1, so a further edit would
            // still reach the same column.
            EXPECT_EQ(c.getSelectedRow(), 1);
        }, endTag);
        EXPECT_EQ(controller->getListView(), nullptr);
        if (endTag == UColumnsController::kOk) {
            EXPECT_EQ(numbersOf(*list), (std::vector<int32>{1, 0, 2, 3, 4}));
            EXPECT_FALSE(list->findColumn(0)->is(UColumn::kVisible));
            EXPECT_EQ(list->findColumn(0)->width, 60);
            // Hiding, resizing and moving were three edits, but the copy is written back with a
            // single notice.
            EXPECT_EQ(counter.changes, 1);
            // Back to the first order for the next case.
            list->moveColumn(1, 0);
            list->showColumn(0, true);
            list->setColumnWidth(0, 40);
        } else {
            EXPECT_EQ(numbersOf(*list), before);
            EXPECT_TRUE(list->findColumn(0)->is(UColumn::kVisible));
            EXPECT_EQ(counter.changes, 0);
        }
        controller->release();
    }
}

TEST_F(UColumnsControllerTest, EditInPlaceIsUndoneByCancelAndEscape)
{
    // OK comes last, and its pass restores the list by hand, as those edits are meant to stay.
    for (int32 endTag : {int32(UColumnsController::kCancel), 0, int32(UColumnsController::kOk)}) {
        SCOPED_TRACE(endTag);
        auto* controller = new UColumnsController(list, true);
        EXPECT_EQ(controller->getWorkingList(), list);
        runDialog(*controller, [this](UColumnsController& c) {
            select(c, 3);
            counter.changes = 0;
            c.editValueByTag(UColumnsController::kHide, 1);
            // The caller's list follows at once; hiding the sorting column
            // resets the sorting.
            EXPECT_FALSE(list->findColumn(3)->is(UColumn::kVisible));
            EXPECT_EQ(list->getSortingColumn(), 0);
            // Hiding the sorting column also resets the sorting, so more than one notice is
            // allowed.
            EXPECT_GE(counter.changes, 1);
            c.editValueByTag(UColumnsController::kUp, 1);
            // Changes the caller's list behind the controller's back: Cancel must restore the
            // provider as well as the columns and the sorting.
            list->setWidthProvider(nullptr);
        }, endTag);
        if (endTag == UColumnsController::kOk) {
            EXPECT_FALSE(list->findColumn(3)->is(UColumn::kVisible));
            EXPECT_EQ(list->getSortingColumn(), 0);
            list->showColumn(3, true);
            list->setSortingColumn(3);
            list->setWidthProvider(&provider);
        } else {
            EXPECT_EQ(numbersOf(*list), (std::vector<int32>{0, 1, 2, 3, 4}));
            EXPECT_TRUE(list->findColumn(3)->is(UColumn::kVisible));
            EXPECT_EQ(list->getSortingColumn(), 3);
            EXPECT_EQ(list->getWidthProvider(), &provider);
        }
        controller->release();
    }
}

TEST_F(UColumnsControllerTest, MovesStopAtTheEndsAndAtImmovableColumns)
{
    UColumnsController controller(list, false);
    UColumnList* working = controller.getWorkingList();
    runDialog(controller, [&](UColumnsController& c) {
        UValue* up = c.findValue("up");
        UValue* down = c.findValue("down");
        select(c, 0);
        EXPECT_FALSE(up->isEnabled());
        EXPECT_TRUE(down->isEnabled());
        // Edits the value although it is disabled: the controller itself must refuse the move, not
        // just grey out the button.
        c.editValueByTag(UColumnsController::kUp, 1);
        EXPECT_EQ(numbersOf(*working), (std::vector<int32>{0, 1, 2, 3, 4}));

        select(c, 4);
        EXPECT_TRUE(up->isEnabled());
        EXPECT_FALSE(down->isEnabled());
        c.editValueByTag(UColumnsController::kDown, 1);
        EXPECT_EQ(c.getSelectedRow(), 4);

        // Across the immovable column: refused, the selection stays.
        select(c, 3);
        // Column 3 may move, but going up would push column 2 out of its place, so the move is
        // refused.
        c.editValueByTag(UColumnsController::kUp, 1);
        EXPECT_EQ(numbersOf(*working), (std::vector<int32>{0, 1, 2, 3, 4}));
        EXPECT_EQ(c.getSelectedRow(), 3);

        // The immovable column moves neither way and cannot hide.
        select(c, 2);
        EXPECT_FALSE(up->isEnabled());
        EXPECT_FALSE(down->isEnabled());
        c.toggleVisibility(2);
        EXPECT_TRUE(working->getColumn(2)->is(UColumn::kVisible));

        // A width below the column's minimum is ignored.
        select(c, 1);
        // Selecting a row loads that column's width into the value, here 40 + 1. The entry of 10
        // lies below the minimum of 30 and leaves 41 as it was; it is not raised to 30.
        EXPECT_EQ(c.getValueByTag(UColumnsController::kWidth), 41);
        c.editValueByTag(UColumnsController::kWidth, 10);
        EXPECT_EQ(working->getColumn(1)->width, 41);
    }, UColumnsController::kCancel);
}

TEST_F(UColumnsControllerTest, WithoutASelectionTheButtonsDoNothing)
{
    UColumnsController controller(list, true);
    FViewNode other;
    other.setName("other");
    // createView answers only to the element name it knows, and null stands for "not mine".
    EXPECT_EQ(controller.createView(&other, nullptr), nullptr);
    // -1 means that there is no table yet; the empty table further down gives -2 instead.
    EXPECT_EQ(controller.getSelectedRow(), -1);

    FViewNode columns;
    columns.setName("columns");
    columns.setRect(URect(0, 0, 200, 300));
    UView* table = controller.createView(&columns, nullptr);
    ASSERT_NE(table, nullptr);
    // One controller serves one table at a time, so a second request is refused while the first
    // table lives.
    EXPECT_EQ(controller.createView(&columns, nullptr), nullptr);
    EXPECT_EQ(controller.getListView()->getRowCount(), 5);

    // A table of no columns has no selection.
    auto* empty = new UColumnList;
    UColumnsController none(empty, false);
    // The controller was built from the list first, so the test can give up its reference before
    // the controller is used.
    empty->release();
    UView* emptyTable = none.createView(&columns, nullptr);
    EXPECT_EQ(none.getSelectedRow(), -2);
    for (int32 tag : {100, 101, 102, 103, 104})
        none.editValueByTag(tag, 50);
    EXPECT_EQ(none.getWorkingList()->getCount(), 0);
    emptyTable->release();

    // The table goes: the controller forgets it, and a change of the list
    // reaches no dead view.
    table->release();
    EXPECT_EQ(controller.getListView(), nullptr);
    list->showColumn(0, false);
    EXPECT_NE(controller.createView(&columns, nullptr), nullptr);
    // The new table was only compared with null, so the controller's pointer is the way to release
    // it.
    controller.getListView()->release();
}

TEST_F(UColumnsControllerTest, TheDialogIsTheTemplatesWithItsOwnButtons)
{
    UColumnsController controller(list, false);
    std::string title;
    int32 okButtons = 0;
    onDialogs({[&](UModalDialog* dialog) {
        FString text;
        dialog->getTitle(text);
        title = text.text();
        std::vector<UControl*> all;
        CmArray found(10);
        dialog->findSubViewsOfClass("UControl", found, true);
        // Exactly one control may carry the OK tag, which shows that the dialog adds no button of
        // its own beside the template's.
        for (int32 i = 0; i < found.getCount(); ++i)
            if (static_cast<UControl*>(found.at(i))->getTag() == UColumnsController::kOk)
                ++okButtons;
        // Ends the dialog; without it runChooseColumnsDialog would not return to the checks below.
        controller.editValueByTag(UColumnsController::kOk, 1);
    }});
    EXPECT_TRUE(runChooseColumnsDialog(&controller));
    EXPECT_EQ(title, "Choose Columns");
    EXPECT_EQ(okButtons, 1);
}

TEST_F(UColumnsControllerTest, TheDialogIsBuiltFromItsTemplateText)
{
    UColumnsController controller(list, false);
    std::string root;
    std::vector<std::string> labels;
    onDialogs({[&](UModalDialog* dialog) {
        CmArray found(10);
        dialog->findSubViewsOfClass("UBaseView", found, true);
        if (found.getCount() > 0)
            root = static_cast<UBaseView*>(found.at(0))->getStateKey().text();
        CmArray texts(10);
        dialog->findSubViewsOfClass("ULabel", texts, true);
        for (int32 i = 0; i < texts.getCount(); ++i)
            labels.emplace_back(static_cast<UView*>(texts.at(i))->getName().text());
        controller.editValueByTag(UColumnsController::kOk, 1);
    }});
    EXPECT_TRUE(runChooseColumnsDialog(&controller));
    // The view factory built the template element itself.
    EXPECT_EQ(root, "chooseColumnsDlg");
    EXPECT_EQ(labels, (std::vector<std::string>{"Select the columns you want to display.",
                                                "Width of selected column (in pixels):"}));
    // Nothing built in code stands in for a skin's own template of that name.
    UIWizard wizard;
    // A separate wizard gets a tiny 10 by 10 template under the dialog's name. A view of exactly
    // that size proves that the wizard built it from this text.
    ASSERT_NE(wizard.addTemplateText(R"(<skin><templates><template name="chooseColumnsDlg" size="0,0,10,10"/>
                                        </templates></skin>)"),
              nullptr);
    UView* own = wizard.createTemplateView("chooseColumnsDlg", nullptr, nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getFrame(), URect(0, 0, 10, 10));
    own->release();
}

}  // namespace
