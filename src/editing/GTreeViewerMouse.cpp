// The tree viewer under the mouse: clicks on rows and expanders, selection
// by dragging (with an optional rubber band), double clicks, renaming by a
// click on a selected label, and how rows are selected and unselected.
#include <algorithm>
#include <set>
#include <vector>

#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeIterator.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeRows.h"
#include "editing/GTreeSelection.h"
#include "editing/GTreeViewer.h"
#include "editing/URubberBand.h"
#include "frame/UController.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/layout/UColumnList.h"
#include "gui/views/UWindow.h"

namespace {

constexpr int32 kShiftKey = 1;
constexpr int32 kCommandKey = 4;
constexpr int32 kControlKey = 8;

UController* controller()
{
    return UController::getController();
}

}  // namespace

bool GTreeViewerBase::passClickToSubViews(const UPoint& point)
{
    // Sub views are asked in order and the first one that handles the press ends the search. One
    // that declines lets the next one under the same point try. The point is moved into the sub
    // view's own coordinates, so with a frame at left 40, top 10 a press at (55, 18) arrives as
    // (15, 8).
    for (UView* sub = getFirstSubView(); sub; sub = getNextSubView(sub))
        if (sub->isVisible() && sub->getFrame().pointInside(point))
        {
            UPoint inner(point);
            inner.h -= sub->getFrame().left;
            inner.v -= sub->getFrame().top;
            if (sub->onMouseDown(inner))
                return true;
        }
    return false;
}

bool GTreeViewerBase::refindRow(GTreeRow& row, URect& rect)
{
    // Only the index survives the reset, so findRow works from the position and not from an entry
    // or depth fetched earlier. On failure rect is left as it was.
    const int32 index = row.index;
    row = GTreeRow();
    row.index = index;
    if (!findRow(row))
        return false;
    getRowRect(row, rect);
    return true;
}

// The stages run in a fixed order: sub views, modified clicks, empty space, expander, the entry
// column and then cell editing. The first stage that uses the press ends it. The answer is false
// only when no row lies under the point.
bool GTreeViewer::onMouseDown(const UPoint& point)
{
    if (passClickToSubViews(point))
        return true;
    // The viewer holds a reference to itself because selecting, dragging or opening an entry can
    // run code that lets go of it. From here on each way out is a break, so that release() is
    // reached; a return inside the block would leak the reference.
    addRef();
    setEditControl(nullptr);
    bool answer = true;
    const int32 mods = UController::getKeyModifiers();
    do
    {
        if ((options & kMultiSelect) && (mods & (kShiftKey | kCommandKey)))
        {
            // The result is ignored on purpose: a click with Shift or Command only changes the
            // selection and never goes on to a drag, a rename or a cell edit.
            trackSelection(point);
            break;
        }
        GTreeRow row;
        URect rowRect;
        if (!getRowAtPoint(point, row))
        {
            current = nullptr;
            selectAll(false);
            answer = false;
            break;
        }
        const bool hasRect = getRowRect(row, rowRect);
        // The expander is tested before any selecting, so opening or closing a row does not by
        // itself select that row.
        if (clickExpander(point, row))
            break;
        const int32 column = getColumnAt(point.h);
        URect textRect(rowRect);
        textRect.left += getIconWidth(row.entry);
        const bool entryColumn = !informer || informer->isEntryColumn(column);
        const bool doubleClick = controller() && controller()->isDoubleClick();
        if (entryColumn)
        {
            GSelection* selection = getSelection();
            // This is taken before the press changes anything, because the code below may select
            // the row. Renaming needs a row that was selected before this press, not by it.
            const bool wasSelected = selection && selection->containsEqual(row.entry);
            if ((row.entry->getFlags() & GTreeEntry::kMovable) && isDragEnabled() &&
                ((hasRect && rowRect.pointInside(point)) || (options & kWholeRowHit)))
            {
                // The row has to be in the selection before startDrag. If no drag begins, the
                // press goes on below as an ordinary click.
                if (!wasSelected)
                    setRowSelected(row, rowRect, true);
                if (controller() && controller()->isDragStarted())
                {
                    startDrag();
                    break;
                }
            }
            GTreeEntry* parent = GTreeRows::parentEntry(row.entry);
            const bool lazyParent = parent && (parent->getFlags() & GTreeEntry::kLoaded);
            // A row that was already selected skips tracking, so a group of selected rows is still
            // whole at this point. For other rows true means that tracking used up the press,
            // while false means the mouse ended on the row it started from.
            if (!wasSelected && trackSelection(point))
                break;
            if ((options & kDefaultAction) && doubleClick)
            {
                postDefaultAction(1);
                break;
            }
            // Under a parent flagged kLoaded the entry fetched before tracking is not relied on.
            // The row is looked up again by its index, and the click ends if there is none.
            if (lazyParent && !refindRow(row, rowRect))
                break;
            // With a row starting at 0 and an icon 20 wide, a second click at 30 starts the rename
            // while one at 10, on the icon, does not. A double click is left out so that it can
            // open or expand the entry instead.
            if (wasSelected && isRenameEnabled() && hasRect && textRect.pointInside(point) && !doubleClick)
            {
                beginRename(row.entry, rowRect);
                break;
            }
        }
        const int32 nameColumn = informer ? informer->getNameColumn() : 0;
        bool toStepNine = true;
        if (informer && !(informer->getFlags() & kInformerNoOpen))
        {
            // A single click in the name column is the one case that is not offered to the
            // informer; it falls through to plain selecting.
            if (!(column == nameColumn && !doubleClick))
            {
                URect rect(rowRect);
                int32 left = 0;
                int32 right = 0;
                // The cell rectangle is narrowed to the column only when its extent is known;
                // otherwise the informer gets the whole row.
                if (columns && columns->getColumnExtent(column, left, right))
                {
                    rect.left = left;
                    rect.right = right;
                }
                editEntry = row.entry;
                editColumn = column;
                editMode = -1;
                const bool handled = doubleClick ? openByDoubleClick(row.entry, column)
                                                 : informer->editCell(row.entry, rect, column, this, 0);
                // A double click on the name that the informer did not handle falls back to
                // expanding or collapsing, provided the entry is the current one.
                if (!handled && doubleClick && row.entry == current && column == nameColumn)
                    toggleExpanded();
                toStepNine = false;
            }
        }
        else if (doubleClick && column == nameColumn && row.entry == current)
        {
            toggleExpanded();
            toStepNine = false;
        }
        // This reduces a multiple selection to the clicked row. It matters for a plain click on
        // one of several selected rows, which skipped tracking above.
        if (toStepNine && entryColumn && (options & kMultiSelect))
            setRowSelected(row, rowRect, true);
    } while (false);
    release();
    return answer;
}

// Returns true when the press is used up: no row was hit, a row was toggled, or the mouse ended on
// another row. It returns false when there is no selection or the mouse ended on the clicked row,
// and onMouseDown then continues with that click.
bool GTreeViewerBase::trackSelection(const UPoint& point)
{
    GTreeRow clicked;
    URect rect;
    if (!getRowAtPoint(point, clicked))
        return true;
    getRowRect(clicked, rect);
    if (columns)
        editColumn = getColumnAt(point.h);
    const int32 mods = UController::getKeyModifiers();
    const bool multi = (options & kMultiSelect) != 0;
    GTreeSelection* selection = getTreeSelection();
    if (multi && (mods & (kCommandKey | kControlKey)))
    {
        if (selection && selection->containsEqual(clicked.entry))
            unselectRow(clicked, rect);
        else
        {
            setRowSelected(clicked, rect, false);
            if (getOptions() & kSendEntrySelected)
                sendEntrySelected(clicked.entry);
        }
        return true;
    }
    if (!selection)
        return false;
    const bool crossLevel = informer && (informer->getFlags() & kInformerCrossLevel);
    URubberBand* band = nullptr;
    if (options & kRubberSelect)
    {
        band = new URubberBand(this, URect(point.h, point.v, point.h, point.v), point, URubberBand::kSelectionMode);
        band->show();
    }
    // The row is cleared first so that only the index drives the lookup. A row without a rectangle
    // gets an empty one, which setRowSelected and unselectRow take to mean that there is no label
    // to redraw.
    auto rowAt = [&](int32 index, GTreeRow& row, URect& r) {
        row = GTreeRow();
        row.index = index;
        if (!findRow(row))
            return false;
        if (!getRowRect(row, r))
            r = URect();
        return true;
    };
    // The two ends may come in either order. Unless the informer allows crossing levels, only rows
    // at the clicked row's depth count: for rows 4 to 8 with depths 2, 3, 3, 2, 2 and a click at
    // depth 2, rows 4, 7 and 8 are in range.
    auto inRange = [&](int32 index, int32 depth, int32 anchor, int32 end) {
        return index >= std::min(anchor, end) && index <= std::max(anchor, end) &&
               (crossLevel || depth == clicked.depth);
    };
    int32 anchor = clicked.index;
    // No row has the index -1, so the first pass always selects, even if the button is already up
    // by then.
    int32 lastRow = -1;
    int32 mouseRow = clicked.index;
    std::set<int32> remembered;
    bool firstPass = true;
    const int32 count = getRowCount();
    for (;;)
    {
        if (mouseRow != lastRow)
        {
            if (band)
                band->hide();
            GTreeRow row;
            URect r;
            if (multi && firstPass)
            {
                if (mods & kShiftKey)
                {
                    // A Shift click extends from the first selected entry. If that entry is at row
                    // 3 and row 7 is clicked, the range is 3 to 7; if it has no row, the clicked
                    // row stays the anchor.
                    if (GTreeEntry* first = selection->getFirstEntry())
                    {
                        const int32 at = getRowOfEntry(first);
                        if (at >= 0)
                            anchor = at;
                    }
                    // Selected entries outside the range leave it.
                    std::vector<GTreeEntry*> selected;
                    // The entries are copied out first because unselectRow removes from the same
                    // selection that the iterator walks.
                    CmIterator* stored = selection->getEntries().newIterator();
                    while (CmObject* object = stored->next())
                        selected.push_back(static_cast<GTreeEntry*>(object));
                    delete stored;
                    for (GTreeEntry* entry : selected)
                    {
                        GTreeRow at;
                        at.entry = entry;
                        if (!findRow(at) || !inRange(at.index, at.depth, anchor, clicked.index))
                        {
                            URect atRect;
                            getRowRect(at, atRect);
                            unselectRow(at, atRect);
                        }
                    }
                    for (int32 i = std::min(anchor, clicked.index); i <= std::max(anchor, clicked.index); ++i)
                        if (rowAt(i, row, r) && inRange(i, row.depth, anchor, clicked.index))
                        {
                            // Rows of the range that were selected before this click are
                            // remembered, so that shrinking the range later in the drag does not
                            // unselect them.
                            if (selection->containsEqual(row.entry))
                                remembered.insert(i);
                            else
                                setRowSelected(row, r, false);
                        }
                }
                else
                {
                    setRowSelected(clicked, rect, true);
                    if (getOptions() & kSendEntrySelected)
                        sendEntrySelected(clicked.entry);
                }
            }
            else if (multi)
            {
                // Only rows between the previous and the present mouse row can change state. With
                // the anchor at 5 and a move from 8 to 6, rows 6 to 8 are visited: 6 stays
                // selected, 7 and 8 are unselected.
                const int32 low = std::min(lastRow, mouseRow);
                const int32 high = std::max(lastRow, mouseRow);
                for (int32 i = low; i <= high; ++i)
                {
                    if (!rowAt(i, row, r))
                        continue;
                    const bool inside = inRange(i, row.depth, anchor, mouseRow);
                    const bool isSelected = selection->containsEqual(row.entry);
                    if (inside && !isSelected)
                        setRowSelected(row, r, false);
                    else if (!inside && isSelected && !remembered.count(i) && i != anchor)
                        unselectRow(row, r);
                }
            }
            else if (rowAt(mouseRow, row, r))
                setRowSelected(row, r, true);
            lastRow = mouseRow;
        }
        firstPass = false;
        if ((options & kClickSelectOnly) || !UMouseTracking::isButtonDown())
            break;
        UMouseTracking::pause();
        UPoint mouse = UMouseTracking::getGlobalMouse();
        globalToLocal(mouse);
        URect visible;
        getVisiblePart(visible);
        if (!visible.pointInside(mouse))
        {
            if (band)
                band->hide();
            // Scrolling while the mouse is outside lets the range grow past the visible rows. The
            // band is hidden before the content moves under it.
            scrollPointIntoView(mouse);
        }
        if (band)
            band->moveTo(mouse);
        // With 10 rows a result of 14 becomes 9 and one of -1 becomes 0. The inner max keeps the
        // upper bound from dropping below 0 when there are no rows, which std::clamp requires.
        mouseRow = std::clamp(getRowAt(mouse.v), 0, std::max(count - 1, 0));
    }
    if (band)
    {
        band->hide();
        band->release();
    }
    return lastRow != clicked.index;
}

bool GTreeViewer::clickExpander(const UPoint& point, const GTreeRow& row)
{
    GTree* tree = getTree();
    if (!tree || !row.entry || row.depth < 1 || (options & kExpandAll))
        return false;
    if (!tree->hasSubEntries(row.entry, !(options & kShowLeaves)))
        return false;
    URect box = getExpanderRect(UPoint(leftMargin + kIndent * row.depth, getRowTop(row.index)));
    // The negative inset grows the box by 2 on each side, so a press just beside the expander
    // still counts.
    box.inset(-2);
    box.offset(getColumnOffset(), 0);
    if (!box.pointInside(point))
        return false;
    if (informer && informer->onExpanderClick(row.entry))
        return true;
    GTreeEntry* entry = row.entry;
    // Collapsing a branch that holds the current entry would leave the selection on a hidden row,
    // so the entry being collapsed takes over first.
    if (GTreeRows::isExpanded(entry) && current && entry->isAncestorOf(current, true))
    {
        getSelection()->removeAll();
        current = entry;
        setOpenEntry(entry);
        getSelection()->add(entry);
        changed(1);
    }
    // Worked out before setExpanded, which changes both conditions, so that the cursor is reset
    // exactly when it was set. It applies only when an entry without sub entries so far is being
    // expanded.
    const bool busy = !GTreeRows::isExpanded(entry) && !entry->hasSubEntries();
    if (busy)
        UController::setBusyCursor(true);
    tree->setExpanded(entry, !GTreeRows::isExpanded(entry));
    if (busy)
        UController::setBusyCursor(false);
    updateSize(true, true);
    redrawVisiblePart();
    return true;
}

bool GTreeViewer::clickExpanderAt(const UPoint& point)
{
    GTreeRow row;
    return getRowAtPoint(point, row) && clickExpander(point, row);
}

void GTreeViewer::setRowSelected(const GTreeRow& row, const URect& rect, bool exclusive)
{
    GTreeSelection* selection = getTreeSelection();
    GTree* tree = getTree();
    if (!selection || !tree || !row.entry)
        return;
    GTreeEntry* entry = row.entry;
    const bool crossLevel = informer && (informer->getFlags() & kInformerCrossLevel);
    // Adding works only beside the current entry: a row under another parent replaces the
    // selection even when exclusive is false, unless the informer allows crossing levels. The
    // current entry does not change here, so later rows are compared with the same one.
    if (current && !exclusive &&
        (crossLevel || GTreeRows::parentEntry(entry) == GTreeRows::parentEntry(current)))
    {
        selection->add(entry);
        if (rect.isEmpty() || !isAttached())
            return;
        if (isDrawingDeferred() || (options & kTransparent))
            invalidate(rect);
        else
        {
            UDrawPort port(this);
            drawLabel(port, rect, entry, false, true);
            setHighlightedText(false);
        }
        return;
    }
    if (entry == current && selection->containsEqual(entry))
    {
        // With the entry alone in the selection there is nothing to do. With three selected, the
        // other two are dropped and the entry stays.
        if (selection->getCount() < 2)
            return;
        selection->setActive(false);
        selection->removeAll();
        selection->add(entry);
        selection->setActive(true);
        redrawVisiblePart();
        return;
    }
    UWindow::DrawingDeferrer defer(static_cast<UView*>(this));
    selection->setActive(false);
    selection->removeAll();
    // No entry is current while setOpenEntry runs. The new one is set afterwards, and the
    // selection becomes active again only once it holds the entry.
    current = nullptr;
    if (entry->getFlags() & GTreeEntry::kMayHaveEntries)
        setOpenEntry(entry);
    current = entry;
    selection->add(entry);
    redrawVisiblePart();
    selection->setActive(true);
}

void GTreeViewer::unselectRow(const GTreeRow& row, const URect& rect)
{
    GSelection* selection = getSelection();
    // When remove finds nothing to take out, the row already looks unselected and is not redrawn.
    // The current entry is not touched, even if it is the one removed.
    if (!selection || !row.entry || !selection->remove(row.entry) || rect.isEmpty() || !isAttached())
        return;
    if ((options & kTransparent) || isDrawingDeferred())
    {
        invalidate(rect);
        return;
    }
    UDrawPort port(this);
    if (informer)
        port.setBrush(*informer->getAppearance().getBackground());
    // The fill wipes the lines as well as the label, so column lines, row lines and label are
    // drawn again in that order.
    port.fillRect(URect(rect.left, rect.top, rect.right + 1, rect.bottom));
    drawColumnLines(port, rect);
    drawRowLines(port, rect);
    drawLabel(port, rect, row.entry, false, true);
    setHighlightedText(false);
}
