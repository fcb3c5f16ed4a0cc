/*
 * Answers the tree's questions by looking at the object handed in: the manager itself stands for
 * the root, a macro for a branch, and another command for a step. The manager is recognised by
 * identity, the rest by kind. No tree data is stored here; names and children are read from the
 * manager and the macros at each call. A rename writes to the macro first and then tells the
 * listener and the manager's dependents.
 */
#include "commands/editor/GMacroCommandInformer.h"

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GMacroCommand.h"
#include "editing/GTreeEntry.h"
#include "frame/UTranslatableString.h"
#include "gui/layout/UColumnList.h"

namespace {
UTranslatableString textMacrosRoot("Macros");
}  // namespace

GMacroCommandInformer::GMacroCommandInformer(GTree* tree, GCommandManager* commands, CmObject* told)
    : GTreeInformer(tree, 0), manager(commands), listener(told)
{
}

CmObject* GMacroCommandInformer::clone() const
{
    return nullptr;
}

const char* GMacroCommandInformer::getName(CmObject* dataObject)
{
    if (!dataObject)
        return nullptr;
    if (dataObject == manager) {
        shownName.assign(textMacrosRoot.getText());
    } else if (dataObject->isKindOf("GMacroCommand")) {
        // Tested before "GCommand": a macro is a command too and would otherwise get the category
        // prefix of a step.
        shownName.assign(static_cast<GCommand*>(dataObject)->getTitle());
    } else if (dataObject->isKindOf("GCommand")) {
        // A step: "<category> - <title>" while its category exists.
        auto* command = static_cast<GCommand*>(dataObject);
        shownName.assign("");
        if (manager && manager->findCategory(command->getCategory())) {
            shownName.assign(command->getCategory());
            shownName.append(" - ");
        }
        shownName.append(command->getTitle());
    } else {
        return nullptr;
    }
    // Points into the one name buffer, so the next call of getName overwrites the text; a caller
    // that needs it longer has to copy it.
    return shownName.text();
}

bool GMacroCommandInformer::renameObject(GTreeEntry* entry, const char* newName)
{
    CmObject* object = entry ? entry->getDataObject() : nullptr;
    if (!object || !object->isKindOf("GMacroCommand"))
        return false;
    auto* macro = static_cast<GMacroCommand*>(object);
    const char* text = newName ? newName : "";
    macro->setTitle(text);
    macro->setName(text);
    if (listener)
        listener->update(macro, 0);
    if (manager)
        manager->changed(1);
    return true;
}

int32 GMacroCommandInformer::getIcon(CmObject*, bool, UBitmap*& icon)
{
    icon = nullptr;
    return -1;
}

bool GMacroCommandInformer::initColumns(CmObject*, UColumnList* columns, bool keepColumnFlags)
{
    if (keepColumnFlags || !columns)
        return false;
    columns->removeAll();
    columns->addColumn(150, textMacrosRoot.getText(), -1, 0);
    return true;
}

bool GMacroCommandInformer::canHaveChildren(CmObject* dataObject, CmObject* parentEntry)
{
    if (!dataObject)
        return false;
    if (dataObject == manager)
        return true;
    // Only top-level macros open; a macro used as a step is a leaf.
    if (!dataObject->isKindOf("GMacroCommand") || !parentEntry || !parentEntry->isKindOf("GTreeEntry"))
        return false;
    // The same macro can stand under the root and as a step of another macro, so only the parent
    // tells the two apart. This also keeps a macro that reaches itself through its steps from
    // unfolding without end.
    return static_cast<GTreeEntry*>(parentEntry)->getDataObject() == manager;
}

bool GMacroCommandInformer::getSubObjects(CmObject* dataObject, CmContainer* list, int32& resultFlags)
{
    if (!dataObject || !list || !manager)
        return false;
    if (dataObject == manager) {
        // Looked up at each call, so no category pointer can go stale. Without the category the
        // list gets nothing, yet the result is still true.
        if (GCommandCategory* macros = manager->findCategory("Macro"))
            for (int32 i = 0; i < macros->countCommands(); ++i)
                if (GCommand* command = macros->getCommand(i); command->isKindOf("GMacroCommand"))
                    list->add(command);
    } else if (dataObject->isKindOf("GMacroCommand")) {
        auto* macro = static_cast<GMacroCommand*>(dataObject);
        for (int32 i = 0; i < macro->countSteps(); ++i)
            list->add(macro->getStep(i));
    } else {
        return false;
    }
    resultFlags |= 0x2;
    return true;
}

bool GMacroCommandInformer::canRename(CmObject* dataObject)
{
    return dataObject && dataObject->isKindOf("GMacroCommand");
}
