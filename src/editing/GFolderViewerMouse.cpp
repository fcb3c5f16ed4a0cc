// The folder viewer under the mouse and the keys: selecting, dragging,
// renaming and editing cells by click, opening a folder by a double click
// or Return (the master moves to it), and the in-place cell editor or the
// cell cursor moving across the columns of a details list.
#include <algorithm>

#include "core/FDependencies.h"
#include "editing/GFolderViewer.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeSelection.h"
#include "editing/GTreeViewer.h"
#include "frame/UController.h"
#include "gui/controls/UTextEdit.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UScrollView.h"
#include "gui/values/UValue.h"
#include "gui/views/UKeyCode.h"

namespace {

// Bit masks, tested with & against the modifiers of a key or of a mouse click, so both may be down
// at once.
constexpr int32 kShiftKey = 1;
constexpr int32 kCommandKey = 4;

// Compared with UKeyCode::virtualKey in onKeyDown; stepLeftRight also builds up and down keys from
// these codes to move a row.
constexpr uint8 kKeyTab = 2;
constexpr uint8 kKeyUp = 12;
constexpr uint8 kKeyDown = 14;
constexpr uint8 kKeyPageUp = 15;
constexpr uint8 kKeyPageDown = 16;

// The gap between a name cell's icon and its text.
constexpr int32 kIconGap = 3;

}  // namespace

// ---- navigation ----

void GFolderViewer::showInMaster(GTreeEntry* entry)
{
    GTree* tree = getTree();
    if (!master || !entry || !tree)
        return;
    GTreeEntry* parent = entry->getParentEntry();
    // Opens one level only: a collapsed parent that has a row in the master is expanded so that
    // the entry gains a row of its own. When the parent has no row either, nothing is expanded.
    if (parent && !parent->hasFlag(GTreeEntry::kExpanded) && master->getRowOfEntry(parent) >= 0)
    {
        tree->setExpanded(parent, true);
        master->updateSize(true, true);
        URect visible;
        if (master->getVisibleRect(visible) && !visible.isEmpty())
            master->redraw(visible);
    }
    // Looked up after the expansion, since that changes the master's rows. If the entry still has
    // no row, the master's selection stays as it is.
    GTreeRow row;
    row.entry = entry;
    URect rect;
    if (master->findRow(row) && master->getRowRect(row, rect))
    {
        master->scrollRowIntoView(row.index);
        master->setRowSelected(row, rect, true);
    }
}

// ---- columns and cells ----

bool GFolderViewer::getCellExtent(int32 column, int32& left, int32& right)
{
    // False without a column list or without that column; callers then fall back on the row's own
    // rectangle.
    return columns && columns->getColumnExtent(column, left, right);
}

// editColumn holds a column number, which is not its position in the list. A number that is no
// longer in the list gives position 0, so cell movement starts again from the first column.
int32 GFolderViewer::getEditColumnIndex()
{
    if (!columns)
        return 0;
    for (int32 i = 0; i < columns->getCount(); ++i)
        if (columns->getColumn(i)->number == editColumn)
            return i;
    return 0;
}

bool GFolderViewer::scrollColumnIntoView(int32 index)
{
    if (!columns)
        return true;
    int32 left = 0;
    int32 right = 0;
    if (!columns->getExtentAt(index, left, right))
        return false;
    URect visible;
    getVisiblePart(visible);
    // A column already in full view is not scrolled. Otherwise its left edge becomes the scroll
    // position: with 0 to 250 visible, a column from 200 to 320 scrolls to 200, and the result is
    // true if the part then visible is at least 120 wide.
    if (left >= visible.left && right <= visible.right)
        return visible.getWidth() >= right - left;
    if (auto* scrollView = dynamic_cast<UScrollView*>(findScrollView()))
    {
        scrollView->setHorizontalPosition(left);
        // The deferred change of the scroll value is delivered now, so that the visible part
        // measured next reflects the new position.
        if (UValue* value = scrollView->getHorizontalScrollValue())
            FDependencies::instance()->deliverDeferredChanges(value);
        getVisiblePart(visible);
    }
    return visible.getWidth() >= right - left;
}

bool GFolderViewer::editCellAt(const GTreeRow& row, const URect& cell, int32 mode)
{
    if (!informer || !row.entry)
        return false;
    // Set before the informer is asked, so that the entry being edited is already known while the
    // editor is created.
    editEntry = row.entry;
    if (!(informer->getFlags() & kInformerNoOpen) && informer->editCell(row.entry, cell, editColumn, this, mode))
        return true;
    if (editColumn == informer->getNameColumn() && isRenameEnabled())
    {
        URect rect(cell);
        rect.left += leftMargin;
        // A rename counts only when it leaves an edit control behind; otherwise moveEditCell goes
        // on to the next cell.
        return beginRename(row.entry, rect) && editControl;
    }
    return false;
}

// Steps from the current row and editColumn until a cell takes an editor. Sideways steps run on
// into the neighbouring row, and rows wrap at both ends. The selection and editColumn move along
// with the search, so they stay at the last cell tried when no editor opens.
void GFolderViewer::moveEditCell(int32 direction)
{
    GTreeRow row;
    row.entry = current;
    URect rowRect;
    if (!current || !findRow(row) || !getRowRect(row, rowRect))
        return;
    const int32 savedColumn = editColumn;
    const int32 columnCount = columns ? std::max(columns->getCount(), 1) : 1;
    const int32 rowCount = std::max(getRowCount(), 1);
    int32 index = getEditColumnIndex();
    int32 rowIndex = row.index;
    // Every cell once, then the search gives up: a list in which no cell
    // takes an editor must not keep the keyboard waiting.
    for (int32 tries = rowCount * columnCount + 1; tries > 0; --tries)
    {
        const int32 startRow = rowIndex;
        const int32 startIndex = index;
        switch (direction)
        {
        // Adding rowCount before the modulo keeps the result from going negative: in a list of 5
        // rows, stepping back from column 0 of row 0 gives (0 + 5 - 1) % 5, the last column of row
        // 4.
        case kPreviousCell:
            if (--index < 0)
            {
                index = columnCount - 1;
                rowIndex = (rowIndex + rowCount - 1) % rowCount;
            }
            break;
        case kNextCell:
            if (++index >= columnCount)
            {
                index = 0;
                rowIndex = (rowIndex + 1) % rowCount;
            }
            break;
        case kRowAbove:
            rowIndex = (rowIndex + rowCount - 1) % rowCount;
            break;
        case kRowBelow:
            rowIndex = (rowIndex + 1) % rowCount;
            break;
        default:
            break;
        }
        // A step that lands on its own starting cell, as in a list of one row and one column, can
        // lead nowhere, so the search ends.
        if (rowIndex == startRow && index == startIndex)
        {
            editColumn = savedColumn;
            return;
        }
        GTreeRow target;
        target.index = rowIndex;
        if (!findRow(target))
            return;
        if (rowIndex != startRow)
            selectRow(target, true);
        editColumn = columns ? columns->getColumn(index)->number : 0;
        URect cell(0, getRowTop(rowIndex), 0, getRowTop(rowIndex) + kRowHeight);
        int32 left = 0;
        int32 right = 0;
        if (getCellExtent(editColumn, left, right))
        {
            cell.left = left;
            cell.right = right;
        }
        else
        {
            getRowRect(target, rowRect);
            cell.left = rowRect.left;
            cell.right = rowRect.right;
        }
        // Reached with the row and column already moved: a column wider than the visible part ends
        // the search there, without an editor.
        if (!scrollColumnIntoView(index))
            return;
        if (editCellAt(target, cell, 2))
            return;
    }
}

// Moves the cell cursor when no editor is open. Going right from position 2 of 3 columns gives
// position 0 and a wrap, which is then passed on as a down key; going left from position 0 gives
// the last column and an up key.
void GFolderViewer::stepLeftRight(bool left)
{
    if (editControl || !columns || !current || columns->getCount() == 0)
        return;
    const int32 count = columns->getCount();
    int32 index = getEditColumnIndex();
    uint8 wrap = 0;
    if (left)
    {
        if (--index < 0)
        {
            index = count - 1;
            wrap = kKeyUp;
        }
    }
    else if (++index >= count)
    {
        index = 0;
        wrap = kKeyDown;
    }
    const int32 number = columns->getColumn(index)->number;
    // Redraws the current row with the new editColumn before any change of row. With a single
    // column the number stays the same and only the row step below remains.
    if (number != editColumn)
    {
        editColumn = number;
        GTreeRow row;
        row.entry = current;
        if (findRow(row))
            drawRow(row, true, false);
        scrollColumnIntoView(index);
    }
    if (wrap)
        GTreeViewerBase::onKeyDown(UKeyCode(0, wrap, 0));
}

// ---- keys ----

bool GFolderViewer::onKeyDown(const UKeyCode& key)
{
    const uint8 code = key.virtualKey;
    const bool moves = code == kKeyTab || code == kKeyUp || code == kKeyDown || code == kKeyPageUp ||
                       code == kKeyPageDown;
    if (moves && editControl)
    {
        // Focus drawing is held off while one editor closes and the next opens. The option is
        // cleared afterwards only if it was not set before.
        const bool wasQuiet = (options & kNoFocusDrawing) != 0;
        options |= kNoFocusDrawing;
        setEditControl(nullptr);
        // Changes left pending by the closed editor are delivered first, because they may alter
        // the rows that moveEditCell is about to look up.
        FDependencies::instance()->deliverDeferredChanges();
        int32 direction = kNextCell;
        switch (code)
        {
        case kKeyTab:
            direction = (key.modifiers & kShiftKey) ? kPreviousCell : kNextCell;
            break;
        case kKeyUp:
            direction = kRowAbove;
            break;
        case kKeyDown:
            direction = kRowBelow;
            break;
        case kKeyPageUp:
            direction = kPageUp;
            break;
        default:
            direction = kPageDown;
            break;
        }
        moveEditCell(direction);
        if (!wasQuiet)
            options &= ~kNoFocusDrawing;
        return true;
    }
    // Without an open editor Tab is reported as not handled; the other keys go to the base class.
    if (code == kKeyTab)
        return false;
    return GTreeViewerBase::onKeyDown(key);
}

// Tries the cell editor, then a rename in the name column, and shows the entry in the master only
// when neither opened an editor.
bool GFolderViewer::openCurrent()
{
    if (!current || editControl || !informer || (informer->getFlags() & kInformerNoOpen))
        return false;
    GTreeRow row;
    row.entry = current;
    URect rect;
    if (findRow(row) && getRowRect(row, rect))
    {
        URect cell(rect);
        int32 left = 0;
        int32 right = 0;
        if (getCellExtent(editColumn, left, right))
        {
            cell.left = left;
            cell.right = right;
        }
        editEntry = current;
        if (informer->editCell(current, cell, editColumn, this, 0))
            return true;
        // A rename the informer refuses leaves Return to open the folder.
        if (editColumn == informer->getNameColumn() && isRenameEnabled() && beginRename(current, rect) &&
            editControl)
            return true;
    }
    if (current->hasFlag(GTreeEntry::kMayHaveEntries))
        showInMaster(current);
    return true;
}

// ---- the mouse ----

bool GFolderViewer::onMouseDown(const UPoint& point)
{
    if (passClickToSubViews(point))
        return true;
    // Any open editor is closed before the click is interpreted, so the rows and selection below
    // are read after that.
    setEditControl(nullptr);
    if (UController::getKeyModifiers() & (kShiftKey | kCommandKey))
    {
        trackSelection(point);
        return true;
    }
    GTreeSelection* selection = getTreeSelection();
    // clickRow remembers the row whose editor was opened by a click, and is used up by the next
    // plain click. If the one selected entry now sits on another row, say 2 instead of 5, that
    // click does nothing more.
    if (selection && selection->getCount() == 1 && clickRow >= 0)
    {
        const int32 editedRow = clickRow;
        clickRow = -1;
        const int32 selectedRow = getRowOfEntry(selection->getFirstEntry());
        if (selectedRow >= 0 && selectedRow != editedRow)
            return true;
    }
    GTreeRow row;
    URect rowRect;
    if (!getRowAtPoint(point, row) || !getRowRect(row, rowRect))
        return true;
    // Keeps the viewer alive through the selection's and informer's calls.
    addRef();
    UController* controller = UController::getController();
    URect hitRect(rowRect);
    // With renaming enabled only the icon counts as the hit area, which leaves the rest of the row
    // for starting a rename.
    if (isRenameEnabled())
        hitRect.right = hitRect.left + getIconWidth(row.entry);
    const bool inHit = hitRect.pointInside(point) || (options & kWholeRowHit);
    // Read before the selection changes below, since mayEdit needs to know whether the row was
    // selected before this click.
    const bool wasSelected = selection && selection->containsEqual(row.entry);
    const bool canDrag = row.entry->hasFlag(GTreeEntry::kMovable) && isDragEnabled() && inHit;
    GTreeEntry* parent = row.entry->getParentEntry();
    const bool lazyParent = parent && parent->hasFlag(GTreeEntry::kLoaded);
    do
    {
        if (canDrag)
        {
            // The row is selected before the drag starts, so that the drag finds it in the
            // selection.
            if (!wasSelected)
                setRowSelected(row, rowRect, true);
            if (controller && controller->isDragStarted())
            {
                startDrag();
                break;
            }
        }
        if (trackSelection(point))
            break;
        const bool doubleClick = controller && controller->isDoubleClick();
        if ((options & kDefaultAction) && doubleClick)
        {
            postDefaultAction(1);
            break;
        }
        const int32 nameColumn = informer ? informer->getNameColumn() : 0;
        int32 column = nameColumn;
        bool mayEdit = true;
        bool doubleOnName = false;
        const bool mayOpen = informer && !(informer->getFlags() & kInformerNoOpen);
        if (mayOpen)
        {
            column = 0;
            if (columns)
            {
                const int32 number = columns->getColumnNumberAt(point.h);
                column = number >= 0 ? number : nameColumn;
            }
            // With whole-row hits the first click on a row only selects it; a later click on the
            // selected row may edit.
            mayEdit = !((options & kWholeRowHit) && !wasSelected);
            doubleOnName = ((column == nameColumn && inHit) || (options & kWholeRowHit)) && doubleClick;
            // The selection calls above may have changed the rows, so the row and its rectangle
            // are found again before a cell is placed on them.
            if (lazyParent && !refindRow(row, rowRect))
                break;
            if (row.entry->getDataObject() && (mayEdit || doubleOnName))
            {
                URect cell(rowRect);
                int32 left = 0;
                int32 right = 0;
                if (getCellExtent(column, left, right))
                {
                    cell.left = left;
                    cell.right = right;
                }
                editEntry = row.entry;
                editColumn = column;
                editMode = -1;
                // The editor starts behind the icon: an icon 16 wide moves the cell's left edge by
                // 16 + 3 = 19.
                if (column == nameColumn)
                    if (const int32 iconWidth = getIconWidth(row.entry); iconWidth > 0)
                        cell.left += iconWidth + kIconGap;
                if (informer->editCell(row.entry, cell, column, this, doubleOnName ? 1 : 0))
                {
                    clickRow = row.index;
                    break;
                }
            }
        }
        // Reached when no cell editor opened: a click in the row but outside the icon starts a
        // rename.
        if (isRenameEnabled() && !hitRect.pointInside(point) && mayEdit && rowRect.pointInside(point))
        {
            if (beginRename(row.entry, rowRect) && editControl)
                break;
        }
        if (doubleOnName && row.entry->hasFlag(GTreeEntry::kMayHaveEntries))
            showInMaster(row.entry);
    } while (false);
    // Balances the addRef above. The paths inside the loop leave by break rather than return so
    // that they pass through here.
    release();
    return true;
}
