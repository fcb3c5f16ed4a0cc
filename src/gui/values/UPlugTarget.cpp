/*
 * Forwards a value's changes and its edit brackets to a component object. The component is asked
 * for the needed interface at each call, and the reference that the query gives is released once
 * the call is done, so none is kept between calls.
 */
#include "gui/values/UPlugTarget.h"

#include "core/FMessage.h"
#include "gui/values/UValue.h"

CmObject* UPlugTarget::clone() const
{
    return new UPlugTarget(*this);
}

void UPlugTarget::update(CmObject* subject, int32)
{
    if (!target || !subject || !subject->isKindOf("UValue"))
        return;
    // Asked, not assumed: an object that is no such target is left alone.
    void* face = nullptr;
    if (target->queryInterface(IPlugValueTarget::iid.bytes(), &face) != 0 || !face)
        return;
    auto* plugTarget = static_cast<IPlugValueTarget*>(face);
    auto* value = static_cast<UValue*>(subject);
    plugTarget->valueEdited(value->getFace(), value->getTag());
    plugTarget->release();
}

int32 UPlugTarget::notify(FMessage* message)
{
    if (!message)
        return 0;
    const bool begin = message->is("BeginEdit");
    if (!begin && !message->is("EndEdit"))
        return 0;
    CmObject* object = message->getObjectAttr("Value");
    // The message is one of the two edit notices by now, so 1 comes back even without a value or a
    // target to pass it on to.
    if (!object || !object->isKindOf("UValue") || !target)
        return 1;
    void* face = nullptr;
    if (target->queryInterface(IValueEditHandler::iid.bytes(), &face) == 0 && face) {
        auto* handler = static_cast<IValueEditHandler*>(face);
        IValue2* valueFace = static_cast<UValue*>(object)->getFace();
        if (begin)
            handler->beginEdit(valueFace);
        else
            handler->endEdit(valueFace);
        handler->release();
    }
    return 1;
}
