/*
 * Lays out a tree as rows of equal height and keeps three things in step: the current entry, the
 * open (marked) entry and the selection. Row geometry comes from GTreeRows and the informer.
 * scrollToEntry() and revealEntry() move all three together, and the key handlers at the end act
 * on the current entry. Notices from the selection, the tree and its entries arrive in update();
 * those for a reloading entry make the viewer let go of what lies below it, and a later notice
 * restores the open entry through pendingReopen.
 */
#include "editing/GTreeViewer.h"

#include <algorithm>
#include <vector>

#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeIterator.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeRows.h"
#include "editing/GTreeSelection.h"
#include "editing/GTreeView.h"
#include "frame/UController.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/layout/UColumnList.h"

// One slot shared by all viewers. It is filled when the open entry or an ancestor of it reloads,
// and emptied by the next entry notice that isn't about a reload.
GTreeEntry* GTreeViewer::pendingReopen = nullptr;

CmObject* GTreeViewer::clone() const
{
    return nullptr;
}

GTreeViewer::GTreeViewer() = default;

GTreeViewer::GTreeViewer(const URect& frame, GTreeInformer* treeInformer, uint32 treeOptions)
    : GTreeViewerBase(frame, treeInformer, false)
{
    // kShowLeaves is inverted: a caller who leaves the bit clear gets leaves, one who sets it
    // hides them. The two masked bits are dropped and never reach options.
    options = (treeOptions ^ kShowLeaves) & ~kColumnHeader & ~kNoFocusDrawing;
    setKeySelection((treeOptions & kTypeAhead) != 0);
    if ((options & kColumnLines) && (options & kRowLines))
        setMargins(0, 0);
    if (GTree* tree = getTree())
    {
        // Without kExpandAll only the root is opened, so its children show at the start.
        if (options & kExpandAll)
            tree->setAllExpanded(true);
        else if (tree->getRoot())
            tree->setExpanded(tree->getRoot(), true);
    }
    // The selection tells the viewer of its changes (informer, observers).
    if (GSelection* selection = getSelection())
        selection->addDependent(this);
}

GTreeViewer::~GTreeViewer()
{
    if (GSelection* selection = getSelection())
        selection->removeDependent(this);
    // The slot outlives this viewer, so it is cleared if it still names this viewer's open entry.
    if (pendingReopen && openEntry && pendingReopen == openEntry)
        pendingReopen = nullptr;
}

GTreeEntry* GTreeViewer::getDropTarget()
{
    return informer ? informer->getDropTarget() : nullptr;
}

GTreeIterator* GTreeViewer::newRowIterator()
{
    GTree* tree = getTree();
    if (!tree || !tree->getRoot())
        return nullptr;
    auto* iterator = new GTreeIterator(tree, getRowFilter());
    // The root comes first in the walk; consuming it here makes the caller's first next() yield
    // the first shown row. The caller owns the iterator.
    if (options & kHideRoot)
        iterator->next();
    return iterator;
}

int32 GTreeViewer::getRowCount()
{
    GTree* tree = getTree();
    if (!tree)
        return 0;
    GTreeRows rows(informer, (options & kShowLeaves) != 0);
    const int32 count = rows.countRows(tree->getRoot());
    // countRows() includes the root, which is taken off when hidden. If the root doesn't pass the
    // filter the count is 0, and the clamp keeps it from becoming -1.
    return (options & kHideRoot) ? std::max(count - 1, 0) : count;
}

int32 GTreeViewer::getRowTop(int32 index)
{
    return index * kRowHeight + topMargin;
}

int32 GTreeViewer::getRowAt(int32 y)
{
    // Nothing is checked against the row count, so a y below the last row gives an index that
    // findRow() has to reject.
    return (y - topMargin) / kRowHeight;
}

bool GTreeViewer::getRowRect(const GTreeRow& row, URect& rect)
{
    GTree* tree = getTree();
    if (!tree || !row.entry)
        return false;
    // An entry without a name has no rectangle, and rect is then left as the caller passed it.
    const char* name = tree->getEntryName(row.entry);
    if (!name)
        return false;
    const int32 left = getColumnOffset() + leftMargin + kIndent * row.depth;
    const int32 top = getRowTop(row.index);
    const UFont& font = *informer->getAppearance().getLabelFont();
    rect = URect(left, top, left + getIconWidth(row.entry) + UFont::getStringWidth(font, name) + 4, top + kRowHeight);
    return true;
}

void GTreeViewer::getExtent(URect& rect)
{
    int32 width = 0;
    int32 count = 0;
    GTree* tree = getTree();
    if (tree && tree->getRoot())
    {
        const UFont& font = *informer->getAppearance().getLabelFont();
        GTreeRows rows(informer, (options & kShowLeaves) != 0);
        GTreeEntry* entry = rows.passes(tree->getRoot()) ? tree->getRoot() : nullptr;
        if (entry && (options & kHideRoot))
            entry = rows.nextRow(entry);
        // The width depends on the longest name at its indent, so each shown row has to be
        // measured; this makes the call proportional to the number of rows, unlike getRowCount().
        for (; entry; entry = rows.nextRow(entry))
        {
            ++count;
            int32 w = leftMargin + kIndent * entry->getDepth() + getIconWidth(entry);
            const char* name = tree->getEntryName(entry);
            if (name && *name)
                w += UFont::getStringWidth(font, name) + 4;
            width = std::max(width, w);
        }
    }
    rect = URect(0, 0, width, count * kRowHeight + 2 * topMargin);
    // With several visible columns the measured width becomes the minimum of the name column, and
    // the extent's right edge is then the width of all visible columns together.
    if (columns && columns->countVisible() > 1 && informer)
    {
        columns->setMinWidth(informer->getNameColumn(), width + leftMargin);
        rect.right = columns->getVisibleWidth();
    }
}

// ---- current entry, open entry ----

void GTreeViewer::setOpenEntry(GTreeEntry* entry)
{
    GTree* tree = getTree();
    if (openEntry == entry || !tree)
    {
        openEntry = entry;
        return;
    }
    if (openEntry)
        tree->setMarked(openEntry, false);
    openEntry = entry;
    if (openEntry)
    {
        UController::setBusyCursor(true);
        tree->setMarked(openEntry, true);
        UController::setBusyCursor(false);
    }
}

void GTreeViewer::scrollToEntry(GTreeEntry* entry, bool collapsePrevious, bool scroll)
{
    GTree* tree = getTree();
    if (!tree || entry == current)
        return;
    // Clearing the current entry drops the open one only if they are the same; the selection stays
    // as it is.
    if (!entry)
    {
        if (openEntry == current)
            openEntry = nullptr;
        current = nullptr;
        return;
    }
    if (openEntry)
        tree->setMarked(openEntry, false);
    openEntry = nullptr;
    // Folds the path to the previous entry. The root is the one ancestor without a parent, so the
    // inner test keeps it open. Ancestors shared with the new entry are expanded again below.
    if (current && collapsePrevious && !(options & kExpandAll))
        for (GTreeEntry* ancestor = GTreeRows::parentEntry(current); ancestor;
             ancestor = GTreeRows::parentEntry(ancestor))
            if (GTreeRows::parentEntry(ancestor))
                tree->setExpanded(ancestor, false);
    current = entry;
    // An entry that may have children becomes the open one itself; for a leaf the loop below picks
    // its nearest parent.
    if (entry->getFlags() & GTreeEntry::kMayHaveEntries)
    {
        openEntry = entry;
        tree->setMarked(entry, true);
    }
    std::vector<GTreeEntry*> ancestors;
    for (GTreeEntry* ancestor = GTreeRows::parentEntry(entry); ancestor; ancestor = GTreeRows::parentEntry(ancestor))
    {
        if (!openEntry)
        {
            openEntry = ancestor;
            tree->setMarked(ancestor, true);
        }
        ancestors.push_back(ancestor);
    }
    // The list runs from the parent up, so walking it backwards expands from the root down.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        if (!GTreeRows::isExpanded(*it))
            tree->setExpanded(*it, true);
    GSelection* selection = getSelection();
    const bool wasActive = selection->isActive();
    // While the selection is inactive, add() skips its duplicate search, which removeAll() has
    // made pointless. The former state is restored afterwards, so a caller who had suspended the
    // selection finds it still suspended.
    selection->setActive(false);
    selection->removeAll();
    selection->add(entry);
    deferChanged(1);
    selection->setActive(wasActive);
    if (isAttached() && scroll)
    {
        // The size is updated before the row is looked up and scrolled to, because the expansions
        // above may have added rows. An entry with no row gives -1 and isn't scrolled to.
        updateSize(true, true);
        const int32 index = getRowOfEntry(entry);
        if (index >= 0)
            scrollRowIntoView(index);
        redrawVisiblePart();
    }
}

bool GTreeViewer::revealEntry(GTreeEntry* entry, bool force)
{
    GTree* tree = getTree();
    // When there is nothing to do the answer is force itself, so a forced call returns true even
    // for a null entry.
    if (!entry || !tree || (entry == openEntry && !force))
        return force;
    // A forced call leaves the old path expanded. Unlike scrollToEntry(), the entry itself becomes
    // the open one below, even if it is a leaf.
    if (!force && openEntry)
    {
        tree->setMarked(openEntry, false);
        for (GTreeEntry* ancestor = GTreeRows::parentEntry(openEntry); ancestor;
             ancestor = GTreeRows::parentEntry(ancestor))
            if (GTreeRows::parentEntry(ancestor))
                tree->setExpanded(ancestor, false);
    }
    openEntry = entry;
    tree->setMarked(entry, true);
    std::vector<GTreeEntry*> ancestors;
    for (GTreeEntry* ancestor = GTreeRows::parentEntry(entry); ancestor; ancestor = GTreeRows::parentEntry(ancestor))
        ancestors.push_back(ancestor);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        if (!GTreeRows::isExpanded(*it))
            tree->setExpanded(*it, true);
    current = entry;
    GSelection* selection = getSelection();
    selection->removeAll();
    selection->add(entry);
    deferChanged(1);
    if (isAttached())
    {
        updateSize(true, true);
        const int32 index = getRowOfEntry(entry);
        if (index >= 0)
            scrollRowIntoView(index);
        redrawVisiblePart();
    }
    return true;
}

void GTreeViewer::selectAll(bool all)
{
    // Unselecting, and informers that allow a selection across levels, are left to the base class.
    // Otherwise only one level is selected, found from the first selected entry.
    if (!all || (informer && (informer->getFlags() & kInformerCrossLevel)))
    {
        GTreeViewerBase::selectAll(all);
        return;
    }
    GTreeSelection* selection = getTreeSelection();
    GTree* tree = getTree();
    if (!selection || !tree || selection->getEntries().isEmpty())
        return;
    GTreeEntry* first = selection->getFirstEntry();
    GTreeEntry* container = nullptr;
    // An entry with a data object stands for its level, so its siblings are selected. One without
    // is treated as a container: it leaves the selection, is expanded if necessary, and its
    // children are selected instead.
    if (first->getDataObject())
    {
        container = GTreeRows::parentEntry(first);
        if (!container)
            return;
    }
    else
    {
        container = first;
        if (!container->hasSubEntries())
            return;
        // Reset so that the loop below makes the first child current.
        current = nullptr;
        selection->removeAll();
        if (!GTreeRows::isExpanded(container))
        {
            tree->setExpanded(container, true);
            updateSize(true, true);
        }
    }
    GTreeIterator children(tree, container, (options & kShowLeaves) ? 0x31u : 0x33u);
    while (GTreeEntry* child = children.next())
    {
        selection->add(child);
        if (!current)
            current = child;
    }
    redrawVisiblePart();
}

// ---- notifications ----

void GTreeViewer::showCurrentAfterTreeChange()
{
    GTreeEntry* parent = GTreeRows::parentEntry(current);
    if (!parent || GTreeRows::isExpanded(parent))
        return;
    GTreeEntry* reached = parent;
    // Climbs over collapsed ancestors until the next one up is expanded. If root is expanded and A
    // and B inside it are collapsed, a current entry in B moves to A, which still has a row.
    while (GTreeEntry* next = GTreeRows::parentEntry(reached))
    {
        if (GTreeRows::isExpanded(next))
            break;
        reached = next;
    }
    if (reached != current)
        GTreeViewerBase::scrollToEntry(reached, false, true);
}

void GTreeViewer::update(CmObject* subject, int32 message)
{
    if (!subject)
        return;
    if (subject == getSelection())
    {
        if (informer)
            informer->selectionChanged(this);
        changed(1);
        return;
    }
    if (subject == getTree())
    {
        // Checked before the base class handles the notice, so an open entry that has left the
        // tree isn't used any more.
        if (openEntry && !belongsToTree(openEntry))
            openEntry = nullptr;
        GTreeViewerBase::update(subject, message);
        showCurrentAfterTreeChange();
        return;
    }
    if (subject->isKindOf("GTreeEntry"))
    {
        onEntryNotice(static_cast<GTreeEntry*>(subject), message);
        return;
    }
    GTreeViewerBase::update(subject, message);
}

void GTreeViewer::onEntryNotice(GTreeEntry* entry, int32 message)
{
    GTree* tree = getTree();
    if (!tree)
        return;
    // A reload replaces what lies below the entry. The selection holds its entries without
    // references, so pointers to descendants must be dropped now, while the old children can still
    // be walked.
    if (entry->getFlags() & GTreeEntry::kReloading)
    {
        onEntryRemovedFromTree(entry);
        if (openEntry && (openEntry == entry || entry->isAncestorOf(openEntry, true)))
        {
            pendingReopen = entry;
            // An open entry below goes with the reload: it is neither
            // unmarked nor looked at again.
            if (openEntry != entry)
                openEntry = nullptr;
        }
        if (current && current != entry && entry->isAncestorOf(current, true))
            current = nullptr;
        GSelection* selection = getSelection();
        if (selection && !selection->isEmpty() && entry->hasSubEntries())
        {
            GTreeIterator inside(tree, entry, 0x9);
            while (GTreeEntry* child = inside.next())
                selection->remove(child);
        }
        return;
    }
    // The remembered entry is used only while it is in the tree again: after
    // a deletion it may be gone for good.
    if (pendingReopen)
    {
        GTreeEntry* reopen = pendingReopen;
        // Emptied before use, so a notice arriving during the steps below can't restore the entry
        // twice.
        pendingReopen = nullptr;
        if (belongsToTree(reopen))
        {
            GSelection* selection = getSelection();
            selection->removeAll();
            current = reopen;
            setOpenEntry(reopen);
            selection->add(reopen);
        }
    }
    const bool redraw = (message & GTreeInformer::kRedrawNotice) != 0;
    const bool sizeChanged = (message & GTreeInformer::kSizeNotice) != 0;
    // A hidden root has no row to find or draw, so its notices apply to the whole view.
    if ((options & kHideRoot) && entry == tree->getRoot())
    {
        updateSize(true, true);
        if (redraw)
            redrawVisiblePart();
        return;
    }
    GTreeRow row;
    row.entry = entry;
    // An entry without a row, for instance under a collapsed parent, needs no drawing.
    if (!findRow(row))
        return;
    const bool loadedAndSized = (entry->getFlags() & GTreeEntry::kLoaded) && sizeChanged;
    if (loadedAndSized)
        updateSize(true, true);
    if (redraw)
    {
        // If the number or place of rows changes, the rows below shift too and the visible part is
        // redrawn; otherwise this one row is enough.
        if (loadedAndSized || (entry->getFlags() & GTreeEntry::kPlaceChanging))
            redrawVisiblePart();
        else
            drawRow(row, true, false);
    }
}

void GTreeViewer::forgetEntries()
{
    // Only pointers are compared and cleared, so this works without reading the entries. Marks and
    // selection are left alone.
    if (pendingReopen && (pendingReopen == openEntry || pendingReopen == current))
        pendingReopen = nullptr;
    current = nullptr;
    openEntry = nullptr;
}

bool GTreeViewer::openByDoubleClick(GTreeEntry* entry, int32 column)
{
    if (!entry || !informer)
        return false;
    GTreeRow row;
    row.entry = entry;
    URect rect;
    // An entry without a row can still be opened; rect then keeps its default value.
    if (findRow(row))
        getRowRect(row, rect);
    // Recorded before editCell(), because the informer is handed this viewer and may call back
    // into it.
    editEntry = entry;
    editColumn = column;
    editMode = -1;
    if (!(informer->getFlags() & kInformerNoOpen) && informer->editCell(entry, rect, column, this, 1))
        return true;
    // Informers that know only the entry action (the windows browser's).
    return informer->onEntryAction(entry, 0, column, dynamic_cast<GTreeView*>(findScrollView()), 1);
}

// ---- keys ----

bool GTreeViewer::openCurrent()
{
    // Tries three actions in turn: opening through the informer, renaming in place, and finally
    // expanding or collapsing. The result is true once there is a current entry and an informer,
    // even if the last step changes nothing.
    if (!current || !informer)
        return false;
    GTreeRow row;
    row.entry = current;
    URect rect;
    const bool hasRow = findRow(row) && getRowRect(row, rect);
    if (!(informer->getFlags() & kInformerNoOpen))
    {
        if (hasRow && columns)
        {
            int32 left = 0;
            int32 right = 0;
            // The name's rectangle is stretched to the full width of column 0. A rename that
            // follows uses the stretched one too.
            if (columns->getColumnExtent(0, left, right))
            {
                rect.left = left;
                rect.right = right;
            }
        }
        editEntry = current;
        editColumn = 0;
        editMode = -1;
        if (informer->editCell(current, rect, 0, this, 0))
            return true;
    }
    if (!(informer->getFlags() & kInformerNoRename) && hasRow && beginRename(current, rect))
        return true;
    toggleExpanded();
    return true;
}

bool GTreeViewer::selectParent()
{
    if (!current)
        return false;
    GTreeEntry* parent = GTreeRows::parentEntry(current);
    GTreeRow row;
    row.entry = parent;
    // The result stays true when there is no parent or it has no row; false means only that there
    // is no current entry.
    if (parent && findRow(row))
    {
        scrollRowIntoView(row.index);
        URect rect;
        getRowRect(row, rect);
        setRowSelected(row, rect, true);
    }
    return true;
}

void GTreeViewer::toggleExpanded()
{
    GTree* tree = getTree();
    // The root, and any entry under kExpandAll, can't be toggled by this method.
    if (!tree || !current || (options & kExpandAll) || current == tree->getRoot())
        return;
    if (tree->setExpanded(current, !GTreeRows::isExpanded(current)))
    {
        updateSize(true, true);
        redrawVisiblePart();
    }
}

void GTreeViewer::stepLeftRight(bool left)
{
    setEditControl(nullptr);
    if (!current)
        return;
    if (left)
    {
        // Left on a collapsed entry goes to its parent, on an expanded one it collapses it. Under
        // kExpandAll nothing collapses, so it goes to the parent each time.
        if (!GTreeRows::isExpanded(current) || (options & kExpandAll))
            selectParent();
        else
            toggleExpanded();
        return;
    }
    if (GTreeRows::isExpanded(current) || !current->hasSubEntries())
    {
        const int32 index = getRowOfEntry(current);
        GTreeRow row;
        row.index = index + 1;
        // For an expanded entry with visible children the next row is its first child. On the last
        // row findRow() fails and the selection stays. Without the index test, an entry with no
        // row (-1) would jump to row 0.
        if (index >= 0 && findRow(row))
            selectRow(row, true);
        return;
    }
    toggleExpanded();
}
