#include "commands/editor/GCommandEditController.h"

#include "commands/GCommandManager.h"
#include "commands/editor/GKeyCommandSets.h"

GCommandEditController::GCommandEditController(GCommandManager* commands, const char* name)
    : manager(commands), templateName(name ? name : "")
{
}

CmObject* GCommandEditController::clone() const
{
    return new GCommandEditController(*this);
}

bool GCommandEditController::toggleAlternateKeyCommands()
{
    return GKeyCommandSets::toggle(GCommandManager::instance());
}
