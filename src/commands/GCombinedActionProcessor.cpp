#include "commands/GCombinedActionProcessor.h"

#include "commands/GAction.h"

CM_REGISTER_CLASS(GCombinedActionProcessor, GActionProcessorBase, 0);

GCombinedActionProcessor::GCombinedActionProcessor()
{
    members.setOwnership(CmContainer::kShared);
    undoOrder.setOwnership(CmContainer::kNotOwned);
    redoOrder.setOwnership(CmContainer::kNotOwned);
}

GCombinedActionProcessor::GCombinedActionProcessor(const GCombinedActionProcessor& other)
    : GActionProcessorBase(other),
      members(other.members),  // shared: a reference each
      undoOrder(other.undoOrder),
      redoOrder(other.redoOrder),
      current(other.current)
{
}

GCombinedActionProcessor::~GCombinedActionProcessor()
{
    if (observing)
        for (int32 i = 0; i < members.getCount(); ++i)
            memberAt(i)->removeDependent(this);
    undoOrder.removeAll();
    redoOrder.removeAll();
    members.removeAll();
}

CmObject* GCombinedActionProcessor::clone() const
{
    return new GCombinedActionProcessor(*this);
}

void GCombinedActionProcessor::addProcessor(GActionProcessorBase* member)
{
    if (!member)
        return;
    member->addDependent(this);
    observing = true;
    members.append(member);
}

void GCombinedActionProcessor::execute(GAction* action)
{
    GActionProcessorBase* receiver = current ? current : getDefaultProcessor();
    if (!receiver)
        return;
    if (!recordingProcessor)
        recordingProcessor = receiver;
    receiver->execute(action);
}

void GCombinedActionProcessor::undo()
{
    if (GActionProcessorBase* member = nextToUndo())
        member->undo();
}

void GCombinedActionProcessor::redo()
{
    if (GActionProcessorBase* member = nextToRedo())
        member->redo();
}

void GCombinedActionProcessor::clear()
{
    for (int32 i = 0; i < members.getCount(); ++i)
        memberAt(i)->clear();
    undoOrder.removeAll();
    redoOrder.removeAll();
}

bool GCombinedActionProcessor::removeActionsOf(CmObject* target)
{
    bool removed = false;
    for (int32 i = 0; i < members.getCount(); ++i)
        removed = memberAt(i)->removeActionsOf(target) || removed;
    return removed;
}

bool GCombinedActionProcessor::removeAction(GAction* action)
{
    for (int32 i = 0; i < members.getCount(); ++i)
        if (memberAt(i)->removeAction(action))
            return true;
    return false;
}

GAction* GCombinedActionProcessor::findAction(const GActionMatcher& matcher)
{
    for (int32 i = 0; i < members.getCount(); ++i)
        if (GAction* found = memberAt(i)->findAction(matcher))
            return found;
    return nullptr;
}

GAction* GCombinedActionProcessor::findStoredAction(const GActionMatcher& matcher)
{
    for (int32 i = 0; i < members.getCount(); ++i)
        if (GAction* found = memberAt(i)->findStoredAction(matcher))
            return found;
    return nullptr;
}

GAction* GCombinedActionProcessor::getUndoAction()
{
    GActionProcessorBase* member = nextToUndo();
    return member ? member->getUndoAction() : nullptr;
}

GAction* GCombinedActionProcessor::getRedoAction()
{
    GActionProcessorBase* member = nextToRedo();
    return member ? member->getRedoAction() : nullptr;
}

void GCombinedActionProcessor::setLocked(bool state)
{
    for (int32 i = 0; i < members.getCount(); ++i)
        memberAt(i)->setLocked(state);
}

bool GCombinedActionProcessor::isLocked()
{
    for (int32 i = 0; i < members.getCount(); ++i)
        if (memberAt(i)->isLocked())
            return true;
    return false;
}

void GCombinedActionProcessor::setEditMenuNotification(bool on, bool notifyNow)
{
    for (int32 i = 0; i < members.getCount(); ++i)
        memberAt(i)->setEditMenuNotification(on, notifyNow);
    switchEditMenuNotification(on, notifyNow);
}

void GCombinedActionProcessor::update(CmObject* subject, int32 message)
{
    if (!subject || !subject->isKindOf("GActionProcessorBase"))
        return;
    auto* member = static_cast<GActionProcessorBase*>(subject);
    switch (message) {
    case kRecorded:
        // A new record ends every member's redo history as far as this
        // history goes.
        redoOrder.removeAll();
        undoOrder.push(member);
        postUpdateEditMenus();
        return;
    case kUndone:
        redoOrder.push(member);
        undoOrder.remove(member);  // the topmost occurrence
        break;
    case kRedone:
        undoOrder.push(member);
        redoOrder.remove(member);
        break;
    case kCleared:
        while (undoOrder.remove(member)) {
        }
        while (redoOrder.remove(member)) {
        }
        break;
    default:
        return;
    }
    if (notifiesEditMenus())
        postUpdateEditMenus();
}
