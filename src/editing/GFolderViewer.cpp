// The folder viewer's rows, geometry, drawing and how it follows its master,
// its tree and its column list. Mouse, keys and navigation are in
// GFolderViewerMouse.cpp.
#include "editing/GFolderViewer.h"

#include <algorithm>
#include <cstring>

#include "commands/GAction.h"
#include "containers/CmLinkedList.h"
#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeIterator.h"
#include "editing/GTreeSelection.h"
#include "editing/GTreeViewer.h"
#include "frame/UController.h"
#include "gui/controls/UTextEdit.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPen.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UScrollView.h"
#include "gui/views/UWindow.h"

namespace {

// Appearance colour roles.
constexpr int32 kFocusFrameColor = 0;
constexpr int32 kSelectionColor = 1;

// What a reload of the shown folder keeps until the folder is back: one set
// for the program, since one reload reaches every folder viewer in turn.
struct ReloadMemory
{
    // Null while no reload is being waited for; onEntryNotice tests this to tell the end of a
    // reload from an ordinary notice.
    GTreeEntry* folder = nullptr;
    int32 key = 0;
    int32 row = -1;
    CmLinkedList* objects = nullptr;

    ~ReloadMemory() { delete objects; }
    CmLinkedList& getObjects()
    {
        if (!objects)
        {
            objects = new CmLinkedList;
            objects->setOwnership(CmContainer::kShared);
        }
        return *objects;
    }
};

ReloadMemory& reloadMemory()
{
    static ReloadMemory memory;
    return memory;
}

}  // namespace

CmObject* GFolderViewer::clone() const
{
    // A copy would hold the master without a reference and release it.
    return nullptr;
}

GFolderViewer::GFolderViewer() = default;

GFolderViewer::GFolderViewer(const URect& frame, GTreeViewer* masterViewer)
    : GTreeViewerBase(frame, masterViewer ? masterViewer->getInformer() : nullptr, true), master(masterViewer)
{
    if (master)
    {
        master->addRef();
        master->addDependent(this);
    }
    editColumn = -1;
    options |= kMultiSelect;
    setOptions(getOptions() | kFullRowHighlight);
}

GFolderViewer::~GFolderViewer()
{
    // A reload still waiting for this viewer's folder is forgotten, or the next entry notice in
    // another folder viewer would be taken for its end.
    ReloadMemory& memory = reloadMemory();
    if (memory.folder && memory.folder == shownFolder)
        memory.folder = nullptr;
    if (master)
    {
        master->removeDependent(this);
        master->release();
        master = nullptr;
    }
}

// The folder is asked of the master on each call and not stored. shownFolder is only the one last
// handled, and update compares the two to see whether the master has moved on.
GTreeEntry* GFolderViewer::getFolder() const
{
    return master ? master->getOpenEntry() : nullptr;
}

// ---- rows ----

GTreeIterator* GFolderViewer::newRowIterator()
{
    GTreeEntry* folder = getFolder();
    GTree* tree = getTree();
    if (!folder || !tree)
        return nullptr;
    // The caller deletes the iterator. A row's index is its position in this filtered walk, so the
    // methods that count or look up rows must use the same filter.
    return new GTreeIterator(tree, folder, kFolderRowFilter);
}

// Completes a row from its entry or, without one, from its index; the entry wins when both are
// set. With no entry and index 2, the third entry found is filled in together with its depth. The
// search is linear, and on failure the row is left as it was.
bool GFolderViewer::findRow(GTreeRow& row)
{
    GTreeEntry* folder = getFolder();
    GTree* tree = getTree();
    if (!folder || !tree || (!row.entry && row.index < 0))
        return false;
    GTreeIterator rows(tree, folder, kFolderRowFilter);
    for (int32 index = 0; GTreeEntry* entry = rows.next(); ++index)
    {
        if (row.entry ? entry == row.entry : index == row.index)
        {
            row.entry = entry;
            row.index = index;
            row.depth = entry->getDepth();
            return true;
        }
    }
    return false;
}

int32 GFolderViewer::getRowCount()
{
    GTreeEntry* folder = getFolder();
    GTree* tree = getTree();
    if (!folder || !tree)
        return 0;
    int32 count = 0;
    GTreeIterator rows(tree, folder, kFolderRowFilter);
    while (rows.next())
        ++count;
    return count;
}

int32 GFolderViewer::getRowTop(int32 index)
{
    return index * kRowHeight;
}

int32 GFolderViewer::getRowAt(int32 y)
{
    return y / kRowHeight;
}

// With a visible name column the rectangle spans that column, less the left margin. Otherwise it
// is just as wide as the icon and the name, so the space to the right of the name lies outside it.
bool GFolderViewer::getRowRect(const GTreeRow& row, URect& rect)
{
    const int32 top = getRowTop(row.index);
    int32 left = 0;
    int32 right = 0;
    if (columns && informer && columns->getVisibleIndex(informer->getNameColumn()) >= 0 &&
        columns->getColumnExtent(informer->getNameColumn(), left, right))
    {
        rect = URect(leftMargin + left, top, right, top + kRowHeight);
        return true;
    }
    const char* name = getTree() && row.entry ? getTree()->getEntryName(row.entry) : nullptr;
    int32 width = getIconWidth(row.entry);
    if (name && informer)
        width += UFont::getStringWidth(*informer->getAppearance().getLabelFont(), name) + 4;
    rect = URect(leftMargin, top, leftMargin + width, top + kRowHeight);
    return true;
}

// With several columns their widths give the extent and the entries are merely counted; otherwise
// each entry is measured and the widest decides. A left margin of 4, an icon of 16 and a name 60
// wide need 4 + 16 + 60 + 4 = 84. Without a folder, tree or informer, rect is left untouched and
// the result is false.
bool GFolderViewer::computeExtent(URect& rect)
{
    GTreeEntry* folder = getFolder();
    GTree* tree = getTree();
    if (!folder || !tree || !informer)
        return false;
    if (columns && columns->getCount() > 1)
    {
        rect = URect(0, 0, columns->getVisibleWidth(), getRowCount() * kRowHeight + 2 * topMargin);
        return true;
    }
    const UFont& font = *informer->getAppearance().getLabelFont();
    int32 width = 0;
    int32 count = 0;
    GTreeIterator rows(tree, folder, kFolderRowFilter);
    while (GTreeEntry* entry = rows.next())
    {
        ++count;
        int32 w = leftMargin + getIconWidth(entry);
        const char* name = tree->getEntryName(entry);
        if (name && *name)
            w += UFont::getStringWidth(font, name) + 4;
        width = std::max(width, w);
    }
    rect = URect(0, 0, width, count * kRowHeight + 2 * topMargin);
    return true;
}

void GFolderViewer::getExtent(URect& rect)
{
    computeExtent(rect);
}

// Joins the full-width bands of the selected rows: rows 2 and 5 give a rectangle from the top of
// row 2 to the bottom of row 5. An empty selection gives an empty rectangle and also returns true.
bool GFolderViewer::getSelectionBounds(GSelection* selection, URect& rect)
{
    rect = URect(0, 0, 0, 0);
    auto* entries = dynamic_cast<GTreeSelection*>(selection);
    if (!entries)
        return true;
    bool first = true;
    CmIterator* stored = entries->getEntries().newIterator();
    while (CmObject* object = stored->next())
    {
        const int32 index = getRowOfEntry(static_cast<GTreeEntry*>(object));
        if (index < 0)
            continue;
        const URect band(0, getRowTop(index), getWidth(), getRowTop(index) + kRowHeight);
        // The first band replaces the initial rectangle, since joining with that one could stretch
        // the result to the origin.
        if (first)
            rect = band;
        else
            rect.join(band);
        first = false;
    }
    delete stored;
    return true;
}

GTreeEntry* GFolderViewer::getDropTarget()
{
    GTree* tree = getTree();
    // A target that is the tree's root is treated like empty space, hence the fall-through to the
    // shown folder. The result is null when there is no such target and no folder is open.
    GTreeEntry* target = informer ? informer->getDropTarget() : nullptr;
    if (target && (!tree || target != tree->getRoot()))
        return target;
    // A drop on empty space goes into the shown folder.
    return getFolder();
}

bool GFolderViewer::selectParent()
{
    return master && master->selectParent();
}

bool GFolderViewer::revealRow(int32 row)
{
    URect visible;
    getVisiblePart(visible);
    const URect band(visible.left, getRowTop(row), visible.right, getRowTop(row) + kRowHeight);
    auto* scrollView = dynamic_cast<UScrollView*>(findScrollView());
    if (!scrollView)
        return false;
    UView* parent = getParent();
    // The viewer sits directly in the scroll view or in one view inside it, so the scroll position
    // can be set here. With a scroll view further up, the band is handed to the parent in the
    // parent's coordinates.
    if (scrollView == parent || (parent && scrollView == parent->getParent()))
    {
        UValue* value = scrollView->getVerticalScrollValue();
        if (!value || (band.top >= visible.top && band.bottom <= visible.bottom))
            return false;
        const int32 unit = scrollView->getVerticalUnit();
        // The position is counted in units and the distance in pixels. With a unit of 10 at
        // position 5, a row whose top lies 20 above the visible part gives 50 - 20 = 30 and so
        // position 3. A unit of 0 or less counts as one pixel.
        int32 pixels = scrollView->getVerticalPosition() * (unit > 0 ? unit : 1);
        // A visible part lower than one row cannot hold it whole, so the row's top edge is
        // preferred.
        if (band.top < visible.top || visible.getHeight() < kRowHeight)
            pixels += band.top - visible.top;
        else
            pixels += band.bottom - visible.bottom;
        const int32 position = unit > 0 ? pixels / unit : pixels;
        if (position == scrollView->getVerticalPosition())
            return false;
        scrollView->setVerticalPosition(position);
        if (!isDrawingDeferred())
            if (UController* controller = UController::getController())
                controller->onIdle();
        return true;
    }
    URect inParent(band);
    inParent.offset(getFrame().left, getFrame().top);
    return parent && parent->scrollRectIntoView(inParent);
}

// ---- drawing ----

bool GFolderViewer::draw(const URect& updateRect)
{
    {
        UDrawPort port(this);
        drawListBackground(port, updateRect);
        if (GTreeIterator* rows = newRowIterator())
        {
            const int32 right = std::min(updateRect.right, getWidth());
            for (int32 y = 0; GTreeEntry* entry = rows->next(); y += kRowHeight)
            {
                // y is the top of the row in hand and the rows come in order from the top, so the
                // walk can end below the update area. Rows above it are passed through without
                // drawing.
                if (updateRect.bottom < y - kRowHeight)
                    break;
                if (updateRect.top < y + kRowHeight)
                    drawRowContent(port, entry, y, right, false);
            }
            delete rows;
        }
    }
    return GTreeViewerBase::draw(updateRect);
}

void GFolderViewer::drawRowContent(UDrawPort& port, GTreeEntry* entry, int32 top, int32 right, bool plain)
{
    if (!entry || !informer)
        return;
    GTreeAppearance& appearance = informer->getAppearance();
    // The clip is narrowed to the row and then to single cells. Each cell's clip is cut from the
    // row's clip again, so a cell neither paints outside the row nor loses space to its neighbour.
    // The saved clip is restored at the end because draw uses the same port for the next row.
    URect savedClip;
    port.getClipRect(savedClip);
    URect band(0, top, right, top + kRowHeight);
    URect clip(band);
    clip.intersect(savedClip);
    port.setClipRect(clip);
    const int32 rowIndex = getRowAt(top);
    const bool fullRow = (getOptions() & kFullRowHighlight) != 0;
    // The flag belongs to the viewer and chooses the font of the texts drawn after it, so it is
    // cleared before and after a row lest a selected row's state pass to the next.
    setHighlightedText(false);
    if (!plain && fullRow && getSelection() && getSelection()->containsEqual(entry))
    {
        setHighlightedText(true);
        port.setBrush(UBrush(appearance.getColor(kSelectionColor)));
        port.fillRect(URect(0, top, getWidth(), top + kRowHeight));
    }
    const bool focused = entry == current && UController::getFocusView() == this;
    const int32 nameColumn = informer->getNameColumn();
    if (columns && columns->getCount() > 1)
    {
        int32 x = 0;
        for (int32 n = 0; n < columns->countVisible(); ++n)
        {
            UColumn* column = columns->getVisibleColumn(n);
            // Cells leave one pixel free at the right: columns of 100 and 50 give the edges 0 to
            // 99 and 100 to 149.
            URect cell(x, top, x + column->width - 1, top + kRowHeight);
            x += column->width;
            URect cellClip(cell);
            cellClip.intersect(clip);
            port.setClipRect(cellClip);
            if (editControl && column->number == editColumn && rowIndex == clickRow)
                drawSubView(editControl, cell);
            else if (column->number == nameColumn)
            {
                const bool highlighted = isHighlightedText();
                bool drawn = false;
                if (entry->getDataObject())
                {
                    const int32 iconWidth = getIconWidth(entry);
                    URect text(cell);
                    if (iconWidth > 0)
                    {
                        text.left += leftMargin;
                        text.left += iconWidth + 3;
                    }
                    port.setFont(*appearance.getLabelFont(highlighted));
                    // When the informer paints the name itself, only the icon remains to be drawn.
                    // When it declines, or the entry has no data object, drawLabel does the cell.
                    drawn = informer->drawCell(entry, &port, text, nameColumn, rowIndex);
                    if (drawn && iconWidth > 0)
                        drawIcon(port, UPoint(cell.left + leftMargin, cell.top), entry);
                }
                if (!drawn)
                {
                    URect label(cell);
                    label.left += leftMargin;
                    drawLabel(port, label, entry, plain || !fullRow, false);
                    setHighlightedText(highlighted);
                }
            }
            else
            {
                port.setFont(*appearance.getLabelFont(isHighlightedText()));
                informer->drawCell(entry, &port, cell, column->number, rowIndex);
            }
            if (focused && column->number == editColumn)
            {
                port.setPen(UPen(appearance.getColor(kFocusFrameColor)));
                port.drawRect(cell);
            }
            if (x > right)
                break;
        }
    }
    else
    {
        URect label(band);
        label.left = leftMargin;
        const bool highlighted = isHighlightedText();
        const int32 width = drawLabel(port, label, entry, plain || !fullRow, false);
        setHighlightedText(highlighted);
        if (focused)
        {
            port.setPen(UPen(appearance.getColor(kFocusFrameColor)));
            port.drawRect(band);
        }
        URect extra(band);
        extra.left = leftMargin + width + 11;
        informer->drawCell(entry, &port, extra, -1, rowIndex);
    }
    setHighlightedText(false);
    port.setClipRect(savedClip);
}

// While drawing is deferred or the viewer is transparent, the row is only invalidated; if drawing
// is not deferred and plain is not set, the window is then redrawn at once. Otherwise the row is
// painted here directly, in the order background, column lines, content, row lines.
void GFolderViewer::drawRow(const GTreeRow& row, bool drawBackground, bool plain)
{
    URect visible;
    getVisiblePart(visible);
    const int32 y = getRowTop(row.index);
    const bool deferred = isDrawingDeferred();
    // A row below the visible part needs no drawing now, but with deferred drawing the view may
    // have scrolled to it by then.
    if (visible.bottom < y && !deferred)
        return;
    const URect band(visible.left, y, visible.right, y + kRowHeight);
    if (deferred || (options & kTransparent))
    {
        invalidate(band);
        if (!deferred && !plain)
            if (auto* window = dynamic_cast<UWindow*>(getWindow()))
                window->redrawWindow(true);
        return;
    }
    if (!isVisible() || !row.entry)
        return;
    // The window's surface is presented whole after drawing: drawing the
    // band straight into it does not flicker.
    UDrawPort port(this);
    if (drawBackground && informer)
    {
        port.setBrush(*informer->getAppearance().getBackground());
        port.fillRect(band);
    }
    URect savedClip;
    port.getClipRect(savedClip);
    drawColumnLines(port, band);
    drawRowContent(port, row.entry, y, band.right, plain);
    drawRowLines(port, band);
    port.setClipRect(savedClip);
}

void GFolderViewer::drawEntry(UDrawPort&, GTreeEntry* entry, bool drawBackground, bool plain)
{
    GTreeRow row;
    row.entry = entry;
    if (entry && findRow(row))
        drawRow(row, drawBackground, plain);
}

// ---- selection ----

void GFolderViewer::setRowSelected(const GTreeRow& row, const URect&, bool exclusive)
{
    GSelection* selection = getSelection();
    if (!selection || !row.entry)
        return;
    // Drawing is held back until defer goes out of scope, so the steps below appear as one change.
    UWindow::DrawingDeferrer defer(static_cast<UView*>(this));
    GTreeEntry* entry = row.entry;
    if (exclusive)
    {
        // The focused row need not be selected. If it is not, clearing the selection would not
        // touch it, so it is drawn once more by itself, with current already null so that it gets
        // no focus frame.
        if (current && !selection->containsEqual(current))
        {
            GTreeEntry* old = current;
            current = nullptr;
            GTreeRow oldRow;
            oldRow.entry = old;
            if (isAttached() && findRow(oldRow))
                drawRow(oldRow, true, true);
        }
        // The entry is already the whole selection: it just gets the focus, and the selection is
        // left alone.
        if (selection->getCount() == 1 && selection->containsEqual(entry))
        {
            current = entry;
            drawRow(row, true, false);
            return;
        }
        current = nullptr;
        selection->removeAll();
        current = entry;
        redrawVisiblePart();
    }
    if (selection->add(entry) && isAttached())
        drawRow(row, true, false);
}

void GFolderViewer::unselectRow(const GTreeRow& row, const URect&)
{
    GSelection* selection = getSelection();
    if (selection && row.entry && selection->remove(row.entry) && isAttached())
        drawRow(row, true, true);
}

// ---- changes ----

int32 GFolderViewer::notify(FMessage* message)
{
    if (message && message->is("Interpret"))
        if (auto* action = dynamic_cast<GAction*>(message->getObjectAttr("Action")))
            if (std::strcmp(action->getCategory(), "Edit") == 0 && std::strcmp(action->getName(), "Select All") == 0)
            {
                selectAll(true);
                // 1 marks the message as handled, which ends the round in
                // GEditUnitController::notify.
                return 1;
            }
    if (message && message->is("CanInterpret"))
        if (auto* action = dynamic_cast<GAction*>(message->getObjectAttr("Action")))
            if (std::strcmp(action->getCategory(), "Edit") == 0 && std::strcmp(action->getName(), "Select All") == 0)
                return GViewer::notify(message);
    return GTreeViewerBase::notify(message);
}

bool GFolderViewer::onSizeChanged(const URect& oldBounds)
{
    // The selection band reaches across the whole width, so a new width concerns the rows in full
    // and not just the strip gained or lost.
    if (oldBounds.getWidth() != getBounds().getWidth())
        invalidate(URect(0, 0, getWidth(), getHeight()));
    return UView::onSizeChanged(oldBounds);
}

// Tells the notices apart by their sender, since the viewer listens to several objects: its
// selection, the master, tree entries and the column list. What none of these cases takes goes to
// the base class.
void GFolderViewer::update(CmObject* subject, int32 message)
{
    if (!subject)
        return;
    if (subject == getSelection())
    {
        if (informer)
            informer->selectionChanged(static_cast<GViewer*>(this));
        return;
    }
    if (master && subject == static_cast<CmObject*>(static_cast<GViewer*>(master)))
    {
        // The master may announce changes that leave its open entry alone; they must not clear the
        // selection here.
        if (getFolder() != shownFolder)
            onMasterChanged();
        return;
    }
    if (subject->isKindOf("GTreeEntry"))
    {
        onEntryNotice(static_cast<GTreeEntry*>(subject), message);
        return;
    }
    if (columns && subject == columns && columns->hasFlag(UColumnList::kSortingChanged))
    {
        onColumnsChanged();
        return;
    }
    GTreeViewerBase::update(subject, message);
}

bool GFolderViewer::sortFolder(GTreeEntry* folder)
{
    GTree* tree = getTree();
    if (!columns || !columns->hasFlag(UColumnList::kSort) || !tree)
        return false;
    // The column number is raised by one so that the sign can carry the direction: column 0 gives
    // 1 or -1, column 2 gives 3 or -3. Without this, both directions of column 0 would be 0.
    const int32 key = columns->getSortingColumn() + 1;
    const int16 wanted = int16(columns->hasFlag(UColumnList::kReverseSort) ? -key : key);
    if (folder->getSortKey() == wanted)
        return false;
    folder->setSortKey(wanted);
    UController::setBusyCursor(true);
    folder->sortSubEntries(tree);
    UController::setBusyCursor(false);
    return true;
}

// The selection and focus belong to the former folder and go first. shownFolder is set before the
// column change is announced, so a further master notice for the same folder is ignored by update.
void GFolderViewer::onMasterChanged()
{
    GTreeEntry* folder = getFolder();
    if (GSelection* selection = getSelection())
        selection->removeAll();
    current = nullptr;
    editColumn = 0;
    shownFolder = folder;
    bool columnsChanged = false;
    if (folder)
    {
        current = folder->getFirstSubEntry();
        if (columns && informer)
        {
            CmObject* described = folder->getDataObject() ? folder->getDataObject() : static_cast<CmObject*>(folder);
            columnsChanged = informer->initColumns(described, columns, true);
            sortFolder(folder);
            if (columnsChanged)
            {
                columns->changed(1);
                if (!isDrawingDeferred())
                    validate(URect(0, 0, getWidth(), getHeight()));
            }
        }
    }
    if (isAttached())
    {
        updateSize(true, true);
        if (!columnsChanged)
            redrawVisiblePart();
    }
    // Announced last, when folder, columns and size are settled: dependents such as
    // GFolderTitleView read the folder during the call.
    changed(1);
}

void GFolderViewer::onColumnsChanged()
{
    GTreeEntry* folder = getFolder();
    GTree* tree = getTree();
    if (!folder || !tree)
        return;
    UController::setBusyCursor(true);
    if (columns->hasFlag(UColumnList::kDirectionToggled))
        folder->reverseSubEntries();
    else
    {
        const int32 key = columns->getSortingColumn() + 1;
        folder->setSortKey(int16(columns->hasFlag(UColumnList::kReverseSort) ? -key : key));
        folder->sortSubEntries(tree);
    }
    UController::setBusyCursor(false);
    redrawVisiblePart();
    // The master shows entries of the same tree, so its visible part has to follow the new order.
    if (master)
    {
        URect visible;
        if (master->getVisibleRect(visible) && !visible.isEmpty())
            master->redraw(visible);
    }
}

// Follows a reload in two notices: one with kReloading saves the state through beginReload and, if
// a folder was remembered, the next one without it ends the reload through endReload, whichever
// entry sent it. Other notices matter only for the shown folder itself or one of its rows.
void GFolderViewer::onEntryNotice(GTreeEntry* entry, int32 message)
{
    ReloadMemory& memory = reloadMemory();
    if (entry->hasFlag(GTreeEntry::kReloading))
    {
        beginReload(entry);
        return;
    }
    if (memory.folder)
    {
        endReload(message);
        return;
    }
    GTreeEntry* folder = getFolder();
    if (!folder)
        return;
    if (entry == folder)
    {
        // A size notice for the folder means its entries may have been replaced, so selection and
        // focus, which point to entries, are dropped before the size is taken again.
        if (message & GTreeInformer::kSizeNotice)
        {
            getSelection()->removeAll();
            current = nullptr;
        }
        updateSize(true, true);
        if (message & GTreeInformer::kRedrawNotice)
            redrawVisiblePart();
        return;
    }
    GTreeRow row;
    row.entry = entry;
    if (!findRow(row))
        return;
    const bool reloadedLazy = entry->hasFlag(GTreeEntry::kLoaded) && (message & GTreeInformer::kSizeNotice);
    if (reloadedLazy)
        updateSize(true, true);
    if (message & GTreeInformer::kRedrawNotice)
    {
        if (reloadedLazy || entry->hasFlag(GTreeEntry::kExpanded))
            redrawVisiblePart();
        else
            drawRow(row, true, false);
    }
}

// Saves what endReload needs while the old entries still exist. The selection is saved as objects
// through the informer, since the entries may be gone after the reload, and is then emptied.
void GFolderViewer::beginReload(GTreeEntry* entry)
{
    ReloadMemory& memory = reloadMemory();
    GTreeEntry* folder = getFolder();
    CmLinkedList& objects = memory.getObjects();
    objects.removeAll();
    GSelection* selection = getSelection();
    if (selection && !selection->isEmpty())
    {
        if (informer)
            informer->saveSelection(selection, &objects);
        selection->removeAll();
    }
    setEditControl(nullptr);
    // A folder inside the reloaded entry is dropped with it: there is
    // nothing to come back to.
    memory.folder = folder && folder != entry && entry->isAncestorOf(folder, true) ? nullptr : folder;
    // The focused entry is remembered by its key or, if that is 0, by its row number. Both are
    // read before current is cleared below, and the row lookup needs the old entries.
    memory.key = informer && current ? informer->getEntryKey(current) : 0;
    memory.row = memory.key == 0 && current ? getRowOfEntry(current) : -1;
    if (current && entry->isAncestorOf(current, true))
        current = nullptr;
    if (!memory.folder)
    {
        // With shownFolder null, the next notice of a master that has a folder open counts as a
        // change in update and sets the viewer up anew.
        shownFolder = nullptr;
        objects.removeAll();
    }
}

void GFolderViewer::endReload(int32 message)
{
    ReloadMemory& memory = reloadMemory();
    GTreeEntry* folder = memory.folder;
    // Cleared before the calls below, so a notice they cause is not taken for the end of another
    // reload.
    memory.folder = nullptr;
    // The remembered folder is used only while it is in the tree again: a
    // reload that was a deletion leaves it gone for good.
    if (!belongsToTree(folder))
    {
        memory.getObjects().removeAll();
        if (master)
            master->deferChanged(1);
        return;
    }
    if (folder != getFolder())
    {
        // The master announces itself later; update then compares its folder with shownFolder and
        // calls onMasterChanged if they differ.
        if (master)
            master->deferChanged(1);
        return;
    }
    GSelection* selection = getSelection();
    selection->removeAll();
    updateSize(true, true);
    if (memory.key != 0 && informer)
        current = informer->findEntryByKey(folder, memory.key);
    else
    {
        GTreeRow row;
        row.index = memory.row;
        current = memory.row >= 0 && findRow(row) ? row.entry : nullptr;
    }
    CmLinkedList& objects = memory.getObjects();
    if (!objects.isEmpty() && informer)
        informer->restoreSelection(folder, selection, &objects);
    objects.removeAll();
    if (current)
    {
        // If no saved selection came back, the focused entry is selected instead.
        if (selection->isEmpty())
            selection->add(current);
        const int32 index = getRowOfEntry(current);
        if (index >= 0 && isAttached())
            scrollRowIntoView(index);
    }
    if (message & GTreeInformer::kRedrawNotice)
        redrawVisiblePart();
}
