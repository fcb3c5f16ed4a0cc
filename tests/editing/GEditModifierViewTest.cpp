// The edit-modifier page on the headless window system: the categories and
// their actions in name order, the held keys, "Assign" with its overwrite
// question answered by script, and a PNG snapshot of the page.
#include <gtest/gtest.h>

#include <string>

#include "editing/GEditModifierView.h"
#include "editing/GEditModifiers.h"
#include "editing/PToolActionDef.h"
#include "frame/UController.h"
#include "gui/controls/UStringList.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/layout/UMatrixView.h"

namespace {

class GEditModifierViewTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // The key state belongs to the whole program. It is saved here and restored in TearDown.
        savedKeys = UController::getKeyModifiers();
        auto* drag = new GEditModifiers("Drag & Drop");
        // Added out of name order on purpose of the row checks: the table shows Constraint
        // Direction as row 0, Copy as row 1 and Shared Copy as row 2.
        drag->setModifiers("Copy", 2);
        drag->setModifiers("Shared Copy", 3);
        drag->setModifiers("Constraint Direction", 4);
        pool.addCategory(drag);
        auto* size = new GEditModifiers("Size Objects");
        size->setModifiers("Common Position", 4);
        size->setModifiers("Disable Snapping", 0);
        pool.addCategory(size);
        // 500 by 320 inside, which the page fills exactly.
        window = makeWindow(URect(100, 100, 600, 420));
        // The page works directly on the fixture's pool, so a test sees an assignment in the
        // categories at once, with no apply.
        page = new GEditModifierView(URect(0, 0, 500, 320), &pool);
        window->addSubView(page);
    }
    void TearDown() override
    {
        UController::setKeyModifiers(savedKeys);
        DialogFixture::TearDown();
    }

    // The keys held, as the page sees them at its next idle call.
    void hold(int32 modifiers)
    {
        // Setting the keys alone changes nothing on the page; it takes them over in its idle call.
        UController::setKeyModifiers(modifiers);
        page->onIdle(0);
    }
    void selectOnly(int32 row)
    {
        // The page selects the first row itself when it shows a category, so that row has to be
        // cleared first.
        page->getActionTable()->deselectAll();
        page->getActionTable()->selectRow(row);
    }
    void pressAssign()
    {
        // The button is found by its tag and pressed as a control, so the way from the button to
        // the assignment is tested as well.
        ASSERT_TRUE(UModalDialog::pressControl(UModalDialog::findControl(page, GEditModifierView::kAssignTag)));
    }
    GEditModifiers* drag() { return pool.findCategory("Drag & Drop"); }
    GEditModifiers* size() { return pool.findCategory("Size Objects"); }

    GEditModifierPool pool;
    DocWindow* window = nullptr;
    GEditModifierView* page = nullptr;
    int32 savedKeys = 0;
};

}  // namespace

TEST_F(GEditModifierViewTest, ShowsTheFirstCategoryInNameOrder)
{
    UStringList* list = page->getCategoryList();
    ASSERT_EQ(list->getStringCount(), 2);
    EXPECT_STREQ(list->getString(0).text(), "Drag & Drop");
    EXPECT_EQ(list->getSelection(), 0);
    EXPECT_EQ(page->getShownCategory(), drag());
    EXPECT_EQ(page->getActionTable()->getRowCount(), 3);
    EXPECT_EQ(page->getActionTable()->getSelection().findFirstSet(), 0);
    EXPECT_STREQ(drag()->getActionName(0), "Constraint Direction");

    // Changing the list's selection switches the page to the other category, with its two actions
    // and the first row selected afresh.
    list->setSelection(1);
    EXPECT_EQ(page->getShownCategory(), size());
    EXPECT_EQ(page->getActionTable()->getRowCount(), 2);
    EXPECT_EQ(page->getActionTable()->getSelection().findFirstSet(), 0);
}

TEST_F(GEditModifierViewTest, ShowsTheHeldKeys)
{
    EXPECT_EQ(page->getHeldModifiers(), 0);
    hold(5);
    EXPECT_EQ(page->getHeldModifiers(), 5);
    FString text;
    page->getHeldDisplay()->getText(text);
    EXPECT_STREQ(text.text(), PToolActionDef::getModifierDisplayText(5).text());
    // findString gives -1 when the text is missing.
    EXPECT_NE(text.findString("Shift", -1, 0), -1) << "a lone Shift would be lost on a key without case";
    hold(0);
    page->getHeldDisplay()->getText(text);
    // With no keys held the display is empty, unlike getModifierDisplayText, which returns
    // "(none)" for 0.
    EXPECT_STREQ(text.text(), "");
}

TEST_F(GEditModifierViewTest, AssigningAUsedCombinationAsksOnce)
{
    // Copy (row 1) takes Command, which Constraint Direction (row 0) has.
    selectOnly(1);
    hold(4);
    // The alert counter runs on across tests, so the checks compare with its value at the start.
    const int32 alerts = UAlert::countAlerts();
    // The answer has to be set before the press, which asks the question. Here 2 is Cancel and 1
    // is Overwrite.
    UAlert::scriptAnswer(2);
    pressAssign();
    EXPECT_EQ(UAlert::countAlerts(), alerts + 1);
    EXPECT_NE(std::string(UAlert::getLastMessage()).find("Constraint Direction"), std::string::npos);
    EXPECT_EQ(drag()->getModifiers("Copy"), 2) << "Cancel changes nothing";
    EXPECT_EQ(drag()->getModifiers("Constraint Direction"), 4);

    UAlert::scriptAnswer(1);
    // Row and held keys are still as before the cancelled attempt, so pressing again raises the
    // same question.
    pressAssign();
    EXPECT_EQ(UAlert::countAlerts(), alerts + 2);
    EXPECT_EQ(drag()->getModifiers("Copy"), 4);
    EXPECT_EQ(drag()->getModifiers("Constraint Direction"), 0) << "Overwrite takes it away";
    // Clashes are looked for within one category: this action also has 4, but it belongs to the
    // other one.
    EXPECT_EQ(size()->getModifiers("Common Position"), 4) << "another category keeps its own";
}

TEST_F(GEditModifierViewTest, AssignsWithoutAQuestionWhenNothingClashes)
{
    const int32 alerts = UAlert::countAlerts();
    // The same combination in another category is no clash.
    page->getCategoryList()->setSelection(1);
    // Row 1 of this category is Disable Snapping. The selection is set after the switch of
    // category, which selects row 0.
    selectOnly(1);
    // Drag & Drop uses 2 for Copy, and still no question may come.
    hold(2);
    pressAssign();
    EXPECT_EQ(size()->getModifiers("Disable Snapping"), 2);
    // Assigning with no key held clears the action.
    selectOnly(0);
    hold(0);
    pressAssign();
    EXPECT_EQ(size()->getModifiers("Common Position"), 0);
    // Re-assigning an action its own combination asks nothing either.
    selectOnly(1);
    // Disable Snapping has had 2 since the first assignment, so the only action using the
    // combination is the one being assigned.
    hold(2);
    pressAssign();
    EXPECT_EQ(UAlert::countAlerts(), alerts);
}

TEST_F(GEditModifierViewTest, AssigningWithoutASelectedRowChangesNothing)
{
    // Needed because the page opens with row 0 selected.
    page->getActionTable()->deselectAll();
    // No action of the category has 8 to begin with, so an 8 found in any row would come from this
    // press.
    hold(8);
    pressAssign();
    for (int32 row = 0; row < drag()->countActions(); ++row)
        EXPECT_NE(drag()->getModifiersAt(row), 8) << row;
}

TEST_F(GEditModifierViewTest, ATableWithoutCategoryDrawsNothing)
{
    // A definition without a category must be usable, which is the state of a table that has
    // nothing to show.
    PToolActionDef def;
    EXPECT_EQ(def.getCategory(), nullptr);
    EXPECT_STREQ(PToolActionDef::getModifierDisplayText(0).text(), "(none)");
    // A pool without categories gives an empty table.
    GEditModifierPool empty;
    auto* blank = new GEditModifierView(URect(0, 0, 400, 300), &empty);
    EXPECT_EQ(blank->getShownCategory(), nullptr);
    EXPECT_EQ(blank->getActionTable()->getRowCount(), 0);
    // The page was never put into a window, so the test releases it itself, while the pool it
    // refers to still exists.
    blank->release();
}

TEST_F(GEditModifierViewTest, Snapshot)
{
    // Gives the picture a row without keys, while the keys held next fill the display of held
    // modifiers.
    drag()->setModifiers("Copy", 0);
    hold(3);
    UController::processPending();
    drawAll(window);
    EXPECT_TRUE(writeWindowSnapshot(window, "edit-modifier-page"));
    // The category list's first row is highlighted; the page is not blank.
    const uint32 background = rgbAt(window, 495, 315);
    bool drawn = false;
    // Tries every fourth pixel and stops at the first one that differs from the background; a
    // single difference is enough.
    for (int32 v = 20; v < 200 && !drawn; v += 4)
        for (int32 h = 10; h < 480 && !drawn; h += 4)
            drawn = rgbAt(window, h, v) != background;
    EXPECT_TRUE(drawn);
}

TEST_F(GEditModifierViewTest, TheQuestionShowsTheActionNameAsItStands)
{
    page->getCategoryList()->setSelection(1);
    // Setting a combination for an unknown name adds the action. This name holds format marks,
    // which must come through the question unchanged and not be filled in.
    size()->setModifiers("Odd %s %d name", 8);
    // The table was built with two rows, so the category is shown again to take in the third.
    page->showCategory(1);
    const int32 rows = page->getActionTable()->getRowCount();
    ASSERT_EQ(rows, 3);
    selectOnly(0);  // "Common Position"
    // Only the odd action has 8, so the question must name it. Cancel is enough, as just the
    // message matters here.
    hold(8);
    UAlert::scriptAnswer(2);
    pressAssign();
    EXPECT_NE(std::string(UAlert::getLastMessage()).find("used by Odd %s %d name."), std::string::npos)
        << UAlert::getLastMessage();
}
