// The key commands editors' file operations: the settings document, import
// and export, the marked commands, the alternative key sets.
#include "archive/FAttributes.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/editor/GCommandEditController.h"
#include "commands/editor/GCommandEditorView.h"
#include "commands/editor/GCommandInformer.h"
#include "commands/editor/GKeyCommandFiles.h"
#include "commands/editor/GKeyCommandSets.h"
#include "containers/CmLinkedList.h"
#include "core/CmString.h"
#include "core/FString.h"
#include "editing/GTree.h"
#include "editing/GTreeIterator.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UStringList.h"
#include "gui/dialogs/UCommonDialog.h"

namespace {
UTranslatableString textSetNameTitle("Name");
UTranslatableString textSetNamePrompt("Name");

// Every loaded entry of the tree, expanded or not.
constexpr uint32 kAllLoadedEntries = 9;
}  // namespace

bool GCommandEditController::saveKeyCommands(GCommandManager* commands)
{
    return GCommandManager::saveKeyCommandsDocument(commands);
}

bool GCommandEditController::importKeyCommands(GCommandManager* commands)
{
    return GKeyCommandFiles::importKeyCommands(commands);
}

// Fills attributes with the commands marked in the tree, grouped by category, followed by the
// macros among them. False means there is nothing to write, and storeAlternateSet then drops the
// set.
bool GCommandEditController::storeMarkedKeyCommands(FAttributes& attributes)
{
    if (!manager)
        return false;
    // Marks count only while the tree and the informer exist and the informer does not hide them.
    // Otherwise the manager stores its attributes without regard to marks.
    if (!commandTree || !commandInformer || commandInformer->isStoreHidden())
        return manager->storeAttributes(attributes);

    CmLinkedList macros;
    // The list only borrows the commands, so its destruction at the end of this method must not
    // delete them.
    macros.setOwnership(CmContainer::kNotOwned);
    FAttributes* categorySet = nullptr;
    FString category;
    bool taken = false;
    for (GTreeIterator it(commandTree, kAllLoadedEntries); !it.isDone(); it.next()) {
        GTreeEntry* entry = it.current();
        CmObject* object = entry->getDataObject();
        if (!entry->hasFlag(GTreeEntry::kStoreMark) || !object || !object->isKindOf("GCommand"))
            continue;
        auto* command = static_cast<GCommand*>(object);
        // A new set starts when the category differs from that of the previous marked command, so
        // the commands of one category must follow each other in the tree. Marked A/x, A/y and B/z
        // give a set A with two commands and a set B with one.
        if (!categorySet || category.compare(command->getCategory(), 0) != 0) {
            if (categorySet)
                attributes.appendSubAttributes("Categories", categorySet);
            category.assign(command->getCategory());
            categorySet = new FAttributes;
            categorySet->setString("Name", category.text());
        }
        categorySet->appendSubAttributes("Commands", manager->newCommandAttributes(command));
        if (command->isKindOf("GMacroCommand"))
            macros.append(command);
        taken = true;
    }
    if (!taken)
        return false;
    // The loop appends a set only when the next one starts, so the last is still pending here. It
    // cannot be null once taken is true.
    attributes.appendSubAttributes("Categories", categorySet);
    for (int32 i = 0; i < macros.getCount(); ++i)
        manager->appendMacroAttributes(static_cast<GCommand*>(macros.at(i)), attributes);
    return true;
}

void GCommandEditController::storeAlternateSet()
{
    FString name;
    if (!UCommonDialog::askString(textSetNameTitle.getText(), textSetNamePrompt.getText(), "", name))
        return;
    FAttributes tree;
    if (!storeMarkedKeyCommands(tree))
        return;
    if (GKeyCommandSets::storeSet(name.text(), tree))
        refreshAlternateSets();
}

void GCommandEditController::loadAlternateSet()
{
    // The selected row doubles as the index of the set, so the list must keep the order in which
    // collectNames delivers the names. A missing list counts as no selection.
    const int32 index = alternateSetList ? alternateSetList->getSelection() : -1;
    if (index < 0 || !manager)
        return;
    if (GKeyCommandSets::loadSet(manager, index))
        refresh(true);
}

void GCommandEditController::deleteAlternateSet()
{
    const int32 index = alternateSetList ? alternateSetList->getSelection() : -1;
    if (index < 0)
        return;
    // Refilling the list keeps its rows in step with the set indexes after one is gone.
    if (GKeyCommandSets::removeSet(index))
        refreshAlternateSets();
}

void GCommandEditController::refreshAlternateSets()
{
    if (!alternateSetList)
        return;
    alternateSetList->removeAll();
    CmLinkedList names;
    GKeyCommandSets::collectNames(names);
    for (int32 i = 0; i < names.getCount(); ++i)
        alternateSetList->addString(static_cast<CmString*>(names.at(i))->text());
}

bool GCommandEditController::toggleAlternateKeyCommands()
{
    // Acts on GCommandManager::instance(), not on the manager member that loadAlternateSet uses.
    return GKeyCommandSets::toggle(GCommandManager::instance());
}

bool GCommandEditorView::exportKeyCommands()
{
    return GKeyCommandFiles::exportKeyCommands(manager);
}
