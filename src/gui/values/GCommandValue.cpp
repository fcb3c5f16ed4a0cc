/*
 * Ties a switch value to a command through the value's controller pointer alone, from which
 * getCommand finds the command again.
 */
#include "gui/values/GCommandValue.h"

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"

CM_REGISTER_CLASS(GCommandValue, UValue, 0);

GCommandValue::GCommandValue(GCommand* command)
{
    if (command)
        setController(command, 0, false);
}

// A failed lookup reaches the other constructor as null, which its test accepts.
GCommandValue::GCommandValue(const char* category, const char* name)
    : GCommandValue(GCommandManager::instance()->findCommand(category, name))
{
}

CmObject* GCommandValue::clone() const
{
    return new GCommandValue(*this);
}

GCommand* GCommandValue::getCommand() const
{
    CmObject* owner = getController();
    return owner && owner->isKindOf("GCommand") ? static_cast<GCommand*>(owner) : nullptr;
}
