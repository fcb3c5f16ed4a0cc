/*
 * Adapts a plug-in component's handler to the message interface of the manager's handler list.
 * notify takes the category and name from the message's "Action" object and passes them on to the
 * handler or to its editor interface. The handler may be null, in which case notify answers 0.
 */
#include "commands/GPlugCommandHandler.h"

#include "commands/GAction.h"
#include "commands/IActionManager.h"
#include "core/FMessage.h"

GPlugCommandHandler::GPlugCommandHandler(FUnknown* component) : handler(component)
{
    if (handler)
        handler->addRef();
}

GPlugCommandHandler::GPlugCommandHandler(const GPlugCommandHandler& other) : CmObject(other), handler(other.handler)
{
    if (handler)
        handler->addRef();
}

GPlugCommandHandler::~GPlugCommandHandler()
{
    if (handler)
        handler->release();
}

CmObject* GPlugCommandHandler::clone() const
{
    return new GPlugCommandHandler(*this);
}

int32 GPlugCommandHandler::notify(FMessage* message)
{
    if (!message || !handler)
        return 0;
    // The type is checked before the cast; any other object counts as no action.
    CmObject* object = message->getObjectAttr("Action");
    GAction* action = object && object->isKindOf("GAction") ? static_cast<GAction*>(object) : nullptr;
    const bool asking = message->is("CanInterpret");
    if (asking || message->is("Interpret")) {
        if (!action)
            return 0;
        // The component's handler is called as it is: its first operation
        // after those of FUnknown interprets the pair.
        const int32 result =
            static_cast<IPlugCommandHandler*>(handler)->interpretCommand(action->getCategory(), action->getName(),
                                                                         asking ? 1 : 0);
        return result == 0 ? 1 : result == 4 ? -1 : 0;
    }
    if (message->is("EditorCanInterpret")) {
        void* face = nullptr;
        // The editor interface is asked for on each message, so the reference gained here has to
        // be released below.
        if (handler->queryInterface(IPlugEditorCommandHandler::iid.bytes(), &face) != 0 || !face)
            return 0;
        auto* editor = static_cast<IPlugEditorCommandHandler*>(face);
        // Without an action the answer is 0, but the path still reaches the release.
        const int32 answer =
            action && editor->editorCanInterpret(action->getCategory(), action->getName()) == 0 ? 1 : 0;
        editor->release();
        return answer;
    }
    return 0;
}
