// The key commands editors' file operations: the settings document, import
// and export, the marked commands, the alternative key sets.
// TODO: the key-command storage, import, export and alternative sets fill
// these in; until then nothing is read or written and there is no set.
#include "commands/editor/GCommandEditController.h"
#include "commands/editor/GCommandEditorView.h"
#include "commands/GCommandManager.h"
#include "commands/editor/GKeyCommandSets.h"

bool GCommandEditController::saveKeyCommands(GCommandManager*)
{
    return false;
}

bool GCommandEditController::importKeyCommands(GCommandManager*)
{
    return false;
}

bool GCommandEditController::storeMarkedKeyCommands(FAttributes&)
{
    return false;
}

void GCommandEditController::storeAlternateSet() {}

void GCommandEditController::loadAlternateSet() {}

void GCommandEditController::deleteAlternateSet() {}

void GCommandEditController::refreshAlternateSets() {}

bool GCommandEditController::toggleAlternateKeyCommands()
{
    return GKeyCommandSets::toggle(GCommandManager::instance());
}

bool GCommandEditorView::exportKeyCommands()
{
    return false;
}
