// How a tree viewer follows its tree, column list and in-place edit control,
// and the messages it answers: the edit control's reset, the context-menu
// click and (GTreeViewerCommands.cpp) the edit commands.
#include <algorithm>
#include <cstring>

#include "commands/GAction.h"
#include "containers/CmLinkedList.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeIterator.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeRows.h"
#include "editing/GTreeSelection.h"
#include "editing/GTreeViewer.h"
#include "frame/UController.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UTextEdit.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/layout/UColumnList.h"
#include "gui/values/UValue.h"

// Reacts to change notices and messages, keeping the viewer's current entry, selection, size and
// edit control in step with the tree. update tells its subjects apart by identity: tree, column
// list, edit control, the control's value, and GViewer for the rest. A finished edit runs in two
// stages: the value's change commits a rename through commitRename, while the control's own change
// posts "ResetEditControl", which notify answers by dropping the control. The focus methods redraw
// the current entry around GViewer's own handling.
void GTreeViewerBase::update(CmObject* subject, int32 message)
{
    GTree* tree = getTree();
    if (subject && subject == tree)
    {
        // Drop the current entry and a selection whose entries left the tree.
        GTreeSelection* selection = getTreeSelection();
        // Begins with the selected entries; the walk strikes off those it meets, so whatever
        // remains has left the tree.
        CmLinkedList missing;
        if (selection)
        {
            CmIterator* stored = selection->getEntries().newIterator();
            while (CmObject* entry = stored->next())
                missing.append(entry);
            delete stored;
        }
        // No current entry counts as found, so the walk can stop as soon as the selected entries
        // are accounted for.
        bool currentSeen = current == nullptr;
        GTreeIterator walk(tree, 0x9);
        while (GTreeEntry* entry = walk.next())
        {
            if (entry == current)
                currentSeen = true;
            missing.remove(entry);
            if (missing.isEmpty() && currentSeen)
                break;
        }
        if (!currentSeen)
            current = nullptr;
        // One missing entry clears the whole selection, including entries that are still in the
        // tree.
        if (selection && !missing.isEmpty())
            selection->removeAll();
        updateSize(true, true);
        redrawVisiblePart();
        return;
    }
    if (subject && subject == columns)
    {
        if (columns->hasFlag(UColumnList::kSortingChanged))
        {
            if (tree && tree->getRoot())
            {
                // Descending order is the negated key of the same column.
                const int32 key = columns->getSortingColumn() + 1;
                // The key is one-based because zero has no negative: column 0 gives 1 or -1,
                // column 2 gives 3 or -3.
                tree->getRoot()->setSortKey(int16(columns->hasFlag(UColumnList::kReverseSort) ? -key : key));
                tree->sort();
            }
        }
        else
            updateSize(false, false);
        redrawVisiblePart();
        return;
    }
    if (subject && editControl && subject == static_cast<CmObject*>(editControl))
    {
        if (options & kNoFocusDrawing)
            return;
        UValue* value = editControl->getValue();
        auto* reset = new FMessage("ResetEditControl");
        // The tag ties the message to this control's value, so notify can ignore it if another
        // control has taken over by then.
        reset->setIntAttr("Tag", value ? value->getTag() : 0);
        if (value && !value->isEnabled())
            reset->setIntAttr("Canceled", 1);
        if (FMessenger* messenger = FMessenger::instance())
            messenger->post(static_cast<CmObject*>(static_cast<GViewer*>(this)), reset);
        else
            reset->release();
        return;
    }
    if (subject && editControl && subject == static_cast<CmObject*>(editControl->getValue()))
    {
        if (message != 2 && editMode == kRenameMode && informer && editColumn == informer->getNameColumn())
            commitRename(static_cast<UValue*>(subject));
        return;
    }
    GViewer::update(subject, message);
}

void GTreeViewerBase::commitRename(UValue* value)
{
    // Leaving rename mode first means a further notice from the same value fails update's mode
    // test and commits nothing twice.
    editMode = -1;
    GTree* tree = getTree();
    GTreeEntry* entry = editEntry;
    if (!tree || !entry)
        return;
    FString text;
    value->getText(text);
    const char* old = tree->getEntryName(entry);
    // Empty or unchanged text keeps the old name; an entry without an old name accepts any text
    // that is not empty.
    if (text.isEmpty() || (old && std::strcmp(old, text.text()) == 0))
        return;
    // The object behind the entry is renamed first; if the informer refuses, the entry keeps its
    // name too.
    if (entry->getDataObject() && !informer->renameObject(entry, text.text()))
        return;
    entry->setName(text.text());
    bool resorted = false;
    if ((tree->getFlags() & GTree::kSorted) && GTreeRows::parentEntry(entry))
    {
        GTreeRows::parentEntry(entry)->resortEntry(tree, entry);
        resorted = true;
    }
    updateSize(true, true);
    // Resorting can move many rows, so this viewer then redraws its whole visible part; otherwise
    // the 16 pixel band of the renamed row is enough. Other viewers redraw their visible part in
    // either case.
    const bool everywhere = resorted || (entry->getFlags() & GTreeEntry::kLoaded);
    for (int32 i = 0; GTreeViewerBase* viewer = dynamic_cast<GTreeViewerBase*>(informer->getViewer(i)); ++i)
    {
        if (viewer == this && !everywhere)
        {
            const int32 index = getRowOfEntry(entry);
            if (index >= 0)
                invalidateBand(getRowTop(index), getRowTop(index) + kRowHeight);
            continue;
        }
        viewer->redrawVisiblePart();
    }
}

int32 GTreeViewerBase::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("ResetEditControl"))
    {
        if (!editControl)
            return 1;
        UValue* value = editControl->getValue();
        // A message whose tag no longer matches is answered with 1 but leaves the present control
        // alone.
        if (!value || message->getIntAttr("Tag") != value->getTag())
            return 1;
        if (message->getIntAttr("Canceled") != 0)
            value->setEnabled(false);
        setEditControl(nullptr);
        // While a button is down clickRow stays, since a click may still be in progress.
        if (!UMouseTracking::isButtonDown())
            clickRow = -1;
        return 1;
    }
    if (message->is("ContextMenu"))
    {
        auto* where = dynamic_cast<UPoint*>(message->getObjectAttr("Where"));
        const bool secondary = (UController::getEventMouseButtons() & 4) || (UController::getKeyModifiers() & 8);
        if (where && secondary)
        {
            if (UController* controller = UController::getController())
                controller->setFocusView(this);
            GTreeRow row;
            // A click on an unselected row selects it and ends here, without reaching GViewer. A
            // click on a selected row leaves the selection as it is, so the menu can apply to
            // several entries.
            if (getRowAtPoint(*where, row) && !getSelection()->containsEqual(row.entry))
            {
                trackSelection(*where);
                return 0;
            }
        }
        return GViewer::notify(message);
    }
    if (message->is("Interpret") || message->is("CanInterpret"))
    {
        auto* action = dynamic_cast<GAction*>(message->getObjectAttr("Action"));
        if (action && std::strcmp(action->getCategory(), "Edit") == 0)
        {
            const int32 answer = interpretEditCommand(message, message->is("CanInterpret"));
            if (answer != kNotMine)
                return answer;
        }
    }
    return GViewer::notify(message);
}

// ---- focus ----

void GTreeViewerBase::onFocusGained()
{
    if (current && !isDrawingDeferred() && !(options & kNoFocusDrawing))
    {
        UDrawPort port(this);
        drawEntry(port, current, true, false);
    }
    GViewer::onFocusGained();
}

void GTreeViewerBase::onFocusLost()
{
    if (isVisible() && current && !(options & kNoFocusDrawing))
    {
        GTreeEntry* keep = current;
        // With current cleared, drawEntry cannot see this entry as the current one; the pointer is
        // put back right after drawing.
        current = nullptr;
        UDrawPort port(this);
        drawEntry(port, keep, true, false);
        current = keep;
    }
    GViewer::onFocusLost();
}
