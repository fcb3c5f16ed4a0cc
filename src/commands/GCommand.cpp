#include "commands/GCommand.h"

#include "core/FMessage.h"
#include "frame/UTranslator.h"
#include "gui/values/UValue.h"

CM_REGISTER_CLASS(GCommand, CmObject, 0);

GCommand::GCommand(const char* categoryText, const char* nameText, const char* titleText)
    : category(categoryText ? categoryText : ""), name(nameText ? nameText : "")
{
    if (titleText)
        title = titleText;
    else if (nameText)
        title = UTranslator::instance()->lookup(nameText);
}

CmObject* GCommand::clone() const
{
    return new GCommand(*this);
}

int32 GCommand::execute()
{
    // TODO: build the action for (category, name) and hand it to the
    // command manager's interpretation chain; until that chain exists no
    // object performs a command.
    return 1;
}

int32 GCommand::check()
{
    // TODO: ask the interpretation chain ("CanInterpret").
    return 1;
}

int32 GCommand::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("MenuSelect")) {
        execute();
        return 1;
    }
    if (message->is("MenuCanSelect"))
        return check() == 0 ? 1 : -1;
    return CmObject::notify(message);
}

void GCommand::update(CmObject* subject, int32)
{
    if (subject && subject->isKindOf("UValue") && static_cast<UValue*>(subject)->getValue() != 0)
        execute();
}
