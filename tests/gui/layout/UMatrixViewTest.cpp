/*
 * Drives a UMatrixView table through keys, clicks, drags, drops, menus and drawing, and checks
 * selection, focus and pixels. Input goes straight to the table's cell area, which updates the
 * table and reports to its definition; the recording definition keeps those reports as text.
 * Changes to values take effect when deliver() runs, so the scrolling tests call it before they
 * read frames. A test that calls makeTable() holds an extra reference to the definition and gives
 * it back with TearDownDefinition().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "containers/CmBitSet.h"
#include "frame/UMenu.h"
#include "gui/controls/UContextMenu.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixClient.h"
#include "gui/layout/UMatrixDef.h"
#include "gui/layout/UMatrixView.h"
#include "gui/layout/UScrollClient.h"
#include "gui/layout/USelectAllNoneView.h"
#include "gui/layout/UColumnView.h"
#include "gui/views/UKeyCode.h"
#include "platform/window/EventManager.h"

using namespace controltest;
namespace tp = tw::platform;

namespace {

// A definition over named rows that records what the table asks of it.
class RecordingDef : public UMatrixDef
{
public:
    explicit RecordingDef(std::vector<std::string> names) : names(std::move(names)) {}
    CmObject* clone() const override { return nullptr; }
    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override
    {
        ++cellsDrawn;
        // The fill column starts at -1, which matches no cell, so nothing is painted until a test
        // picks a column.
        if (fillColumn == column) {
            port.setBrush(UBrush(UColor(0x3060A0u)));
            port.fillRect(cell);
        }
        (void)row;
        return true;
    }
    bool onCellAction(const URect&, int32 column, int32 row, bool byKeyboard) override
    {
        // Actions are written as column, then row. Focus reports below are written as row, then
        // column, so "1,0" means different cells in the two lists.
        actions.push_back(std::to_string(column) + "," + std::to_string(row) + (byKeyboard ? " key" : " mouse"));
        return actionAnswer;
    }
    // With the default of -1 no column is refused.
    bool isCellFocusable(int32 column, int32) override { return column != refusedColumn; }
    bool onCellFocus(int32 row, int32 column, bool byMouse) override
    {
        // The arguments arrive as row, then column, the reverse of the order in onCellAction().
        focus.push_back(std::to_string(row) + "," + std::to_string(column) + (byMouse ? " mouse" : ""));
        return true;
    }
    bool canDrop(UDragPack*, int32, int32) override { return dropAnswer; }
    const char* getCellText(int32 row) override
    {
        // Rows outside the names give null instead of reading past the vector, so the table can
        // ask about any row.
        return row >= 0 && row < int32(names.size()) ? names[size_t(row)].c_str() : nullptr;
    }
    int32 notify(FMessage* message) override
    {
        menus.push_back(message->getID());
        lastRow = int32(message->getIntAttr("Row"));
        lastColumn = int32(message->getIntAttr("Column"));
        // These two objects belong to the message. A test can look at them only as long as that
        // message exists.
        lastCellPoint = message->getObjectAttr("CellPoint");
        lastCellRect = message->getObjectAttr("CellRect");
        // An unusual result, so that a test can tell that the table passed on the definition's own
        // answer.
        return 2;
    }
    std::vector<std::string> names;
    std::vector<std::string> actions;
    std::vector<std::string> focus;
    std::vector<std::string> menus;
    int32 cellsDrawn = 0;
    int32 fillColumn = -1;
    int32 refusedColumn = -1;
    bool actionAnswer = false;
    bool dropAnswer = false;
    int32 lastRow = -1;
    int32 lastColumn = -1;
    CmObject* lastCellPoint = nullptr;
    CmObject* lastCellRect = nullptr;
};

std::vector<std::string> rowNames(int32 count)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < count; ++i)
        names.push_back("Row " + std::to_string(i));
    return names;
}

// Asks row by row, so the result is in ascending order whatever the order of selection was.
std::vector<int32> selectedRows(const UMatrixView& view)
{
    std::vector<int32> rows;
    for (int32 row = 0; row < view.getRowCount(); ++row)
        if (view.isRowSelected(row))
            rows.push_back(row);
    return rows;
}

class MatrixViewTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 500, 400));
    }
    void TearDown() override
    {
        // The modifiers are shared by the whole process. Clearing them here keeps a test that
        // ended early from leaving a key held down for the next one.
        UController::setKeyModifiers(0);
        ControlFixture::TearDown();
    }
    // A table of three columns 60 wide with 20-pixel rows at (0, 0).
    UMatrixView* makeTable(uint64 style, int32 rows, int32 height = 200, int32 headerHeight = 0)
    {
        auto* columns = new UColumnList(UColumnList::kMove | UColumnList::kSize);
        for (int32 i = 0; i < 3; ++i)
            columns->addColumn(60, "Column", -1, 0);
        definition = new RecordingDef(rowNames(rows));
        definition->addRef();  // the test keeps one
        auto* table = new UMatrixView(URect(0, 0, 300, height), style, definition, columns, headerHeight, 0);
        window->addSubView(table);
        table->setRowHeight(20);
        table->setRowCount(rows);
        return table;
    }
    // Gives up the reference taken in makeTable(). Clearing the pointer makes a second call
    // harmless.
    void TearDownDefinition()
    {
        if (definition)
            definition->release();
        definition = nullptr;
    }
    static bool key(UMatrixView* table, uint8 virtualKey, uint8 modifiers = 0, char character = 0)
    {
        // The key goes directly to the cell area, so the outcome does not depend on which view has
        // the keyboard focus.
        return table->getClient()->onKeyDown(UKeyCode(character, virtualKey, modifiers));
    }
    // Hits a point 5 pixels inside the cell: column 1, row 7 is 65,145. This holds only while the
    // table is not scrolled and has no header, since the point is in the cell area's coordinates.
    static void click(UMatrixView* table, int32 column, int32 row, int32 modifiers = 0)
    {
        // The handler reads the modifiers from the controller class, so they are set just around
        // the call and cleared again.
        UController::setKeyModifiers(modifiers);
        table->getClient()->onMouseDown(UPoint(column * 60 + 5, row * 20 + 5));
        UController::setKeyModifiers(0);
    }
    DocWindow* window = nullptr;
    RecordingDef* definition = nullptr;
};

// The first rows to arrive select row 0 without any call. When the count drops to 3, the selected
// rows 3 and 4 are both gone and the new last row, 2, takes over. With no rows left the rule has
// to give way to an empty selection.
TEST_F(MatrixViewTest, SelectAlwaysKeepsARowSelectedAsTheCountChanges)
{
    UMatrixView* table = makeTable(UMatrixView::kSelect | UMatrixView::kSelectAlways, 0);
    table->setRowCount(5);
    EXPECT_EQ(std::vector<int32>{0}, selectedRows(*table));
    table->deselectAll();
    table->selectRow(3);
    table->selectRow(4);
    table->setRowCount(3);
    EXPECT_EQ(std::vector<int32>{2}, selectedRows(*table));
    table->setRowCount(0);
    EXPECT_TRUE(selectedRows(*table).empty());
    TearDownDefinition();
}

// The style has 64 bits, but a skin word has 32. A negative word is extended with its sign, which
// sets the upper half and with it the flag for the last column. A positive word passes through
// unchanged.
TEST(MatrixViewStyle, ASkinWordFillsTheUpperWordFromItsSign)
{
    EXPECT_EQ(UMatrixView::kExtendLastColumn, UMatrixView::styleFromSkin(int32(0x80000000u)) & UMatrixView::kExtendLastColumn);
    EXPECT_EQ(0u, UMatrixView::styleFromSkin(0x6001A) & UMatrixView::kExtendLastColumn);
    EXPECT_EQ(uint64(0x6001A), UMatrixView::styleFromSkin(0x6001A));
}

// Selecting row 2 has to drop row 1 by itself. A row that does not exist must not clear the
// present selection either.
TEST_F(MatrixViewTest, ExclusiveSelectionKeepsOneRow)
{
    UMatrixView* table = makeTable(UMatrixView::kSelect | UMatrixView::kExclusive, 5);
    table->selectRow(1);
    table->selectRow(2);
    EXPECT_EQ(std::vector<int32>{2}, selectedRows(*table));
    table->selectRow(9);  // beyond the rows: ignored
    EXPECT_EQ(std::vector<int32>{2}, selectedRows(*table));
    TearDownDefinition();
}

TEST_F(MatrixViewTest, TheCellAreaFillsTheVisiblePart)
{
    UMatrixView* table = makeTable(0, 3, 200);
    table->setRowHeight(16);
    // Three rows need only 48 pixels, so the area is stretched to the height of the view less one
    // row: 200 - 16 = 184. With 40 rows the content decides, 40 * 16 = 640.
    EXPECT_EQ(184, table->getClient()->getFrame().getHeight());
    table->setRowCount(40);
    EXPECT_EQ(640, table->getClient()->getFrame().getHeight());
    TearDownDefinition();
}

TEST_F(MatrixViewTest, ANameBecomesTheTitleOfASingleColumnOnly)
{
    UMatrixView* table = makeTable(UMatrixView::kTitle, 2, 200, 16);
    table->setName("Ports");
    EXPECT_STREQ("Column", table->getColumnList()->getColumn(0)->title.text());
    // Without a column list the table makes a single column of its own, which takes the table's
    // name as its title and stretches to the view's width.
    auto* single = new UMatrixView(URect(0, 0, 100, 100), UMatrixView::kTitle, nullptr, nullptr, 16, 0);
    window->addSubView(single);
    single->setName("Ports");
    EXPECT_STREQ("Ports", single->getColumnList()->getColumn(0)->title.text());
    EXPECT_TRUE(single->extendsLastColumn());
    TearDownDefinition();
}

TEST_F(MatrixViewTest, TheDragImageHoldsAtMostTwentyRows)
{
    UMatrixView* table = makeTable(UMatrixView::kSelect, 40);
    // With nothing selected there is nothing to drag, so there is no image.
    EXPECT_EQ(nullptr, table->createDragImage());
    for (int32 row = 0; row < 30; ++row)
        table->selectRow(row);
    // Makes the definition paint something, so the cells drawn into the image have content.
    definition->fillColumn = 0;
    UDIBitmap* image = table->createDragImage();
    ASSERT_NE(nullptr, image);
    // Thirty rows are selected, but the image stops at 20 rows of 20 pixels. It is as wide as the
    // view, 300, not as the three columns, 180.
    EXPECT_EQ(20 * 20, image->getHeight());
    EXPECT_EQ(300, image->getWidth());
    image->release();
    TearDownDefinition();
}

TEST_F(MatrixViewTest, ShiftCommandAndPlainClicksSelect)
{
    UMatrixView* table = makeTable(UMatrixView::kSelect, 10);
    click(table, 0, 3);
    EXPECT_EQ(std::vector<int32>{3}, selectedRows(*table));
    EXPECT_EQ("0,3 mouse", definition->actions.back());
    // The plain click left row 3 as the anchor, so the range runs from there to the clicked row.
    click(table, 1, 7, 1);  // shift
    EXPECT_EQ((std::vector<int32>{3, 4, 5, 6, 7}), selectedRows(*table));
    const size_t actions = definition->actions.size();
    click(table, 0, 5, 4);  // command on a selected row
    // A command-click toggles just the clicked row. The same click again puts row 5 back, and the
    // rest of the range stays as it was.
    EXPECT_EQ((std::vector<int32>{3, 4, 6, 7}), selectedRows(*table));
    EXPECT_EQ(actions, definition->actions.size()) << "no cell action for a command-click";
    click(table, 0, 5, 4);
    EXPECT_EQ((std::vector<int32>{3, 4, 5, 6, 7}), selectedRows(*table));
    TearDownDefinition();
}

TEST_F(MatrixViewTest, ASecondaryClickOnASelectedRowKeepsTheSelection)
{
    UMatrixView* table = makeTable(UMatrixView::kSelect, 6);
    table->selectRow(2);
    table->selectRow(3);
    // The handler takes the pressed button from the controller, so the state is set before the
    // clicks and cleared after them.
    controller->setMouseButtons(4, 0);
    table->getClient()->onMouseDown(UPoint(5, 3 * 20 + 5));
    EXPECT_EQ((std::vector<int32>{2, 3}), selectedRows(*table));
    table->getClient()->onMouseDown(UPoint(5, 5 * 20 + 5));
    EXPECT_EQ(std::vector<int32>{5}, selectedRows(*table)) << "an unselected row is selected alone";
    controller->setMouseButtons(0, 0);
    TearDownDefinition();
}

TEST_F(MatrixViewTest, ADragSelectsTheRowsItCrosses)
{
    UMatrixView* table = makeTable(UMatrixView::kSelect, 12);
    UPoint start(5, 5 * 20 + 5);
    // The scripted events carry screen positions, so both ends of the drag are converted from the
    // cell area's coordinates first.
    table->getClient()->localToGlobal(start);
    UPoint end(5, 8 * 20 + 5);
    table->getClient()->localToGlobal(end);
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(start.h, start.v), 1, 0);
    tp::flushEventQueue();
    Script script;
    // The move and the release are scheduled ahead, because the mouse-down handler below follows
    // the drag itself and returns only when the button is up.
    script.at(0.1, [&] { Script::mouse(tp::kEventMouseDragged, end.h, end.v); });
    script.at(0.3, [&] { Script::mouse(tp::kEventMouseUp, end.h, end.v); });
    controller->setMouseButtons(1, 1);
    Watchdog watchdog(*controller, nullptr, 5000);
    table->getClient()->onMouseDown(UPoint(5, 5 * 20 + 5));
    controller->setMouseButtons(0, 0);
    EXPECT_EQ((std::vector<int32>{5, 6, 7, 8}), selectedRows(*table));
    // A drag across rows selects but must not count as a click on a cell.
    EXPECT_TRUE(definition->actions.empty());
    EXPECT_FALSE(table->isTracking());
    TearDownDefinition();
}

TEST_F(MatrixViewTest, ClicksBelowTheRowsGoToTheDefinitionAndMayDeselect)
{
    UMatrixView* table = makeTable(UMatrixView::kSelect | UMatrixView::kClickBelowDeselects, 3);
    table->selectRow(1);
    // The table has three rows of 20, so y 150 is below them, while x 70 lies in column 1. The
    // definition is still told, with -1 as the row, and its refusal becomes the handler's result.
    EXPECT_FALSE(table->getClient()->onMouseDown(UPoint(70, 150)));
    EXPECT_EQ("1,-1 mouse", definition->actions.back());
    EXPECT_EQ("-1,-1", definition->focus.back());
    EXPECT_TRUE(selectedRows(*table).empty());
    TearDownDefinition();
}

// One key press: the rows selected before it, the anchor row, and the selection and focus row
// expected after it. A focus of -1 means that no row has the focus.
struct ArrowCase
{
    const char* what;
    std::vector<int32> before;
    int32 anchor;
    uint8 key;
    uint8 modifiers;
    std::vector<int32> after;
    int32 focus;
};

// A plain arrow moves on from the end of the selected range, so down from 3 to 6 leaves only row
// 7, while shift adds it. Up at row 0 keeps the selection but gives up the row focus. With nothing
// selected, down starts at row 0.
TEST_F(MatrixViewTest, ArrowKeysMoveTheSelection)
{
    const ArrowCase cases[] = {
        {"down", {3, 4, 5, 6}, 3, UVirtualKeys::kDown, 0, {7}, 7},
        {"shift down", {3, 4, 5, 6}, 3, UVirtualKeys::kDown, UKeyCode::kShift, {3, 4, 5, 6, 7}, 7},
        {"up at the top", {0}, 0, UVirtualKeys::kUp, 0, {0}, -1},
        {"up", {4}, 4, UVirtualKeys::kUp, 0, {3}, 3},
        {"home", {4}, 4, UVirtualKeys::kHome, 0, {0}, 0},
        {"end", {4}, 4, UVirtualKeys::kEnd, 0, {9}, 9},
        {"nothing selected", {}, -1, UVirtualKeys::kDown, 0, {0}, 0},
    };
    for (const ArrowCase& c : cases) {
        UMatrixView* table = makeTable(UMatrixView::kSelect, 10);
        for (int32 row : c.before)
            table->selectRow(row);
        // Set after the rows are selected, so that the key press sees the anchor of the case.
        table->getClient()->setAnchorRow(c.anchor);
        EXPECT_TRUE(key(table, c.key, c.modifiers)) << c.what;
        EXPECT_EQ(c.after, selectedRows(*table)) << c.what;
        EXPECT_EQ(c.focus, table->getFocusRow()) << c.what;
        if (c.focus < 0)
        {
            EXPECT_EQ("-1,-1", definition->focus.back()) << c.what;
        }
        // The table leaves the window before the next case adds its own, and the definition's
        // reference is returned each time round because makeTable() overwrites the pointer.
        window->removeSubView(table);
        table->release();
        TearDownDefinition();
    }
}

TEST_F(MatrixViewTest, PageDownGoesAVisibleHeightOfRowsOn)
{
    UMatrixView* table = makeTable(UMatrixView::kSelect, 40, 100);
    table->getVerticalScrollValue()->setValue(200);  // row 10 at the top
    // The scroll position has to reach the cell area before the key is pressed, because paging
    // works with the rows that are visible.
    deliver();
    table->selectRow(10);
    EXPECT_TRUE(key(table, UVirtualKeys::kPageDown));
    // The view shows 100 / 20 = 5 rows, so one page down from row 10 is row 15.
    EXPECT_EQ(15, table->getFocusRow());
    EXPECT_EQ(std::vector<int32>{15}, selectedRows(*table));
    deliver();  // row 15 was shown as the first visible row
    EXPECT_TRUE(key(table, UVirtualKeys::kPageUp));
    // Paging up lands one row short of a full page: 15 - 5 + 1 = 11.
    EXPECT_EQ(std::vector<int32>{15 - 100 / 20 + 1}, selectedRows(*table));
    TearDownDefinition();
}

TEST_F(MatrixViewTest, FocusCellsSkipRefusedCellsAndActOnReturn)
{
    UMatrixView* table = makeTable(UMatrixView::kFocusCell, 4);
    definition->refusedColumn = 1;
    table->setFocusColumn(0);
    table->setFocusRow(0);
    // Column 1 refuses the focus, so one press goes from column 0 to column 2. The next press runs
    // past the last column and continues at column 0 of the row below.
    EXPECT_TRUE(key(table, UVirtualKeys::kRight));
    EXPECT_EQ(2, table->getFocusColumn());
    EXPECT_TRUE(key(table, UVirtualKeys::kRight));
    EXPECT_EQ(0, table->getFocusColumn());
    EXPECT_EQ(1, table->getFocusRow());
    // Return acts on the focus cell and hands back the definition's answer, which is false here.
    // The report names column 0, row 1.
    EXPECT_FALSE(key(table, UVirtualKeys::kReturn));
    EXPECT_EQ("0,1 key", definition->actions.back());
    // Going left from the first column leads to the last column of the row above, the reverse of
    // the earlier step.
    EXPECT_TRUE(key(table, UVirtualKeys::kLeft));
    EXPECT_EQ(2, table->getFocusColumn());
    EXPECT_EQ(0, table->getFocusRow());
    TearDownDefinition();
}

TEST_F(MatrixViewTest, TabThroughTheEditorActsOnTheNextCellAndEditsCloseThroughTheMessenger)
{
    UMatrixView* table = makeTable(UMatrixView::kFocusCell, 3);
    // The definition claims to handle the action, although it opens no editor of its own.
    definition->actionAnswer = true;
    table->setFocusColumn(0);
    table->setFocusRow(0);
    URect cell;
    ASSERT_TRUE(table->getCellRect(0, 0, cell));
    table->openTextEditor(cell, "text", nullptr, 0, 1);
    ASSERT_NE(nullptr, table->getEditControl());
    // Tab closes the open editor, moves the focus to column 1 of row 0 and triggers the action
    // there. No editor can be left over, as the definition opens none.
    EXPECT_TRUE(key(table, UVirtualKeys::kTab));
    EXPECT_EQ("1,0 key", definition->actions.back());
    EXPECT_EQ(1, table->getFocusColumn());
    EXPECT_EQ(nullptr, table->getEditControl()) << "the definition opened nothing new";

    table->openTextEditor(cell, "text", nullptr, 0, 1);
    UView* editor = table->getEditControl();
    // The change only posts a request to close. The editor therefore still exists while its own
    // change is being delivered, and goes away when the messenger runs.
    editor->changed(1);
    deliver();
    EXPECT_EQ(editor, table->getEditControl()) << "closed on a later pass, not at once";
    FMessenger::instance()->processMessages();
    EXPECT_EQ(nullptr, table->getEditControl());
    TearDownDefinition();
}

TEST_F(MatrixViewTest, TypeAheadSelectsByTheRowsText)
{
    auto* table = makeTable(UMatrixView::kSelect | UMatrixView::kTypeAhead, 0);
    // The names are in place before the row count is set, so each row has its text when a key is
    // typed.
    definition->names = {"alpha", "beta", "bravo", "gamma"};
    table->setRowCount(4);
    EXPECT_TRUE(key(table, 0, 0, 'b'));
    EXPECT_EQ(std::vector<int32>{1}, selectedRows(*table));
    EXPECT_TRUE(key(table, 0, 0, 'r'));
    // No name begins with "r", so row 2 can only be found if the two letters are joined to "br".
    // After "b" alone the first match was "beta".
    EXPECT_EQ(std::vector<int32>{2}, selectedRows(*table));
    TearDownDefinition();
}

TEST_F(MatrixViewTest, ContextMenusCarryTheCellAndDropsCanBeRefused)
{
    UMatrixView* table = makeTable(UMatrixView::kSelect | UMatrixView::kDragAndDrop, 3);
    FMessage outside("ContextMenu");
    // The point is attached with 1 and not released here, unlike objects attached with 0, which
    // the test keeps and releases itself.
    outside.setObjectAttr("Where", new UPoint(10, 150), 1);
    EXPECT_EQ(0, table->getClient()->notify(&outside));
    EXPECT_TRUE(definition->menus.empty());
    FMessage inside("ContextMenu");
    // The point 70,47 lies in column 1, row 2, whose rect starts at 60,40. The definition must
    // receive it relative to the cell: 70 - 60 = 10 and 47 - 40 = 7.
    inside.setObjectAttr("Where", new UPoint(70, 47), 1);
    EXPECT_EQ(2, table->getClient()->notify(&inside));
    EXPECT_EQ(2, definition->lastRow);
    EXPECT_EQ(1, definition->lastColumn);
    ASSERT_NE(nullptr, definition->lastCellPoint);
    EXPECT_EQ(10, static_cast<UPoint*>(definition->lastCellPoint)->h);
    EXPECT_EQ(7, static_cast<UPoint*>(definition->lastCellPoint)->v);
    EXPECT_EQ(URect(60, 40, 120, 60), *static_cast<URect*>(definition->lastCellRect));

    // A null pack will do, because the recording definition answers from its flag without looking
    // at the pack.
    EXPECT_FALSE(table->getClient()->onDragEnter(UPoint(), nullptr));
    EXPECT_FALSE(table->getClient()->onDragOver(UPoint(), nullptr));
    EXPECT_FALSE(table->getClient()->onDragLeave(UPoint(), nullptr));
    definition->dropAnswer = true;
    EXPECT_TRUE(table->getClient()->onDragEnter(UPoint(), nullptr));
    // The reference has to be returned before the second makeTable() replaces the pointer, or the
    // first definition would stay alive.
    TearDownDefinition();
    UMatrixView* plain = makeTable(UMatrixView::kSelect, 2);
    // The definition would accept the drop, so the refusal below must come from the missing table
    // style.
    definition->dropAnswer = true;
    EXPECT_FALSE(plain->getClient()->onDragEnter(UPoint(), nullptr)) << "only tables that take part in drops";
    TearDownDefinition();
}

TEST_F(MatrixViewTest, DrawsSelectionGridAndTheFocusCell)
{
    UMatrixView* table =
        makeTable(UMatrixView::kSelect | UMatrixView::kFocusCell | UMatrixView::kVerticalLines |
                      UMatrixView::kHorizontalLines | UMatrixView::kFocusAlwaysShown,
                  6);
    table->selectRow(1);
    table->setFocusColumn(1);
    table->setFocusRow(3);
    render(window);
    writeWindowSnapshot(window, "matrix-selection-grid-focus");
    const uint32 selection = table->getColor(2).getRGB();
    // The point lies in column 0 of row 1, which covers y 20 to 40. The grid lines take the last
    // pixel of a cell, hence x 59 for a 60 wide column and y 19 for a 20 high row.
    EXPECT_EQ(selection, rgbAt(window, 30, 30)) << "row 1 filled with the selection colour";
    EXPECT_EQ(table->getColor(5).getRGB(), rgbAt(window, 59, 10)) << "a vertical grid line";
    EXPECT_EQ(table->getColor(5).getRGB(), rgbAt(window, 30, 19)) << "a horizontal grid line";
    EXPECT_EQ(table->getColor(0).getRGB(), rgbAt(window, 30, 70)) << "an unselected row";
    // The focus cell (column 1, row 3) framed in green while the cell area
    // has no keyboard focus, in the focus colour while it has, in red when
    // that colour is the selection colour.
    controller->setFocusView(UController::kClearFocus);
    render(window);
    // The focus cell starts at x 60 and y 60, so this point is on the left edge of its frame. The
    // three checks read the same pixel and differ only in the focus and the colours.
    EXPECT_EQ(UColor(15).getRGB(), rgbAt(window, 60, 65));
    controller->setFocusView(table->getClient());
    table->setColor(7, UColor(0x00A0A0u));
    render(window);
    EXPECT_EQ(0x00A0A0u, rgbAt(window, 60, 65));
    writeWindowSnapshot(window, "matrix-focus-cell");
    // With the two colours equal, the frame would not stand out from a selected row, which is why
    // red is expected.
    table->setColor(7, table->getColor(2));
    render(window);
    EXPECT_EQ(UColor(UColor::kRed).getRGB(), rgbAt(window, 60, 65));
    TearDownDefinition();
}

// A table wider and higher than its view: six columns 80 wide, 40 rows of
// 20 pixels, a header 16 high and both bars, at (0, 0) of the window.
UMatrixView* makeScrollingTable(DocWindow* window, uint64 style)
{
    auto* columns = new UColumnList(UColumnList::kMove | UColumnList::kSize);
    for (int32 i = 0; i < 6; ++i)
        columns->addColumn(80, "Column", -1, 0);
    // The table gets the only reference to this definition, so a test that uses this helper has
    // nothing to release.
    auto* table = new UMatrixView(URect(0, 0, 300, 200),
                                  style | UMatrixView::kTitle | UMatrixView::kHorizontalBar |
                                      UMatrixView::kVerticalBar,
                                  new RecordingDef(rowNames(40)), columns, 16, 0);
    window->addSubView(table);
    table->setRowHeight(20);
    table->setRowCount(40);
    return table;
}

TEST_F(MatrixViewTest, TheCellAreaScrollsInsideTheClipViewAndTheHeaderFollowsHorizontally)
{
    UMatrixView* table = makeScrollingTable(window, 0);
    // The bar width is taken from the scheme, so the expected frames and ranges hold for any bar
    // size.
    const int32 bar = UScheme::getScheme()->getMetric(UScheme::kScrollBarWidth);
    UMatrixClient* cells = table->getClient();
    EXPECT_EQ(table->getContentView(), cells);
    EXPECT_EQ(cells->getParent(), table->getClientView());
    EXPECT_EQ(table->getClientView()->getFrame(), URect(0, 16, 300 - bar, 200 - bar));
    ASSERT_NE(table->getHeaderView(), nullptr);
    EXPECT_EQ(table->getHeaderView()->getParent(), table);
    EXPECT_EQ(table->getHeaderView()->getFrame().top, 0);
    // The qualified call reads the scroll view's own style word, where the flag for the header is
    // kept.
    EXPECT_NE(table->UScrollView::getStyle() & UScrollView::kHeaderFollows, 0u);
    ASSERT_NE(table->getVerticalBar(), nullptr);
    ASSERT_NE(table->getHorizontalBar(), nullptr);
    // The scroll view manages the ranges from the cell area and the clip view.
    EXPECT_EQ(40 * 20 - (200 - bar - 16), table->getVerticalScrollValue()->getMax());
    EXPECT_EQ(6 * 80 - (300 - bar), table->getHorizontalScrollValue()->getMax());

    table->getHorizontalScrollValue()->setValue(50);
    table->getVerticalScrollValue()->setValue(40);
    deliver();
    EXPECT_EQ(cells->getFrame().left, -50);
    EXPECT_EQ(cells->getFrame().top, -40);
    EXPECT_EQ(table->getHeaderView()->getFrame().left, -50) << "the header follows horizontally";
    EXPECT_EQ(table->getHeaderView()->getFrame().top, 0) << "but not vertically";
    // A point of the view lands on the cell scrolled under it.
    int32 column = -1;
    int32 row = -1;
    // The y of 21 less the header of 16 plus the scroll offset of 40 is 45, which falls in row 2.
    // The x of 5 plus 50 is 55, still inside the first column of 80.
    ASSERT_TRUE(table->cellAtPoint(UPoint(5, 16 + 5), column, row));
    EXPECT_EQ(0, column);
    EXPECT_EQ(2, row);
    EXPECT_FALSE(table->cellAtPoint(UPoint(5, 8), column, row)) << "the header is no cell";
    table->getVerticalScrollValue()->setValue(0);
    table->getHorizontalScrollValue()->setValue(0);
    deliver();
}

// The three rows end at 60 and the cell area at 180. The pixel at y 70 therefore belongs to the
// cell area and the one at y 190 to the clip view behind it, and both must show the same colour.
TEST_F(MatrixViewTest, TheClipViewShowsColourZeroBelowTheRows)
{
    UMatrixView* table = makeTable(0, 3, 200);
    ASSERT_EQ(180, table->getClient()->getFrame().getHeight());
    table->setColor(0, UColor(0x20C040u));
    render(window);
    EXPECT_EQ(0x20C040u, rgbAt(window, 30, 70)) << "the cell area below the rows";
    EXPECT_EQ(0x20C040u, rgbAt(window, 30, 190)) << "the clip view below the cell area";
    EXPECT_EQ(0x20C040u, table->getClientBackground().getColor().getRGB());
    TearDownDefinition();
}

TEST_F(MatrixViewTest, AHeaderInsideANoScreenCopyTableLeavesTheWindowBehindItUnfilled)
{
    for (const bool copies : {true, false}) {
        // Three columns 180 wide under a header as wide as the view: right of
        // them the header shows what lies behind it.
        UMatrixView* table = makeTable(UMatrixView::kTitle | (copies ? 0 : UMatrixView::kNoScreenCopy), 3, 200, 16);
        render(window);
        {
            // The extra block ends the port, and with it the drawing on the window, before the
            // header draws over the same strip.
            UDrawPort port(window);
            port.setBrush(UBrush(UColor(0xC02080u)));
            port.fillRect(URect(0, 0, 300, 16));
        }
        // Calls the header's drawing directly, only for the part right of the columns, which end
        // at 180. A full render would repaint the window and wipe out the test colour.
        table->getHeaderView()->draw(URect(200, 0, 300, 16));
        if (copies)
            EXPECT_NE(0xC02080u, rgbAt(window, 290, 8)) << "filled with the window's background";
        else
            EXPECT_EQ(0xC02080u, rgbAt(window, 290, 8)) << "left as the window drew it";
        window->removeSubView(table);
        table->release();
        TearDownDefinition();
    }
}

// "Select All" and "Select None" offered after what the menu already holds,
// each enabled only when it would change something, acting on the table's
// selection or on a set of the caller's own.
TEST_F(MatrixViewTest, SelectAllNoneItemsFollowTheSelectionTheyActOn)
{
    // The rows in "selected" go to the table or to the caller's own set, as ownSet says, and the
    // final count is read from the same place. The tag is the item chosen: 0 for all, 1 for none.
    struct Case
    {
        const char* name;
        bool ownSet;
        std::vector<int32> selected;  // before the menu opens
        bool menuHasItems;
        int32 tag;  // chosen afterwards
        bool allEnabled, noneEnabled;
        int32 selectedAfter;
    };
    // "All" is disabled only when all four rows are selected, and "None" only when none is. The
    // last case sends a tag that belongs to neither item and must leave the selection as it was.
    const Case cases[] = {
        {"none selected, select all", false, {}, false, 0, true, false, 4},
        {"some selected, select none", false, {1, 2}, true, 1, true, true, 0},
        {"all selected", false, {0, 1, 2, 3}, false, 1, false, true, 0},
        {"own set, select all", true, {3}, false, 0, true, true, 4},
        {"own set full, select none", true, {0, 1, 2, 3}, true, 1, false, true, 0},
        {"unknown tag changes nothing", false, {2}, false, 7, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UMatrixView* table = makeTable(UMatrixView::kSelect, 4);
        CmBitSet own(4);
        for (const int32 row : c.selected) {
            if (c.ownSet)
                own.set(row);
            else
                table->selectRow(row);
        }
        auto* view = new USelectAllNoneView(table, c.ownSet ? &own : nullptr);
        EXPECT_EQ(URect(0, 0, 300, 200), view->getFrame());
        EXPECT_EQ(uint32(UView::kAttachAll), view->getSizeMode());

        FMessage withoutMenu("ContextMenu");
        withoutMenu.setObjectAttr("Where", new UPoint(5, 5), 1);
        // Without a menu in the message there is nothing to add items to, and the view reports
        // this as -1.
        EXPECT_EQ(-1, view->notify(&withoutMenu));

        auto* menu = new UContextMenu("table", nullptr);
        if (c.menuHasItems)
            menu->appendItem("Rename", 5, nullptr, nullptr, 0);
        FMessage open("ContextMenu");
        // The menu is attached with 0, so it stays the test's and is released at the end of the
        // case.
        open.setObjectAttr("ContextMenu", menu, 0);
        open.setObjectAttr("Where", new UPoint(5, 5), 1);
        EXPECT_EQ(2, view->notify(&open));
        const UMenu& items = menu->getItems();
        // In a menu with an entry, "Rename" is item 0 and a separator is item 1, so the new items
        // start at 2. An empty menu gets no separator, and they start at 0.
        const int32 first = c.menuHasItems ? 2 : 0;
        ASSERT_EQ(first + 2, items.getItemCount());
        if (c.menuHasItems)
            EXPECT_TRUE(items.getItem(1)->isSeparator());
        EXPECT_STREQ("Select All", items.getItem(first)->getTitle());
        EXPECT_STREQ("Select None", items.getItem(first + 1)->getTitle());
        EXPECT_EQ(c.allEnabled, items.getItem(first)->canSelect());
        EXPECT_EQ(c.noneEnabled, items.getItem(first + 1)->canSelect());
        // The item points back to the view, so a choice from the menu arrives there as the
        // "MenuSelect" message sent below.
        EXPECT_EQ(view, items.getItem(first)->getTarget());

        FMessage chosen("MenuSelect");
        chosen.setIntAttr("Tag", c.tag);
        // The message counts as handled for any tag, including the one that changes nothing.
        EXPECT_EQ(1, view->notify(&chosen));
        EXPECT_EQ(c.selectedAfter, c.ownSet ? own.countSet() : int32(selectedRows(*table).size()));
        if (c.ownSet)
            EXPECT_TRUE(selectedRows(*table).empty()) << "the table's own selection is left alone";

        // The menu goes before the view, because its items have the view as their target. The view
        // in turn goes before the table it acts on.
        menu->release();
        view->release();
        window->removeSubView(table);
        table->release();
        TearDownDefinition();
    }
}

}  // namespace
