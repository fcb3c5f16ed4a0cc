// The edit commands a tree viewer answers (delete, select all and none,
// copy, paste, open) and creating a new folder. Changes go through undoable
// tree commands, except below entries whose children come from a data
// source, where the tree changes directly; the informer is asked first.
#include <cstring>

#include "commands/GAction.h"
#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "editing/GEditController.h"
#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeIterator.h"
#include "editing/GTreeCommand.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeRows.h"
#include "editing/GTreeSelection.h"
#include "editing/GTreeViewerBase.h"
#include "frame/UTranslatableString.h"
#include "gui/layout/UColumnList.h"
#include "gui/views/UClipboard.h"

namespace {


// Carries out the "Edit" commands that notify hands to interpretEditCommand, which either only
// checks a command or performs it. Deleting and pasting take one of two paths: below a parent
// flagged kLoaded the tree is changed directly and a deferred change is announced, elsewhere the
// changes are gathered in one macro command. performCommand runs such a command with the editor's
// processor and gives up the caller's reference. After a deletion or a new folder the deferred
// changes are delivered before rows are looked up, because row indexes depend on them.
UTranslatableString removeText("Remove");
UTranslatableString moveText("Move");
UTranslatableString insertText("Insert");
UTranslatableString createFolderText("Create Folder");
UTranslatableString newFolderText("New Folder");

bool named(GAction* action, const char* name)
{
    return std::strcmp(action->getName(), name) == 0;
}

}  // namespace

const char* GTreeViewerBase::getUndoName(int32 which)
{
    switch (which)
    {
    case 0:
        return removeText.getText();
    case 1:
        return moveText.getText();
    case 2:
        return insertText.getText();
    default:
        return createFolderText.getText();
    }
}

namespace {

// In an editor a tree command is undone with the editor's processor; a
// viewer outside any editor leaves it to the application's (null).
GActionProcessorBase* editorProcessor(GViewer* viewer)
{
    GEditController* editor = viewer->getEditor();
    return editor ? editor->getActionProcessor() : nullptr;
}

}  // namespace

void GTreeViewerBase::performCommand(CmObject* command, const char* undoName)
{
    // The cast is unchecked, so callers must pass a GTreeCommand. The release uses up the caller's
    // reference; whoever needs the command afterwards takes another one first, as createFolder
    // does.
    auto* treeCommand = static_cast<GTreeCommand*>(command);
    treeCommand->perform(undoName, editorProcessor(this));
    treeCommand->release();
}

int32 GTreeViewerBase::interpretEditCommand(FMessage* message, bool check)
{
    auto* action = static_cast<GAction*>(message->getObjectAttr("Action"));
    GSelection* selection = getSelection();
    GTree* tree = getTree();
    // Copy and Paste answer -1 when the informer does not allow the clipboard, which differs from
    // 0 for a command that merely has nothing to work on.
    const bool clipboardAllowed = informer && (informer->getFlags() & kInformerClipboard);
    if (named(action, "Delete"))
    {
        if (!selection || selection->isEmpty())
            return 0;
        return deleteSelection(action, check);
    }
    if (named(action, "Select All"))
    {
        // Without kMultiSelect the command is answered 0 both when checked and when performed.
        if (!(options & kMultiSelect))
            return 0;
        if (check)
            return 1;
        selectAll(true);
        return 2;
    }
    if (named(action, "Select None"))
    {
        if (!selection || selection->isEmpty())
            return 0;
        if (!check)
            selectAll(false);
        return 1;
    }
    if (named(action, "Copy"))
    {
        if (!selection || !clipboardAllowed)
            return -1;
        if (selection->isEmpty())
            return 0;
        if (check)
        {
            // A check stops at the first object that can be copied and leaves the clipboard
            // untouched.
            CmIterator* iterator = selection->newIterator();
            bool any = false;
            while (CmObject* object = iterator->next())
                if (object->isKindOf("CmObject"))
                {
                    any = true;
                    break;
                }
            delete iterator;
            return any ? 1 : 0;
        }
        UClipboard* clipboard = UClipboard::getClipboard();
        if (!clipboard)
            return 0;
        // The old contents go only once a non-empty selection and a clipboard are certain.
        clipboard->clear();
        CmIterator* iterator = selection->newIterator();
        while (CmObject* object = iterator->next())
            clipboard->add(object);
        delete iterator;
        return 1;
    }
    if (named(action, "Paste"))
    {
        if (!selection || !clipboardAllowed || !current || !tree)
            return -1;
        UClipboard* clipboard = UClipboard::getClipboard();
        if (!clipboard)
            return 0;
        CmLinkedList collected;
        collected.setOwnership(2);
        for (int32 i = clipboard->getCount() - 1; i >= 0; --i)
        {
            CmObject* object = clipboard->getItem(i, "CmObject");
            if (!object)
                continue;
            // Objects that the tree refuses below the current entry are skipped one by one, so a
            // mixed clipboard still pastes what fits. A check is satisfied by the first that fits.
            if (tree->canInsert(current, object))
            {
                if (check)
                {
                    object->release();
                    return 1;
                }
                collected.append(object);
            }
            // Each object obtained from getItem is released once, whether it was collected,
            // refused or only checked.
            object->release();
        }
        if (check)
            return 0;
        return insertObjects(current, collected) ? 1 : 0;
    }
    if (named(action, "Open"))
    {
        if (!current || !informer || (informer->getFlags() & kInformerNoOpen))
            return 0;
        if (check)
            return 1;
        GTreeRow row;
        row.entry = current;
        URect rect;
        if (findRow(row))
            getRowRect(row, rect);
        const int32 nameColumn = informer->getNameColumn();
        int32 left = 0;
        int32 right = 0;
        // The cell to edit takes its height from the row and, when the name column has an extent,
        // its left and right from that column.
        if (columns && columns->getColumnExtent(nameColumn, left, right))
        {
            rect.left = left;
            rect.right = right;
        }
        editEntry = current;
        editColumn = nameColumn;
        // This is not kRenameMode, so unless the mode is set again a change of the edited value
        // does not reach commitRename. The three edit fields are set before the informer is
        // called, so they already describe this edit during the call.
        editMode = -1;
        informer->editCell(current, rect, nameColumn, this, 4);
        return 1;
    }
    // An unknown "Edit" command is answered 0 when checked; when performed, kNotMine makes notify
    // pass it on to GViewer.
    return check ? 0 : kNotMine;
}

bool GTreeViewerBase::insertObjects(GTreeEntry* parent, CmContainer& objects)
{
    GTree* tree = getTree();
    if (!tree || !informer || !parent)
        return false;
    CmLinkedList converted;
    converted.setOwnership(2);
    // The informer decides what is inserted; if it converts nothing, the tree stays unchanged and
    // the paste counts as failed.
    informer->convertObjects(&objects, &converted);
    if (converted.isEmpty())
        return false;
    if (parent->getFlags() & GTreeEntry::kLoaded)
    {
        if (!tree->addObjects(parent, &converted))
            return false;
        tree->deferChanged(1);
        return true;
    }
    // One macro holds all insertions, so a paste of three objects is performed as a single command
    // named "Insert".
    auto* macro = new GTreeMacroCommand(tree);
    CmIterator* iterator = converted.newIterator();
    while (CmObject* object = iterator->next())
        macro->addCommand(new GTreeInsertCommand(tree, parent, object, nullptr, false));
    delete iterator;
    performCommand(macro, getUndoName(2));
    return true;
}

int32 GTreeViewerBase::deleteSelection(GAction* action, bool checkOnly)
{
    GTreeSelection* selection = getTreeSelection();
    GTree* tree = getTree();
    if (!selection || selection->isEmpty() || !tree || !informer)
        return 0;
    // The check looks only at the selection, tree and informer; whether single entries can be
    // removed is tested when the command is performed.
    if (checkOnly)
        return 1;
    int32 firstRow = -1;
    CmLinkedList list;
    GTreeEntry* firstParent = nullptr;
    bool mixingRefused = false;
    bool first = true;
    CmIterator* stored = selection->getEntries().newIterator();
    while (CmObject* object = stored->next())
    {
        auto* entry = static_cast<GTreeEntry*>(object);
        const int32 row = getRowOfEntry(entry);
        // Remembers the topmost selected row, in whatever order the selection lists its entries,
        // as the place to select again afterwards.
        if (row >= 0 && (firstRow < 0 || row < firstRow))
            firstRow = row;
        // The root is never removed, though its row still counts for firstRow.
        if (entry == tree->getRoot())
            continue;
        GTreeEntry* parent = GTreeRows::parentEntry(entry);
        if (first)
        {
            firstParent = parent;
            first = false;
        }
        else if (parent != firstParent &&
                 ((firstParent && (firstParent->getFlags() & GTreeEntry::kLoaded)) ||
                  (parent && (parent->getFlags() & GTreeEntry::kLoaded))))
        {
            mixingRefused = true;
            break;
        }
        list.append(entry);
    }
    delete stored;
    if (list.isEmpty())
        return 1;
    const int32 decision = informer->removeEntries(&list);
    // The informer's answer 0 leaves the removal to this method, 1 skips it but still renews the
    // selection below, and any other value ends the command with nothing changed here.
    if (decision != 0 && decision != 1)
        return 1;
    if (decision == 0)
    {
        CmLinkedList removable;
        CmIterator* iterator = list.newIterator();
        // Entries that the tree will not give up are left out, and the others are still removed.
        while (CmObject* object = iterator->next())
            if (tree->canRemove(static_cast<GTreeEntry*>(object), false))
                removable.append(object);
        delete iterator;
        if (mixingRefused || removable.isEmpty())
            return 1;
        if (firstParent && (firstParent->getFlags() & GTreeEntry::kLoaded))
        {
            if (!tree->removeEntriesDirect(&removable))
                return 1;
            tree->deferChanged(1);
        }
        else
        {
            // The entries leave the selection before they leave the tree.
            selection->setActive(false);
            selection->removeAll();
            auto* macro = new GTreeMacroCommand(tree);
            iterator = removable.newIterator();
            while (CmObject* object = iterator->next())
                macro->addCommand(new GTreeRemoveCommand(tree, static_cast<GTreeEntry*>(object), false));
            delete iterator;
            // With an action the macro is performed as part of it; without one it is performed on
            // its own, under the same undo name.
            if (action)
                macro->performIn(action, getUndoName(0), editorProcessor(this));
            else
                macro->perform(getUndoName(0), editorProcessor(this));
            macro->release();
        }
    }
    // The pending changes must arrive before getRowCount, or the new row would be chosen from the
    // old number of rows.
    FDependencies::instance()->deliverDeferredChanges();
    selection->setActive(false);
    selection->removeAll();
    // The current entry may be among those removed, so the pointer is dropped before a row is
    // selected again.
    current = nullptr;
    const int32 count = getRowCount();
    GTreeRow row;
    // The row that moved up into the gap is selected, or the last one. Removing row 3 of 8 leaves
    // 7 rows and selects row 3; removing row 7 gives min(7, 6), which is row 6.
    row.index = count == 0 ? 0 : std::min(std::max(firstRow, 0), count - 1);
    if (count > 0)
        selectRow(row, true);
    selection->setActive(true);
    return 1;
}

void GTreeViewerBase::createFolder(GTreeEntry* parent)
{
    GTree* tree = getTree();
    if (!parent || !tree)
        return;
    auto* command = new GTreeInsertCommand(tree, parent, nullptr, newFolderText.getText(), false);
    // performCommand releases the command, so this extra reference keeps it alive until
    // getInserted has been read; the release at the end balances it.
    command->addRef();
    performCommand(command, getUndoName(3));
    GTreeEntry* created = command->getInserted();
    if (created)
    {
        // The viewer has to take in the insertion before the new entry's row can be found.
        FDependencies::instance()->deliverDeferredChanges();
        GTreeRow row;
        row.entry = created;
        // Renaming starts only if the new row could be selected; otherwise the folder keeps its
        // default name.
        if (selectRow(row, true))
            renameEntry(created);
    }
    command->release();
}

bool GTreeViewerBase::getSelectionBounds(GSelection* selection, URect& rect)
{
    rect = URect(0, 0, 0, 0);
    auto* treeSelection = dynamic_cast<GTreeSelection*>(selection);
    if (!treeSelection)
        return true;
    bool any = false;
    CmIterator* stored = treeSelection->getEntries().newIterator();
    while (CmObject* object = stored->next())
    {
        GTreeRow row;
        row.entry = static_cast<GTreeEntry*>(object);
        URect r;
        // Selected entries without a row, or whose row has no rectangle, add nothing to the
        // bounds.
        if (!findRow(row) || !getRowRect(row, r))
            continue;
        // The first rectangle is copied, not joined, so the initial empty one at 0, 0 does not
        // stretch the result to the origin. If nothing qualifies, the result stays empty and the
        // answer is still true.
        if (any)
            rect.join(r);
        else
            rect = r;
        any = true;
    }
    delete stored;
    return true;
}
