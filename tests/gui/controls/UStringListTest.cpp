/*
 * Tests string lists, from entries and selection through separators, row height and column width
 * to editing in place and translated entries, and then list boxes whose rows come from a bound
 * value. Lists and boxes are put into a window made by the fixture, and clicks go straight to the
 * list's client instead of through the window. List box tests call deliver after a change to the
 * value before they read the highlight.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UListBox.h"
#include "gui/controls/UStringList.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixClient.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UKeyCode.h"

using namespace controltest;

namespace {

class StringListTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 500, 400));
    }
    UStringList* makeList(int32 style = 0, uint32 flags = 0, const URect& frame = URect(0, 0, 200, 140))
    {
        auto* list = new UStringList(frame, style, 0, flags, nullptr);
        window->addSubView(list);
        return list;
    }
    static void clickRow(UStringList* list, int32 row)
    {
        // The point is in the client's own coordinates, 3 pixels into the row: with rows 17 high,
        // row 1 is clicked at 20.
        list->getClient()->onMouseDown(UPoint(5, row * list->getRowHeight() + 3));
    }
    DocWindow* window = nullptr;
};

TEST_F(StringListTest, RowsAndTheSelectionsRangeFollowTheEntries)
{
    UStringList* list = makeList();
    EXPECT_EQ(-1, list->getSelection());
    EXPECT_EQ(0, list->getRowCount());
    for (const char* text : {"one", "two", "three"})
        list->addString(text);
    EXPECT_EQ(3, list->getRowCount());
    // The selection's range ends at the last row, so three entries give 2.
    EXPECT_EQ(2, list->getSelectionValue().getMax());
    EXPECT_STREQ("two", list->getString(1).text());
    // An index past the end reads as an empty text, not as null.
    EXPECT_STREQ("", list->getString(7).text());
    list->insertString(0, "zero");
    EXPECT_STREQ("zero", list->getString(0).text());
    EXPECT_TRUE(list->removeAll());
    EXPECT_EQ(0, list->getRowCount());
}

TEST_F(StringListTest, RemovingTheSelectedRowClearsTheSelectionAndTellsTheOwner)
{
    UStringList* list = makeList();
    Owner owner;
    list->setController(&owner, 3);
    for (const char* text : {"a", "b", "c", "d"})
        list->addString(text);
    list->selectRow(2);
    // Selecting the row may itself tell the owner, so the log is emptied to leave only what the
    // removals cause.
    owner.log.clear();
    // The selection is a row number and does not follow its text: 2 stood for "c", and with "a"
    // gone it stands for "d". Removing row 2 next therefore removes the selected entry.
    list->removeString(0);
    EXPECT_EQ(2, list->getSelection()) << "the number stays though the rows moved up";
    EXPECT_TRUE(owner.log.empty());
    list->removeString(2);
    EXPECT_EQ(-1, list->getSelection());
    EXPECT_EQ(std::vector<std::string>{"update"}, owner.log);
}

TEST_F(StringListTest, SetSelectionAlsoMovesTheHighlight)
{
    UStringList* list = makeList();
    for (const char* text : {"a", "b", "c"})
        list->addString(text);
    list->selectRow(0);
    // The highlight has to move along with the number, so row 0 loses it, and -1 below leaves no
    // row highlighted.
    list->setSelection(2);
    EXPECT_EQ(2, list->getSelection());
    EXPECT_FALSE(list->isRowSelected(0));
    EXPECT_TRUE(list->isRowSelected(2));
    list->setSelection(-1);
    EXPECT_EQ(-1, list->getFirstSelectedRow());
}

TEST_F(StringListTest, SeparatorsAreALineThroughTheMiddle)
{
    UStringList* list = makeList();
    // This text is drawn as a separator and not as letters. The line lies at half the row's
    // height, and the pixel 3 above it serves as the background to compare with.
    list->addString("~-~");
    list->addString("text");
    render(window);
    writeWindowSnapshot(window, "string-list-separator");
    const int32 h = list->getRowHeight();
    const uint32 back = rgbAt(window, 150, h / 2 - 3);
    EXPECT_NE(back, rgbAt(window, 150, h / 2)) << "the line";
}

TEST_F(StringListTest, TheFrameIsAWholeNumberOfRows)
{
    // Set before the list is built, as the frame is fitted then: 100 holds five whole rows of 17,
    // so the height becomes 85 and the other 15 pixels are dropped.
    scheme->setMetric(UScheme::kListRowHeight, 17);
    UStringList* list = makeList(0, 0, URect(0, 0, 200, 100));
    EXPECT_EQ(85, list->getFrame().getHeight());
    EXPECT_EQ(17, list->getRowHeight());
    // The metric belongs to the scheme and not to the list, so it is set to 14 again at the end.
    scheme->setMetric(UScheme::kListRowHeight, 14);
}

TEST_F(StringListTest, ListsWithAHorizontalBarWidenTheirColumn)
{
    // Style 0x1 gives the horizontal bar. Such a column grows to the text's width plus 6, while
    // without the bar it stays at 100 however long the text is.
    UStringList* wide = makeList(0x1);
    wide->addString("a rather long entry of text");
    const int32 expected = UFont::getStringWidth(wide->getFont(), "a rather long entry of text") + 6;
    EXPECT_EQ(expected, wide->getColumnList()->getColumn(0)->width);
    UStringList* narrow = makeList(0);
    narrow->addString("a rather long entry of text");
    EXPECT_EQ(100, narrow->getColumnList()->getColumn(0)->width);
}

TEST_F(StringListTest, EditingInPlaceFollowsTheListFlags)
{
    struct Case
    {
        const char* what;
        uint32 flags;
        int32 clicks;
        bool opened;
    };
    // The double-click flag outweighs the action flag: with both set, a single click does not open
    // the edit.
    const Case cases[] = {
        {"double-click flag, single click", UStringList::kEditOnDoubleClick, 1, false},
        {"double-click flag, double click", UStringList::kEditOnDoubleClick, 2, true},
        {"both flags, single click", UStringList::kEditOnDoubleClick | UStringList::kEditOnAction, 1, false},
        {"action flag, single click", UStringList::kEditOnAction, 1, true},
        {"no flags, double click", 0, 2, false},
    };
    for (const Case& c : cases) {
        UStringList* list = makeList(int32(UMatrixView::kSelect), c.flags);
        list->addString("first");
        list->addString("second");
        // The mouse call carries only a point, so the number of clicks is given through the
        // controller. It goes back to 1 after each click, so that no case inherits it.
        controller->setClickCount(c.clicks);
        controller->resetDoubleClick();
        clickRow(list, 1);
        controller->setClickCount(1);
        EXPECT_EQ(c.opened, list->getEditControl() != nullptr) << c.what;
        window->removeSubView(list);
        // Taking the list out of the window leaves a reference with the test, which gives it up
        // here.
        list->release();
    }
}

TEST_F(StringListTest, AnEditReplacesTheSelectedEntry)
{
    UStringList* list = makeList(int32(UMatrixView::kSelect), UStringList::kEditOnAction);
    list->addString("first");
    list->addString("second");
    Owner owner;
    list->setController(&owner, 0);
    clickRow(list, 1);
    // Stops the test if the click opened no edit, since the update below stands for the end of
    // one.
    ASSERT_NE(nullptr, list->getEditControl());
    UStringValue edited;
    edited.setText("changed");
    // Hands the new text straight to the matrix definition in place of typing. The entry replaced
    // is the selected one, row 1, and it stays selected.
    list->getMatrixDef()->update(&edited, 1);
    EXPECT_STREQ("changed", list->getString(1).text());
    EXPECT_EQ(1, list->getSelection());
}

TEST_F(StringListTest, TranslatedListsKeepTheirKeys)
{
    auto* list = new UStringListWithTranslation(URect(0, 0, 200, 140), 0, nullptr);
    window->addSubView(list);
    list->addEntry("Zeta", false, "z-key");
    // Entries are kept sorted by their text, so "Alpha" comes first though added last, and its key
    // must move with it. The second argument of getEntryText chooses the text with true and the
    // key with false.
    list->addEntry("Alpha", false, "a-key");
    EXPECT_STREQ("Alpha", list->getEntryText(0, true)->text());
    EXPECT_STREQ("a-key", list->getEntryText(0, false)->text());
    EXPECT_STREQ("z-key", list->getEntryText(1, false)->text());
    // Past the end this answers null, unlike getString on a plain list, which gives an empty text.
    EXPECT_EQ(nullptr, list->getEntryText(2, true));
    EXPECT_TRUE(list->removeAll());
    EXPECT_EQ(0, list->getStringCount());
}

class ListBoxTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 500, 400));
    }
    UListBox* makeBox(UValue* value)
    {
        auto* box = new UListBox(URect(0, 0, 200, 150), int32(UMatrixView::kSelect), nullptr, value);
        window->addSubView(box);
        return box;
    }
    DocWindow* window = nullptr;
};

TEST_F(ListBoxTest, RowsStandForTheValuesOfTheRange)
{
    // Rows count from the minimum: 3 to 7 makes 7 - 3 + 1 = 5 rows, row 2 stands for 5, and the
    // value 7 is row 4.
    auto* value = new UIntValue(3, 7);
    UListBox* box = makeBox(value);
    EXPECT_EQ(5, box->getTable()->getRowCount());
    box->getTable()->deselectAll();
    box->getTable()->selectRow(2);
    EXPECT_EQ(5, value->getValue());
    deliver();
    value->setValue(7);
    // The highlight follows the value by way of a message, so it is read only after delivery.
    deliver();
    EXPECT_EQ(4, box->getTable()->getFirstSelectedRow());
    EXPECT_STREQ("7", box->getTable()->getMatrixDef()->getCellText(4));
    value->release();
}

TEST_F(ListBoxTest, AStringListValueGivesItsStrings)
{
    // Here the rows take their texts from the value's strings and not from the numbers of its
    // range.
    auto* value = new UStringListValue;
    value->addString("A");
    value->addString("B");
    UListBox* box = makeBox(value);
    EXPECT_EQ(2, box->getTable()->getRowCount());
    EXPECT_STREQ("A", box->getTable()->getMatrixDef()->getCellText(0));
    EXPECT_STREQ("B", box->getTable()->getMatrixDef()->getCellText(1));
    value->release();
}

TEST_F(ListBoxTest, AHugeRangeIsCappedAtTheRowLimit)
{
    // This range has INT_MAX + 1 values, one more than an int can hold, so the row count must be
    // limited without overflowing. The table and countRows have to agree on the limit.
    auto* value = new UIntValue(0, INT_MAX);
    UListBox* box = makeBox(value);
    EXPECT_EQ(UListBox::kMaxRows, box->getTable()->getRowCount());
    EXPECT_EQ(UListBox::kMaxRows, box->countRows());
    value->release();
}

}  // namespace
