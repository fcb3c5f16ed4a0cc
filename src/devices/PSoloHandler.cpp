#include "devices/PSoloHandler.h"

namespace {

// Appends value to the list, which is made on first use.
void appendTo(PSoloHandlerList*& list, PSoloHandler* value)
{
    if (!list)
        list = new PSoloHandlerList;
    if (!list->contains(value))
        list->append(value);
}

}  // namespace

PSoloHandler::~PSoloHandler()
{
    if (outputs)
        for (int32 i = 0; i < outputs->getCount(); ++i)
            dropFrom(outputs->at(i)->inputs, this);
    leaveLinkGroup();
    if (inputs)
        for (int32 i = 0; i < inputs->getCount(); ++i)
            dropFrom(inputs->at(i)->outputs, this);
    delete outputs;
    delete inputs;
    delete groupSources;
}

bool PSoloHandler::setSolo(bool) { return true; }

void PSoloHandler::dropFrom(PSoloHandlerList*& list, PSoloHandler* other)
{
    if (!list)
        return;
    list->remove(other);
    if (list->isEmpty()) {
        delete list;
        list = nullptr;
    }
}

void PSoloHandler::addOutput(PSoloHandler* other)
{
    if (!other || other == this || (outputs && outputs->contains(other)))
        return;
    appendTo(outputs, other);
    appendTo(other->inputs, this);
}

void PSoloHandler::addGroupSource(PSoloHandler* other)
{
    if (other && other != this)
        appendTo(groupSources, other);
}

void PSoloHandler::removeGroupSource(PSoloHandler* other) { dropFrom(groupSources, other); }

void PSoloHandler::linkWith(PSoloHandler* other)
{
    if (!other || other == this || (linkGroup && linkGroup == other->linkGroup))
        return;
    // A handler is in one link group at a time.
    other->leaveLinkGroup();
    appendTo(linkGroup, other);
    other->linkGroup = linkGroup;
    appendTo(linkGroup, this);
}

void PSoloHandler::unlink(PSoloHandler* other)
{
    if (other && linkGroup && other->linkGroup == linkGroup)
        other->leaveLinkGroup();
}

void PSoloHandler::leaveLinkGroup()
{
    PSoloHandlerList* group = linkGroup;
    if (!group)
        return;
    linkGroup = nullptr;
    group->remove(this);
    if (group->getCount() == 1) {
        // A group of one links nothing.
        group->at(0)->linkGroup = nullptr;
        group->removeAll();
    }
    if (group->isEmpty())
        delete group;
}

bool PSoloHandler::isLinkedWith(PSoloHandler* other) const
{
    return linkGroup && other && linkGroup->contains(other);
}

bool PSoloHandler::hasSoloedOutput() const
{
    if (outputs)
        for (int32 i = 0; i < outputs->getCount(); ++i)
            if (outputs->at(i)->isSoloed())
                return true;
    return false;
}
