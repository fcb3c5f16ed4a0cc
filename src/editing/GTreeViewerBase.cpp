/*
 * Turns rows of an expandable tree into a scrollable view that can be driven by keys, selected
 * from, searched by typing and edited in place. Nearly every operation goes through findRow, which
 * completes a row from either its entry or its index; the resulting row then goes to getRowRect,
 * setRowSelected, unselectRow or drawRow, whose work a derived viewer can supply. The current
 * entry is the starting point for key movement and type-ahead, while the selection is a separate
 * object. One edit control at a time is opened and closed through setEditControl, guarded by a
 * flag that all viewers share.
 */
#include "editing/GTreeViewerBase.h"

#include <algorithm>
#include <cstring>

#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeIterator.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeRows.h"
#include "editing/GTreeSelection.h"
#include "frame/UController.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UTextEdit.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UScrollView.h"
#include "gui/values/UValue.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UWindow.h"

bool GTreeViewerBase::highlightedText = false;

namespace {


// Virtual key codes of the named keys.
constexpr uint8 kKeyReturn = 4;
constexpr uint8 kKeyEscape = 6;
constexpr uint8 kKeyEnd = 9;
constexpr uint8 kKeyHome = 10;
constexpr uint8 kKeyLeft = 11;
constexpr uint8 kKeyUp = 12;
constexpr uint8 kKeyRight = 13;
constexpr uint8 kKeyDown = 14;
constexpr uint8 kKeyPageUp = 15;
constexpr uint8 kKeyPageDown = 16;

// The in-place edit's process-wide state: the tag counter, the guard of
// setEditControl and the row rectangle of the last rename.
int32 editTagCounter = -1000;
bool settingEditControl = false;
URect renameRect;

// Delivers what is pending on the enclosing scroll view's vertical value, so
// visible rectangles are computed from where the content really is.
void deliverScrollChanges(UView* view)
{
    // Without an enclosing scroll view, or with one that has no vertical value, there is nothing
    // to deliver and the call does nothing.
    if (auto* scrollView = dynamic_cast<UScrollView*>(view->findScrollView()))
        if (UValue* value = scrollView->getVerticalScrollValue())
            FDependencies::instance()->deliverDeferredChanges(value);
}

}  // namespace

CmObject* GTreeViewerBase::clone() const
{
    // A copy would share informer, columns, edit control and key selector
    // without holding them.
    return nullptr;
}

GTreeViewerBase::GTreeViewerBase() = default;

// Registers with three parties: it holds a reference on the informer, is in its viewer list, and
// is a dependent of both the tree and the columns. The destructor undoes each of these, so a new
// registration here needs its counterpart there. A null informer is accepted and leaves the viewer
// without tree and columns.
GTreeViewerBase::GTreeViewerBase(const URect& frame, GTreeInformer* treeInformer, bool keepColumnFlags)
    : GViewer(frame, nullptr), informer(treeInformer)
{
    if (informer)
    {
        informer->addRef();
        informer->addViewer(this);
        if (GTree* tree = informer->getTree())
            tree->addDependent(this);
    }
    setFocusable(true);
    getSelection();
    auto* list = new UColumnList(3);
    if (informer && informer->initColumns(nullptr, list, keepColumnFlags))
    {
        // The list's creation reference passes to the viewer, so there is no addRef here, unlike
        // in setColumnList, where the caller keeps its own reference. Either way the viewer holds
        // exactly one, which setColumnList later releases.
        columns = list;
        columns->addDependent(this);
        if (!keepColumnFlags && columns->getCount() > 0)
            columns->getColumn(0)->flags &= ~UColumn::kMovable;
    }
    else
        list->release();
}

GTreeViewerBase::~GTreeViewerBase()
{
    // Must come first: ending an edit hands the text to the informer, which is released further
    // down.
    setEditControl(nullptr);
    // A reset message still queued for this viewer must not reach it dead;
    // the edit it was about is already ended above.
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(static_cast<CmObject*>(static_cast<GViewer*>(this)));
    delete keyWalk;
    keyWalk = nullptr;
    if (informer)
    {
        // The tree is reached through the informer, so it has to be left before the informer is
        // released.
        if (GTree* tree = informer->getTree())
            tree->removeDependent(this);
        informer->removeViewer(this);
        informer->release();
        informer = nullptr;
    }
    setColumnList(nullptr);
    if (keySelector)
        keySelector->release();
    keySelector = nullptr;
}

GTree* GTreeViewerBase::getTree() const
{
    return informer ? informer->getTree() : nullptr;
}

GTreeSelection* GTreeViewerBase::getTreeSelection()
{
    return dynamic_cast<GTreeSelection*>(getSelection());
}

GSelection* GTreeViewerBase::createSelection()
{
    return new GTreeSelection(static_cast<GViewer*>(this));
}

// Takes its own reference on the list and returns false when that list is already set. That early
// exit also keeps the release below from dropping the last reference on a list about to be used
// again. Null is allowed and leaves the viewer without columns.
bool GTreeViewerBase::setColumnList(UColumnList* list)
{
    if (list == columns)
        return false;
    if (columns)
    {
        columns->removeDependent(this);
        columns->release();
    }
    columns = list;
    if (columns)
    {
        // Clearing kMovable changes the column itself, so everyone else who uses the same list
        // sees it too.
        if (isKindOf("GTreeViewer") && columns->getCount() > 0)
            columns->getColumn(0)->flags &= ~UColumn::kMovable;
        columns->addRef();
        columns->addDependent(this);
    }
    // A detached viewer needs no update here, because attached() computes the size from the rows
    // anyway.
    if (isAttached())
    {
        updateSize(true, false);
        redrawVisiblePart();
    }
    return true;
}

// Keeps the kTypeAhead option and the selector object in step: the object exists only while the
// option was last switched on here. Repeating the same value neither makes a second selector nor
// releases one twice.
void GTreeViewerBase::setKeySelection(bool on)
{
    setTreeOption(kTypeAhead, on);
    if (on && !keySelector)
        keySelector = new UKeySelector(this);
    else if (!on && keySelector)
    {
        keySelector->release();
        keySelector = nullptr;
    }
}

// Only stores the margins; the view is neither resized nor redrawn here.
void GTreeViewerBase::setMargins(int32 left, int32 top)
{
    leftMargin = left;
    topMargin = top;
}

// The flag is a prohibition, so renaming is allowed as long as kInformerNoRename is clear, and
// refused without an informer. It is kept in the informer, so changing it through one viewer
// affects every viewer of that informer.
bool GTreeViewerBase::isRenameEnabled() const
{
    return informer && !(informer->getFlags() & kInformerNoRename);
}

bool GTreeViewerBase::isDragEnabled() const
{
    return informer && !(informer->getFlags() & kInformerNoDrag);
}

void GTreeViewerBase::setRenameEnabled(bool on)
{
    if (informer)
        informer->setFlags(on ? informer->getFlags() & ~kInformerNoRename : informer->getFlags() | kInformerNoRename);
}

void GTreeViewerBase::setDragEnabled(bool on)
{
    if (informer)
        informer->setFlags(on ? informer->getFlags() & ~kInformerNoDrag : informer->getFlags() | kInformerNoDrag);
}

// Never returns null. The type-ahead methods rely on this: for them null means that there is no
// row, while an entry without a name yields an empty text.
const char* GTreeViewerBase::getDisplayName(GTreeEntry* entry)
{
    GTree* tree = getTree();
    if (!entry || !tree)
        return "";
    const char* name = tree->getEntryName(entry);
    return name ? name : "";
}

// ---- rows ----

bool GTreeViewerBase::findRow(GTreeRow& row)
{
    GTree* tree = getTree();
    GTreeEntry* root = tree ? tree->getRoot() : nullptr;
    if (!root)
        return false;
    GTreeRows rows(informer, (options & kShowLeaves) != 0);
    // GTreeRows counts the root as position 0, but row indexes count only what is shown. With the
    // root hidden, an entry at position 3 gets index 2, and index 2 asks for position 3 again. The
    // hidden root itself, at position 0, is below skip and counts as no row.
    const int32 skip = (options & kHideRoot) ? 1 : 0;
    // The entry wins when both are set: its index is computed afresh and the one passed in is
    // ignored. To look up by index, the row must therefore come in with a null entry.
    if (row.entry)
    {
        const int32 position = rows.positionOf(root, row.entry);
        if (position < skip)
            return false;
        row.index = position - skip;
        row.depth = row.entry->getDepth();
        return true;
    }
    if (row.index < 0)
        return false;
    GTreeEntry* entry = rows.entryAt(root, row.index + skip);
    if (!entry)
        return false;
    row.entry = entry;
    row.depth = entry->getDepth();
    return true;
}

// Returns -1 for null and for an entry that has no row at the moment. The position is looked up on
// each call, so an index should not be kept across expanding, collapsing or other tree changes.
int32 GTreeViewerBase::getRowOfEntry(GTreeEntry* entry)
{
    GTreeRow row;
    row.entry = entry;
    return entry && findRow(row) ? row.index : -1;
}

bool GTreeViewerBase::getRowAtPoint(const UPoint& point, GTreeRow& row)
{
    // Clears what the caller passed in, since a leftover entry would make findRow ignore the
    // point.
    row = GTreeRow();
    row.index = getRowAt(point.v);
    return findRow(row);
}

bool GTreeViewerBase::getEntryAtPoint(const UPoint& point, GTreeEntry** entry, int32* index)
{
    GTreeRow row;
    if (!getRowAtPoint(point, row))
        return false;
    if (entry)
        *entry = row.entry;
    if (index)
        *index = row.index;
    return true;
}

int32 GTreeViewerBase::countVisibleDescendants(GTreeEntry* entry, bool toLastChild)
{
    if (!entry)
        return 0;
    GTreeRows rows(informer, (options & kShowLeaves) != 0);
    return toLastChild ? rows.countToLastChild(entry) : rows.countDescendantRows(entry);
}

// Adds up the visible columns that stand before the name column in list order. With visible widths
// 20 and 100 ahead of it the result is 120; a hidden column in between adds nothing. If no column
// has the name column's number, the sum of all visible widths is returned.
int32 GTreeViewerBase::getColumnOffset()
{
    if (!columns || !informer)
        return 0;
    const int32 nameColumn = informer->getNameColumn();
    int32 offset = 0;
    for (int32 i = 0; i < columns->getCount(); ++i)
    {
        UColumn* column = columns->getColumn(i);
        if (column->number == nameColumn)
            break;
        if (column->is(UColumn::kVisible))
            offset += column->width;
    }
    return offset;
}

// Returns a column number, not a position in the list. An x outside the columns counts as the last
// visible column, unless kLastColumnLine is set, which gives 0.
int32 GTreeViewerBase::getColumnAt(int32 x)
{
    if (!columns)
        return 0;
    const int32 number = columns->getColumnNumberAt(x);
    if (number >= 0)
        return number;
    if (options & kLastColumnLine)
        return 0;
    const int32 visible = columns->countVisible();
    return visible > 0 ? columns->getVisibleColumnNumber(visible - 1) : 0;
}

// ---- sizing and scrolling ----

void GTreeViewerBase::updateSize(bool fromRows, bool withHeight)
{
    URect size;
    // Without columns, or with fromRows, getExtent decides both dimensions and withHeight has no
    // effect. Otherwise the width comes from the columns, and the height stays as it is unless
    // withHeight asks for the row count, with the top margin counted above and below the rows.
    if (!columns || fromRows)
        getExtent(size);
    else
    {
        size = getBounds();
        size.right = size.left + columns->getVisibleWidth();
        if (withHeight)
            size.bottom = size.top + getRowCount() * kRowHeight + 2 * topMargin;
    }
    int32 width = size.getWidth();
    int32 height = size.getHeight();
    // The view is never made smaller than its parent, so the area beside and below a short tree
    // still belongs to this view. For example, content 80 high in a parent 300 high gives a height
    // of 300.
    if (UView* parent = getParent())
    {
        width = std::max(width, parent->getWidth());
        height = std::max(height, parent->getHeight());
    }
    const URect& frame = getFrame();
    const URect placed(frame.left, frame.top, frame.left + width, frame.top + height);
    if (placed == frame)
        return;
    if (UView* parent = getParent())
        parent->placeSubView(this, placed, true);
    else
        setFrame(placed, false);
}

// Pending scroll changes are delivered first, so this call can move the content as a side effect.
// When nothing is visible the result is an empty rectangle rather than an untouched one.
void GTreeViewerBase::getVisiblePart(URect& rect)
{
    deliverScrollChanges(this);
    if (!getVisibleRect(rect))
        rect = URect(0, 0, 0, 0);
}

void GTreeViewerBase::redrawVisiblePart()
{
    URect visible;
    getVisiblePart(visible);
    if (!visible.isEmpty())
        redraw(visible);
}

void GTreeViewerBase::invalidateBand(int32 top, int32 bottom)
{
    invalidate(URect(0, top, getWidth(), bottom));
}

bool GTreeViewerBase::scrollRowIntoView(int32 row)
{
    URect visible;
    getVisiblePart(visible);
    const int32 top = getRowTop(row);
    // The band takes its left and right from the visible part, so bringing a row into view asks
    // for vertical movement only.
    const URect band(visible.left, top, visible.right, top + kRowHeight);
    if (top < visible.top || top + kRowHeight > visible.bottom)
        scrollRectIntoView(band);
    return true;
}

void GTreeViewerBase::scrollEntryIntoView(GTreeEntry* entry, bool withChildren)
{
    if (!entry)
        return;
    const int32 index = getRowOfEntry(entry);
    if (index < 0)
        return;
    if (withChildren && isKindOf("GTreeViewer"))
    {
        URect visible;
        getVisiblePart(visible);
        const int32 top = getRowTop(index);
        // The band covers the entry and its descendant rows: three descendants make it four rows
        // high.
        const URect band(visible.left, top, visible.right,
                         top + kRowHeight * (1 + countVisibleDescendants(entry, false)));
        if (!visible.rectInside(band))
            scrollRectIntoView(band);
        return;
    }
    scrollRowIntoView(index);
}

// Does no drawing itself. The viewer is a dependent of the tree, so its own refresh comes from the
// change notice, as it does for other dependents.
void GTreeViewerBase::expandAllEntries(bool expand)
{
    if (GTree* tree = getTree())
    {
        tree->setAllExpanded(expand);
        tree->changed(1);
    }
}

bool GTreeViewerBase::attached(UView* newParent)
{
    updateSize(true, true);
    return GViewer::attached(newParent);
}

// ---- current entry and selection ----

bool GTreeViewerBase::selectRow(GTreeRow& row, bool scroll)
{
    if (!findRow(row))
        return false;
    if (scroll && isAttached())
        scrollRowIntoView(row.index);
    URect rect;
    getRowRect(row, rect);
    setRowSelected(row, rect, true);
    if (getOptions() & kSendEntrySelected)
        sendEntrySelected(row.entry);
    return true;
}

void GTreeViewerBase::redrawEntry(GTreeEntry* entry, int32 index, bool drawBackground, bool noWindowRedraw)
{
    if (!entry && index < 0)
        return;
    GTreeRow row;
    row.entry = entry;
    row.index = entry ? -1 : index;
    if (findRow(row))
        drawRow(row, drawBackground, noWindowRedraw);
}

// An entry without a row is ignored and leaves the current entry as it was. A null entry clears
// the current entry but not the selection; collapsePrevious then decides only whether the old row
// is redrawn, and nothing is collapsed here.
void GTreeViewerBase::scrollToEntry(GTreeEntry* entry, bool collapsePrevious, bool scroll)
{
    if (entry)
    {
        GTreeRow row;
        row.entry = entry;
        if (findRow(row))
            selectRow(row, scroll);
        return;
    }
    if (isAttached() && collapsePrevious && current)
    {
        GTreeEntry* old = current;
        // Cleared before the redraw, so that drawing the old row no longer finds it to be the
        // current one.
        current = nullptr;
        redrawEntry(old, -1, true, false);
    }
    current = nullptr;
}

void GTreeViewerBase::selectAll(bool all)
{
    GSelection* selection = getSelection();
    if (!selection)
        return;
    // The selection is inactive while it is emptied and refilled, and the visible part is redrawn
    // once at the end instead of row by row.
    selection->setActive(false);
    selection->removeAll();
    if (all)
        if (GTreeIterator* rows = newRowIterator())
        {
            while (GTreeEntry* entry = rows->next())
                selection->add(entry);
            delete rows;
        }
    selection->setActive(true);
    redrawVisiblePart();
}

bool GTreeViewerBase::selectMatching(GTreeFilter* filter)
{
    GTree* tree = getTree();
    if (!tree || !filter)
        return false;
    CmLinkedList found;
    if (!tree->findEntries(*filter, &found) || found.isEmpty())
        return false;
    // Everything is collapsed first and then only the ancestors of matches are expanded, so the
    // tree ends up open just along the paths to them. When nothing matches, the method has already
    // returned and the expansion state is untouched.
    tree->setAllExpanded(false);
    GSelection* selection = getSelection();
    selection->removeAll();
    CmIterator* iterator = found.newIterator();
    while (CmObject* object = iterator->next())
    {
        auto* entry = static_cast<GTreeEntry*>(object);
        selection->add(entry);
        for (GTreeEntry* parent = GTreeRows::parentEntry(entry); parent; parent = GTreeRows::parentEntry(parent))
            if (!GTreeRows::isExpanded(parent))
                tree->setExpanded(parent, true);
    }
    delete iterator;
    // Expanding and collapsing changed the number of rows, so the size must be right before
    // scrolling to a row.
    updateSize(true, true);
    current = static_cast<GTreeEntry*>(found.at(0));
    redrawVisiblePart();
    const int32 index = getRowOfEntry(current);
    if (index >= 0)
        scrollRowIntoView(index);
    return true;
}

void GTreeViewerBase::selectEntries(CmContainer* entries, bool scroll)
{
    GSelection* selection = getSelection();
    if (!entries || !selection || entries->getCount() == 0)
        return;
    // A single entry takes the normal path, with its exclusive selection and optional window
    // message. With several entries the first becomes current and no message is sent.
    if (entries->getCount() == 1)
    {
        scrollToEntry(static_cast<GTreeEntry*>(entries->at(0)), false, scroll);
        return;
    }
    current = static_cast<GTreeEntry*>(entries->at(0));
    selection->removeAll();
    for (int32 i = 0; i < entries->getCount(); ++i)
        selection->add(entries->at(i));
    if (scroll && isAttached())
    {
        URect bounds;
        URect visible;
        getVisiblePart(visible);
        if (getSelectionBounds(selection, bounds) && !bounds.isEmpty())
        {
            // The sides are replaced by those of the visible part so that the view does not move
            // horizontally.
            bounds.left = visible.left;
            bounds.right = visible.right;
            scrollRectIntoView(bounds);
        }
    }
    redrawVisiblePart();
}

void GTreeViewerBase::sendEntrySelected(GTreeEntry* entry)
{
    UView* window = getWindow();
    if (!window || !entry)
        return;
    auto* message = new FMessage("Entry Selected");
    message->setObjectAttr("Viewer", static_cast<GViewer*>(this), 0);
    message->setObjectAttr("Entry", entry, 0);
    window->notify(message);
    message->release();
}

// Passes the window a temporary value carrying the tag, as though a value with that tag had
// changed. The value is released right after the call.
void GTreeViewerBase::postDefaultAction(int32 tag)
{
    UView* window = getWindow();
    if (!window)
        return;
    auto* value = new UValue;
    value->setTag(tag);
    value->setValue(1);
    window->update(value, 1);
    value->release();
}

bool GTreeViewerBase::setEntrySelected(GTreeEntry* entry, bool select)
{
    GTreeRow row;
    row.entry = entry;
    if (!entry || !findRow(row))
        return false;
    URect rect;
    getRowRect(row, rect);
    // Without kMultiSelect, selecting an entry replaces the previous selection; with it, the entry
    // is added.
    if (select)
        setRowSelected(row, rect, !(options & kMultiSelect));
    else
        unselectRow(row, rect);
    return true;
}

// ---- type-ahead ----

const char* GTreeViewerBase::beginRows(int32& index, GTreeIterator*& iterator)
{
    iterator = newRowIterator();
    index = 0;
    if (!iterator)
        return nullptr;
    if (iterator->isDone())
        return nullptr;
    if (current)
    {
        while (!iterator->isDone() && iterator->current() != current)
        {
            iterator->next();
            ++index;
        }
        if (iterator->isDone())
            rewindRows(index, iterator);
    }
    return getDisplayName(iterator->current());
}

void GTreeViewerBase::rewindRows(int32& index, GTreeIterator* iterator)
{
    iterator->first();
    // Steps over the hidden root so that index 0 again means the first row shown.
    if (options & kHideRoot)
        iterator->next();
    index = 0;
}

// Wraps from the last row to the first, so a search begun in the middle also reaches the rows
// above. As long as there are rows it never returns null, so the caller must stop by itself, for
// instance when it is back at the starting index.
const char* GTreeViewerBase::nextRow(int32& index, GTreeIterator* iterator)
{
    if (!iterator)
        return nullptr;
    iterator->next();
    ++index;
    if (iterator->isDone())
        rewindRows(index, iterator);
    return iterator->isDone() ? nullptr : getDisplayName(iterator->current());
}

// Ends a walk and always deletes the iterator. The index only says whether to select: a negative
// one leaves the selection alone, otherwise the entry under the iterator is selected, whatever the
// index is.
void GTreeViewerBase::endRows(int32 index, GTreeIterator* iterator)
{
    if (iterator && index >= 0 && !iterator->isDone())
    {
        GTreeRow row;
        row.entry = iterator->current();
        selectRow(row, true);
    }
    delete iterator;
}

// The context is the row iterator, owned by the walk until selectItem deletes it. Each successful
// call therefore needs one selectItem, with a negative index if nothing was found, and the context
// must not be used afterwards.
const char* GTreeViewerBase::getFirstItem(int32& index, void*& context)
{
    GTreeIterator* iterator = nullptr;
    const char* text = beginRows(index, iterator);
    if (!text)
    {
        delete iterator;
        context = nullptr;
        return nullptr;
    }
    context = iterator;
    return text;
}

const char* GTreeViewerBase::getNextItem(int32& index, void* context)
{
    return nextRow(index, static_cast<GTreeIterator*>(context));
}

void GTreeViewerBase::selectItem(int32 index, void* context)
{
    endRows(index, static_cast<GTreeIterator*>(context));
}

// ---- keys and hover ----

bool GTreeViewerBase::onKeyDown(const UKeyCode& key)
{
    // Type-ahead sees each key first; what it takes never reaches the navigation below. From there
    // on, false means that the key was not used here.
    if (keySelector && keySelector->onKey(key))
        return true;
    const uint8 code = key.virtualKey;
    const uint8 mods = key.modifiers;
    const int32 count = getRowCount();
    auto selectIndex = [&](int32 index) {
        GTreeRow row;
        row.index = index;
        return selectRow(row, true);
    };
    switch (code)
    {
    case kKeyLeft:
    case kKeyRight:
        if (mods != 0)
            return false;
        if (current)
        {
            stepLeftRight(code == kKeyLeft);
            return true;
        }
        return count > 0 && selectIndex(0);
    case kKeyEnd:
    case kKeyHome:
    {
        if (mods != 0 || count == 0)
            return false;
        const int32 index = code == kKeyHome ? 0 : count - 1;
        GTreeRow row;
        row.index = index;
        // When the current entry is already at that end the key counts as handled, without
        // selecting again or sending another message.
        if (findRow(row) && row.entry == current)
            return true;
        return selectIndex(index);
    }
    case kKeyReturn:
        if (options & kDefaultAction)
        {
            postDefaultAction(1);
            return false;
        }
        return current ? openCurrent() || true : false;
    case kKeyEscape:
        if (UView* window = getWindow(); window && window->isKindOf("UPopupWindow"))
        {
            static_cast<UWindow*>(window)->close();
            return true;
        }
        return false;
    case kKeyUp:
    case kKeyDown:
    case kKeyPageUp:
    case kKeyPageDown:
        break;
    default:
        return false;
    }
    const bool shift = mods == UKeyCode::kShift;
    // Only plain keys, or Shift where several entries may be selected, move through the rows. Any
    // other modifier leaves the key to others, and does so before an open edit is ended.
    if (mods != 0 && !(shift && (options & kMultiSelect)))
        return false;
    setEditControl(nullptr);
    if (count == 0)
        return false;
    if (!current)
        return selectIndex(0);
    URect visible;
    getVisiblePart(visible);
    // At least one row, so paging still moves when less than a full row is visible.
    const int32 page = std::max(visible.getHeight() / kRowHeight, 1);
    if (shift)
    {
        GTreeSelection* selection = getTreeSelection();
        if (!selection || selection->getEntries().isEmpty())
            return selectIndex(getRowOfEntry(current));
        // The first entry of the selection is the fixed end of the range and the last one is the
        // end that moves.
        const int32 anchor = getRowOfEntry(selection->getFirstEntry());
        const int32 end = getRowOfEntry(selection->getLastEntry());
        if (anchor < 0 || end < 0)
            return true;
        GTreeRow row;
        URect rect;
        if (code == kKeyUp || code == kKeyDown)
        {
            const bool up = code == kKeyUp;
            // Moving toward the anchor shrinks the range, moving away extends it. With the anchor
            // at row 4 and the end at row 7, Up unselects row 7; with both at row 4, Up adds row
            // 3, and Down after that unselects row 3 again.
            if (end != anchor && (up ? end > anchor : end < anchor))
            {
                row.index = end;
                if (findRow(row) && getRowRect(row, rect))
                    unselectRow(row, rect);
                else if (row.entry)
                    unselectRow(row, URect());
            }
            else
            {
                row.index = end + (up ? -1 : 1);
                // Past the first or last row there is nothing to add, and the key is still
                // consumed.
                if (!findRow(row))
                    return true;
                getRowRect(row, rect);
                setRowSelected(row, rect, false);
            }
        }
        else
        {
            row.index = end;
            if (findRow(row))
            {
                getRowRect(row, rect);
                setRowSelected(row, rect, false);
            }
        }
        if (row.index >= 0)
            scrollRowIntoView(row.index);
        return true;
    }
    const int32 at = getRowOfEntry(current);
    int32 target = at;
    switch (code)
    {
    case kKeyUp:
        if (at <= 0)
            return true;
        target = at - 1;
        break;
    case kKeyDown:
        target = at + 1;
        break;
    case kKeyPageUp:
        target = std::max(at - page, 0);
        break;
    default:
        target = std::min(at + page, count - 1);
        break;
    }
    // The current entry may have no row, for instance inside a collapsed branch. Movement then
    // starts at the first row, except for Up, which has returned above.
    if (at < 0)
        target = 0;
    if (target >= count)
        return true;
    selectIndex(target);
    return true;
}

bool GTreeViewerBase::onMouseUp(const UPoint&)
{
    return true;
}

bool GTreeViewerBase::onMouseEnter()
{
    return editControl == nullptr;
}

bool GTreeViewerBase::onMouseMove(const UPoint& point)
{
    if ((options & kHoverTracking) && informer)
    {
        GTreeRow row;
        const bool found = getRowAtPoint(point, row);
        informer->onHover(found ? row.entry : nullptr, found ? row.index : -1, columns ? getColumnAt(point.h) : -1);
    }
    return editControl == nullptr;
}

bool GTreeViewerBase::onMouseLeave()
{
    if ((options & kHoverTracking) && informer)
        informer->onHover(nullptr, -1, -1);
    return true;
}

// ---- renaming in place ----

int32 GTreeViewerBase::takeEditTag()
{
    if (editTagCounter <= -10000)
        editTagCounter = -1000;
    return editTagCounter--;
}

bool GTreeViewerBase::renameEntry(GTreeEntry* entry)
{
    GTreeRow row;
    row.entry = entry;
    URect rect;
    if (!entry || !findRow(row) || !getRowRect(row, rect))
        return false;
    return beginRename(entry, rect);
}

bool GTreeViewerBase::beginRename(GTreeEntry* entry, const URect& rowRect)
{
    if (!entry || !informer || !(entry->getFlags() & GTreeEntry::kMovable))
        return false;
    // An entry without a data object is not put to canRename; for it the kMovable flag alone
    // decides.
    if (CmObject* data = entry->getDataObject(); data && !informer->canRename(data))
        return false;
    GTree* tree = getTree();
    const char* name = tree ? tree->getEntryName(entry) : nullptr;
    if (!name)
        return false;
    renameRect = rowRect;
    editEntry = entry;
    editColumn = informer->getNameColumn();
    editMode = -1;
    URect frame(rowRect.left + getIconWidth(entry) - 2, rowRect.top - 2, rowRect.right, rowRect.bottom + 2);
    int32 right = rowRect.right + 5;
    if (isKindOf("GTreeViewer"))
    {
        if (columns && columns->countVisible() >= 2)
        {
            int32 left = 0;
            int32 columnRight = 0;
            if (columns->getExtentAt(0, left, columnRight))
                right = std::max(right, columnRight);
        }
        else
        {
            URect visible;
            getVisiblePart(visible);
            right = std::max(right, visible.right);
        }
    }
    // Keeps a field for a short name usable. With a frame left of 58 and a right edge of 90 the
    // field would be 32 wide, so the right edge moves to 118.
    frame.right = std::max(right, frame.left + 60);
    auto* control = new UTextEdit(frame, 3, name, nullptr, 0);
    control->setAlignment(1);
    setEditControl(nullptr);
    editRect = &renameRect;
    editMode = kRenameMode;
    setEditControl(control);
    return true;
}

// The previous edit is ended before anything is stored, because its endEdit still gets the old
// rectangle through editRect and because ending it resets editMode to -1. The new control's
// reference passes to setEditControl.
void GTreeViewerBase::beginEdit(UTextEdit* control, const URect& rect, int32 mode)
{
    setEditControl(nullptr);
    renameRect = rect;
    editRect = &renameRect;
    editMode = mode;
    setEditControl(control);
}

// Ends the open edit, if there is one, and then installs the given control; null only ends. The
// caller's reference on the control is taken over and released when the edit ends.
void GTreeViewerBase::setEditControl(UTextEdit* control)
{
    // The informer's endEdit and the focus changes below can lead back here while the switch is
    // half done. Such a nested call does nothing and does not take its control. The flag is
    // shared, so this also holds for a call on another viewer.
    if (settingEditControl)
        return;
    settingEditControl = true;
    if (editControl)
    {
        UTextEdit* old = editControl;
        UValue* value = old->getValue();
        // Held because the value is still needed after the control has let go of it.
        if (value)
            value->addRef();
        // With a disabled value the edit closes without endEdit, so the typed text is not passed
        // on.
        if (value && value->isEnabled())
        {
            // Has to come before getText, which reads the value and not the control.
            auto* sync = new FMessage("SyncValue");
            old->notify(sync);
            sync->release();
            if (informer)
            {
                FString text;
                value->getText(text);
                informer->endEdit(editEntry, editColumn, text.text(), editRect ? *editRect : URect());
            }
        }
        const URect frame = old->getFrame();
        // Cleared before the control is taken out, so that code reached from the removal already
        // finds no edit open.
        editControl = nullptr;
        old->removeDependent(this);
        if (value)
        {
            value->removeDependent(this);
            // Changes still queued for the finished edit are dropped instead of being delivered
            // later.
            FDependencies::instance()->cancelDeferredChanges(value);
            value->release();
        }
        // The sub-view's reference comes back and goes with the control.
        removeSubView(old);
        invalidateBand(frame.top, frame.bottom);
        setFocusable(true);
        old->release();
        if (UController* controller = UController::getController())
            controller->setFocusView(this);
    }
    editControl = control;
    if (editControl)
    {
        UValue* value = editControl->getValue();
        if (value)
        {
            // Each edit gets its own tag, the same one that is given to setController below.
            value->setTag(takeEditTag());
            FDependencies::instance()->cancelDeferredChanges(value);
            value->addDependent(this);
        }
        if (editControl->getAlignment() == 0)
            editControl->setAlignment(1);
        if (informer)
        {
            editControl->setBrush(*informer->getAppearance().getBackground());
            editControl->setFont(*informer->getAppearance().getLabelFont());
        }
        addSubView(editControl);
        editControl->setController(static_cast<GViewer*>(this), value ? value->getTag() : 0);
        editControl->addDependent(this);
        if (UController* controller = UController::getController())
            controller->setFocusView(editControl);
        // While the control is open the viewer itself takes no focus; ending the edit turns this
        // on again and moves the focus back.
        setFocusable(false);
    }
    else
    {
        editMode = -1;
    }
    settingEditControl = false;
}

// Searches the whole tree and only compares addresses. The entry is not dereferenced, so the
// question may also be asked about a pointer whose entry may already be gone.
bool GTreeViewerBase::belongsToTree(GTreeEntry* entry)
{
    GTree* tree = getTree();
    if (!entry || !tree)
        return false;
    GTreeIterator walk(tree, 0x8);
    while (GTreeEntry* at = walk.next())
        if (at == entry)
            return true;
    return false;
}

// Ends the edit when the edited entry is the removed one or lies in the branch below it. Edits
// elsewhere in the tree go on. The informer may be given the edited entry on the way, so this has
// to run while the entry still exists.
void GTreeViewerBase::onEntryRemovedFromTree(GTreeEntry* entry)
{
    if (editEntry && (editEntry == entry || (entry && entry->isAncestorOf(editEntry, true))))
    {
        GTreeEntry* keep = editEntry;
        setEditControl(nullptr);
        (void)keep;
    }
}
