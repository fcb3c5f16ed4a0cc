// Drag and drop on a tree viewer: dragging the selection out with an image
// of its labels, finding and highlighting the drop target while something is
// dragged over the viewer, and the drop, which moves entries within the tree
// or inserts dropped objects.
#include <algorithm>

#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeIterator.h"
#include "editing/GTreeCommand.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeRows.h"
#include "editing/GTreeSelection.h"
#include "editing/GTreeViewerBase.h"
#include "editing/IDragFeedback.h"
#include "editing/UDragPack.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UOffscreen.h"

// Adds to the container without emptying it. For a drag that began in this viewer the current
// selection is used, not the package's items. From elsewhere, the first item that is a selection
// supplies everything and the other items are ignored.
void GTreeViewerBase::collectDraggedObjects(UDragPack* package, CmContainer& out)
{
    auto addAll = [&](CmContainer* container) {
        CmIterator* iterator = container->newIterator();
        while (CmObject* object = iterator->next())
            out.add(object);
        // The iterator belongs to the caller of newIterator and has to be deleted, here and in the
        // other loops of this kind.
        delete iterator;
    };
    if (package->isSourceView(this))
    {
        if (GSelection* selection = getSelection())
            addAll(selection);
        return;
    }
    for (int32 i = 0; i < package->getCount(); ++i)
        if (auto* selection = dynamic_cast<GSelection*>(package->getItem(i, "GSelection")))
        {
            addAll(selection);
            return;
        }
    // Without a selection in the package its single objects are taken, from the last item to the
    // first.
    for (int32 i = package->getCount() - 1; i >= 0; --i)
        if (CmObject* object = package->getItem(i, "CmObject"))
            out.add(object);
}

bool GTreeViewerBase::entryQualifiesAsTarget(GTreeEntry* entry, CmContainer& objects)
{
    if (!entry || !informer)
        return false;
    // An entry with no children, no prospect of children and no data object has nothing that could
    // receive a drop.
    if (!entry->hasSubEntries() && !(entry->getFlags() & GTreeEntry::kMayHaveEntries) && !entry->getDataObject())
        return false;
    // The informer is asked about the data object where there is one, and about the entry itself
    // otherwise.
    CmObject* target = entry->getDataObject() ? entry->getDataObject() : entry;
    // The call with a null object asks about the target in general, before any dragged object is
    // looked at.
    if (!informer->canAccept(nullptr, target))
        return false;
    CmIterator* iterator = objects.newIterator();
    bool accepted = false;
    // One acceptable object is enough to qualify the target, and an empty container never
    // qualifies it. Objects that do not fit are sorted out one by one in dropPackage.
    while (CmObject* object = iterator->next())
        if (informer->canAccept(object, target))
        {
            accepted = true;
            break;
        }
    delete iterator;
    return accepted;
}

// Moves the highlight from the old target to the new one; a null target just removes it. An
// unchanged target returns at once, so repeated calls during a drag over the same row paint
// nothing.
void GTreeViewerBase::setDropTargetDrawn(GTreeEntry* target, UDragPack* package)
{
    if (!informer || target == informer->getDropTarget())
        return;
    // The drag image is hidden while rows are repainted beneath it and shown again at the end.
    // This applies to drags that started in this viewer.
    IDragFeedback* feedback = package && package->isSourceView(this) ? package->getFeedback() : nullptr;
    if (feedback)
        feedback->hide(package, this);
    UDrawPort port(this);
    if (GTreeEntry* old = informer->getDropTarget())
    {
        // The target has to be cleared before the old row is drawn, since drawLabel reads it from
        // the informer and would paint the highlight again.
        informer->setDropTarget(nullptr);
        drawEntry(port, old, true, false);
    }
    informer->setDropTarget(target);
    if (target)
        drawEntry(port, target, false, false);
    if (feedback)
        feedback->show(package, this);
}

// Besides answering, this records and highlights the target found, and dropPackage relies on that
// when no target is set yet.
bool GTreeViewerBase::canAcceptDrop(const UPoint& point, UDataPackage* data)
{
    auto* package = dynamic_cast<UDragPack*>(data);
    GTree* tree = getTree();
    if (!tree || !package || !informer)
        return false;
    const int32 index = getRowAt(point.v);
    const int32 last = getRowCount() - 1;
    if (last < 0)
        return false;
    CmLinkedList objects;
    collectDraggedObjects(package, objects);
    if (index > last || index < 0)
    {
        // Below (or above) the rows the root is the target. It is answered
        // as accepting, so that the drop reaches the root exactly when the
        // root is shown as the target.
        GTreeEntry* root = tree->getRoot();
        const bool accepts = entryQualifiesAsTarget(root, objects);
        setDropTargetDrawn(accepts ? root : nullptr, package);
        return accepts;
    }
    GTreeEntry* target = nullptr;
    // Searches upwards from the row under the pointer for the nearest one that qualifies. If rows
    // 7 and 6 do not and row 5 does, row 5 becomes the target; with kDropOnRowOnly the search ends
    // at row 7 without one.
    for (int32 at = index; at >= 0; --at)
    {
        GTreeRow row;
        row.index = at;
        if (findRow(row) && entryQualifiesAsTarget(row.entry, objects))
        {
            target = row.entry;
            break;
        }
        if (options & kDropOnRowOnly)
            break;
    }
    setDropTargetDrawn(target, package);
    return target != nullptr;
}

// Removes the highlight from the screen but leaves the informer's target in place. Callers that
// are finished with the target clear it themselves afterwards.
void GTreeViewerBase::hideDropTarget(UDragPack* package)
{
    if (!informer || !informer->getDropTarget())
        return;
    IDragFeedback* feedback = package && package->isSourceView(this) ? package->getFeedback() : nullptr;
    if (feedback)
        feedback->hide(package, this);
    GTreeEntry* target = informer->getDropTarget();
    // Cleared just for the repaint, so that drawLabel draws the row in its normal state, and set
    // again below.
    informer->setDropTarget(nullptr);
    UDrawPort port(this);
    drawEntry(port, target, true, false);
    informer->setDropTarget(target);
    if (feedback)
        feedback->show(package, this);
}

bool GTreeViewerBase::onDragLeave(const UPoint& point, UDragPack* package)
{
    const bool answer = GViewer::onDragLeave(point, package);
    hideDropTarget(package);
    if (informer)
        informer->setDropTarget(nullptr);
    return answer;
}

int32 GTreeViewerBase::onDrop(const UPoint& point, UDragPack* package)
{
    return dropPackage(point, package);
}

// Returns 0 when nothing was dropped, 1 for a move within the tree and 2 for inserted objects.
int32 GTreeViewerBase::dropPackage(const UPoint& point, UDragPack* package)
{
    GTree* tree = getTree();
    if (!tree || !informer || !package)
        return 0;
    GTreeEntry* target = getDropTarget();
    // A drop can arrive with no target recorded; it is then worked out from the drop point.
    if (!target)
    {
        canAcceptDrop(point, package);
        target = getDropTarget();
    }
    // The target is held in a local variable from here on, as the informer's own is cleared before
    // the tree changes.
    hideDropTarget(package);
    informer->setDropTarget(nullptr);
    if (!target)
        return 0;
    if (package->isSourceView(this))
    {
        GTreeSelection* selection = getTreeSelection();
        if (!selection)
            return 0;
        CmLinkedList list;
        bool loadedSeen = false;
        bool fromLoaded = false;
        CmIterator* stored = selection->getEntries().newIterator();
        bool refused = false;
        while (CmObject* object = stored->next())
        {
            auto* entry = static_cast<GTreeEntry*>(object);
            GTreeEntry* parent = GTreeRows::parentEntry(entry);
            // An entry without a parent, such as the root, can't be moved, and its presence in the
            // selection cancels the whole drop.
            if (!parent)
            {
                refused = true;
                break;
            }
            const bool loaded = (parent->getFlags() & GTreeEntry::kLoaded) != 0;
            if (loadedSeen && !loaded)
            {
                refused = true;
                break;
            }
            loadedSeen = loadedSeen || loaded;
            fromLoaded = fromLoaded || loaded;
            // Entries that may not go to this target are left out, and the rest still move.
            if (tree->canMove(entry, target))
                list.append(entry);
        }
        delete stored;
        if (refused || list.isEmpty())
            return 0;
        // The informer gets the first chance to carry out the move; if it does, the tree is not
        // touched here.
        if (informer->moveEntries(&list, target))
            return 1;
        // Entries from a loaded parent are moved directly on the tree, not through a command
        // passed to performCommand.
        if (fromLoaded)
        {
            if (tree->moveEntries(&list, target))
                tree->deferChanged(1);
            return 1;
        }
        // One move command per entry is gathered in a macro, so the whole drop is performed as a
        // single command under one undo name.
        auto* macro = new GTreeMacroCommand(tree);
        CmIterator* iterator = list.newIterator();
        while (CmObject* object = iterator->next())
            macro->addCommand(new GTreeMoveCommand(tree, static_cast<GTreeEntry*>(object), target, false));
        delete iterator;
        performCommand(macro, getUndoName(1));
        return 1;
    }
    CmLinkedList dragged;
    collectDraggedObjects(package, dragged);
    CmLinkedList accepted;
    CmIterator* iterator = dragged.newIterator();
    // Objects the tree can't insert at this target are dropped from the list, and the remaining
    // ones are inserted together.
    while (CmObject* object = iterator->next())
        if (tree->canInsert(target, object))
            accepted.append(object);
    delete iterator;
    return insertObjects(target, accepted) ? 2 : 0;
}

// Paints the selected labels into a bitmap, hands it to the package and tracks the drag. The
// package lives on the stack, so it exists for the length of this call.
void GTreeViewerBase::startDrag()
{
    GSelection* selection = getSelection();
    GTreeSelection* treeSelection = getTreeSelection();
    if (!selection || !treeSelection)
        return;
    UDragPack package(selection, this, 0);
    URect bounds;
    getSelectionBounds(selection, bounds);
    UDIBitmap* image = nullptr;
    // Empty bounds give no image, and the drag then goes ahead without one.
    if (!bounds.isEmpty())
    {
        image = new UDIBitmap(FTypes::Point(bounds.getWidth(), bounds.getHeight()), 32);
        auto* offscreen = new UOffscreen(image);
        if (offscreen->getContext())
        {
            // A temporary view lets the normal label drawing work on the offscreen device. The
            // transform is reset so that 0, 0 is the bitmap's corner.
            UView canvas(URect(0, 0, bounds.getWidth(), bounds.getHeight()));
            canvas.setDrawDevice(offscreen);
            UDrawPort port(&canvas);
            port.getTransform().reset();
            port.setClipRect(URect(0, 0, bounds.getWidth(), bounds.getHeight()));
            CmIterator* stored = treeSelection->getEntries().newIterator();
            while (CmObject* object = stored->next())
            {
                GTreeRow row;
                row.entry = static_cast<GTreeEntry*>(object);
                URect rect;
                // Selected entries that have no row at the moment are missing from the image.
                if (!findRow(row) || !getRowRect(row, rect))
                    continue;
                // Shifts from viewer to bitmap coordinates: with bounds starting at 40, 100, a row
                // at 40, 118 is painted at 0, 18.
                rect.offset(-bounds.left, -bounds.top);
                // The selection highlight is kept in the image, but the focus frame is turned off.
                drawLabel(port, rect, row.entry, false, false);
            }
            delete stored;
            setHighlightedText(false);
            // The device is detached before the offscreen is released below, so the view is not
            // left pointing to it.
            canvas.setDrawDevice(nullptr);
        }
        offscreen->release();
    }
    if (image)
        package.setDragImage(image, nullptr);
    URect visible;
    // The image covers the whole selection, while the rectangle given to the package is cut to the
    // part visible in the viewer.
    getVisiblePart(visible);
    URect dragged(bounds);
    dragged.intersect(visible);
    package.setRect(dragged);
    package.trackDrag();
    if (informer)
        informer->setDropTarget(nullptr);
    // Held until tracking is over, because the package uses the image during the drag.
    if (image)
        image->release();
}
