/*
 * Feeds the key commands tree from the command manager and paints and edits its two extra columns.
 * The manager yields categories, a category yields commands, and a command ends the branch. Key
 * texts are collected from the manager at every paint, so no copy of them has to be kept in step.
 * The Store marks live as flags on the tree entries, not on the commands: a click flips one flag,
 * copies it to other entries and repaints the view.
 */
#include "commands/editor/GCommandInformer.h"

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "commands/editor/KeyCommandEditing.h"
#include "containers/CmLinkedList.h"
#include "editing/GTree.h"
#include "editing/GTreeIterator.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/layout/UColumnList.h"
#include "gui/views/UView.h"

namespace {
UTranslatableString textCommandsColumn("Commands");
UTranslatableString textKeysColumn("Keys");
UTranslatableString textStoreColumn("Store");

// The mark: a thick outline 30 x 8 at the cell's left edge, centred.
constexpr int32 kMarkWidth = 30;
constexpr int32 kMarkHeight = 8;
constexpr int kMarkColor = 10;  // the named grey 0x6E6E6E
}  // namespace

GCommandInformer::GCommandInformer(GTree* tree, GCommandManager* commands, uint32 flags)
    : GTreeInformer(tree, flags), manager(commands)
{
}

CmObject* GCommandInformer::clone() const
{
    return nullptr;
}

void GCommandInformer::setStoreHidden(bool hidden)
{
    // initColumns reads this flag when it builds the columns, so columns built earlier need
    // another pass through it.
    setFlags(hidden ? (getFlags() | kStoreHidden) : (getFlags() & ~kStoreHidden));
}

// The pointer comes straight from the category or command; the manager at the root and other
// objects get null.
const char* GCommandInformer::getName(CmObject* dataObject)
{
    if (!dataObject)
        return nullptr;
    if (dataObject->isKindOf("GCommandCategory"))
        return static_cast<GCommandCategory*>(dataObject)->getName();
    if (dataObject->isKindOf("GCommand"))
        return static_cast<GCommand*>(dataObject)->getTitle();
    return nullptr;
}

void GCommandInformer::keysText(CmObject* dataObject, FString& text) const
{
    text.assign("");
    if (!manager || !dataObject || !dataObject->isKindOf("GCommand"))
        return;
    auto* command = static_cast<GCommand*>(dataObject);
    CmLinkedList keys;
    // The list only borrows the key commands, which stay with the manager when the list goes out
    // of scope.
    keys.setOwnership(CmContainer::kNotOwned);
    manager->collectKeyCommands(command->getCategory(), command->getName(), keys);
    // The separator goes before every key but the first: texts A and B give "A; B", a single A
    // stays "A".
    for (int32 i = 0; i < keys.getCount(); ++i) {
        if (i > 0)
            text.append("; ");
        FString keyText;
        shortKeyText(static_cast<GKeyCommand*>(keys.at(i))->getKey(), keyText);
        text.append(keyText.text());
    }
}

// True means that the cell is dealt with, even when it stays blank for want of keys or a mark; the
// name column gets false and is left to the caller.
bool GCommandInformer::drawCell(GTreeEntry* entry, UDrawPort* port, const URect& rect, int32 column, int32)
{
    if (!entry || !port)
        return false;
    if (column == kKeysColumn) {
        FString text;
        keysText(entry->getDataObject(), text);
        if (!text.isEmpty()) {
            URect cell(rect);
            cell.left += 3;
            port->drawString(text.text(), cell, 1, 0);
        }
        return true;
    }
    if (column == kStoreColumn) {
        if (entry->hasFlag(GTreeEntry::kStoreMark)) {
            // In a cell 20 high the mark starts (20 - 8) / 2 = 6 below the top and ends at 14.
            const int32 top = rect.top + (rect.getHeight() - kMarkHeight) / 2;
            URect mark(rect.left, top, rect.left + kMarkWidth, top + kMarkHeight);
            port->setPen(UPen(UColor(kMarkColor)));
            port->drawRect(mark);
            // A second outline just inside the first makes the line thick.
            mark.inset(1, 1);
            port->drawRect(mark);
        }
        return true;
    }
    return false;
}

bool GCommandInformer::initColumns(CmObject*, UColumnList* columns, bool keepColumnFlags)
{
    if (keepColumnFlags || !columns)
        return false;
    columns->removeAll();
    columns->setFlags(uint16(columns->getFlags() & ~0x1));
    // The order fixes the column numbers: Commands is 0, Keys 1 and Store 2, as the constants
    // expect. Store comes last, so leaving it out does not renumber the others.
    columns->addColumn(150, textCommandsColumn.getText(), 50, 0);
    columns->addColumn(120, textKeysColumn.getText(), 50, 0);
    if (!isStoreHidden())
        columns->addColumn(-1, textStoreColumn.getText(), 20, 0);
    return true;
}

void GCommandInformer::applyStoreMark(GTreeEntry* entry, GTreeEntry* start)
{
    GTree* tree = entry ? entry->getTree() : nullptr;
    if (!tree || !start)
        return;
    // The entry's present mark is the source, so a caller must flip it before the call.
    const bool mark = entry->hasFlag(GTreeEntry::kStoreMark);
    start->setFlag(GTreeEntry::kStoreMark, mark);
    for (GTreeIterator it(tree, start, 0x9); !it.isDone(); it.next())
        if (it.current() != entry)
            it.current()->setFlag(GTreeEntry::kStoreMark, mark);
}

bool GCommandInformer::editCell(GTreeEntry* entry, const URect&, int32 column, CmObject* viewer, int32)
{
    if (column != kStoreColumn || !entry)
        return false;
    entry->setFlag(GTreeEntry::kStoreMark, !entry->hasFlag(GTreeEntry::kStoreMark));
    GTree* tree = entry->getTree();
    GTreeEntry* start = (UController::getKeyModifiers() != 0 && tree) ? tree->getRoot() : entry;
    applyStoreMark(entry, start);
    // Marks may have changed on many rows, so the whole view is repainted, not just the clicked
    // cell.
    if (viewer && viewer->isKindOf("UView"))
        static_cast<UView*>(viewer)->invalidateAll();
    return true;
}

bool GCommandInformer::canHaveChildren(CmObject* dataObject, CmObject*)
{
    return dataObject && (dataObject == manager || dataObject->isKindOf("GCommandCategory"));
}

bool GCommandInformer::getSubObjects(CmObject* dataObject, CmContainer* list, int32& resultFlags)
{
    if (!dataObject || !list || !manager)
        return false;
    if (dataObject == manager) {
        for (int32 i = 0; i < manager->countCategories(); ++i)
            list->add(manager->getCategory(i));
    } else if (dataObject->isKindOf("GCommandCategory")) {
        auto* category = static_cast<GCommandCategory*>(dataObject);
        for (int32 i = 0; i < category->countCommands(); ++i)
            list->add(category->getCommand(i));
    } else {
        return false;
    }
    // The bit is added to what the caller passed in; other bits stay.
    resultFlags |= 0x2;  // manager order
    return true;
}
