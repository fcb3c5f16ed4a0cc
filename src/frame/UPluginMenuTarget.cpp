/*
 * Forwards menu selection and enabling messages to a reference-counted component, with each
 * object, copies and clones included, holding its own reference from construction to destruction.
 */
#include "frame/UPluginMenuTarget.h"

#include "core/FMessage.h"
#include "frame/IMenu.h"
#include "frame/UMenu.h"

UPluginMenuTarget::UPluginMenuTarget(IMenuTarget* component) : target(component)
{
    if (target)
        target->addRef();
}

UPluginMenuTarget::UPluginMenuTarget(const UPluginMenuTarget& other) : CmObject(other), target(other.target)
{
    if (target)
        target->addRef();
}

UPluginMenuTarget::~UPluginMenuTarget()
{
    if (target)
        target->release();
}

CmObject* UPluginMenuTarget::clone() const
{
    return new UPluginMenuTarget(*this);
}

int32 UPluginMenuTarget::notify(FMessage* message)
{
    if (!message)
        return 0;
    const bool choosing = message->is("MenuSelect");
    if (!choosing && !message->is("MenuCanSelect"))
        return 0;
    if (!target)
        return -1;
    // A missing attribute or one of another class gives a null item.
    CmObject* object = message->getObjectAttr("MenuItem");
    UMenuItem* item = object && object->isKindOf("UMenuItem") ? static_cast<UMenuItem*>(object) : nullptr;
    if (choosing) {
        // A selection counts as handled even without an item, while an enabling query then answers
        // 0.
        if (item)
            target->menuSelect(item->asIMenuItem());
        return 1;
    }
    if (!item)
        return 0;
    const int32 answer = target->menuCanSelect(item->asIMenuItem());
    return answer == 0 ? 1 : answer == 3 ? 100 : 0;
}
