/*
 * Offers selective undo and redo on top of another processor's stacks, which it uses directly
 * instead of keeping a history of its own. Undo and redo search a stack for an accepted action,
 * take it out, run it and push it on the opposite stack; other requests go straight to the target.
 * Changes the target reports arrive in update and are passed on to this object's dependents.
 * Without a target, requests do nothing or return null or false.
 */
#include "commands/GFilteredActionProcessor.h"

#include "commands/GAction.h"

CM_REGISTER_CLASS(GFilteredActionProcessor, GActionProcessorBase, 0);

GFilteredActionProcessor::GFilteredActionProcessor(GActionProcessor* processor, GActionFilter* accepting)
    : target(processor), filter(accepting)
{
    if (target) {
        target->addRef();
        target->addDependent(this);
    }
}

GFilteredActionProcessor::GFilteredActionProcessor(const GFilteredActionProcessor& other)
    : GActionProcessorBase(other), target(other.target), filter(other.filter)
{
    // The copy takes its own reference and registers itself, because its destructor will undo
    // both. A pending skipNextChange is not copied.
    if (target) {
        target->addRef();
        target->addDependent(this);
    }
}

GFilteredActionProcessor::~GFilteredActionProcessor()
{
    if (target) {
        // Deregisters first, since the release may destroy the target.
        target->removeDependent(this);
        target->release();
    }
}

CmObject* GFilteredActionProcessor::clone() const
{
    return new GFilteredActionProcessor(*this);
}

void GFilteredActionProcessor::execute(GAction* action)
{
    if (!target)
        return;
    // Filled only when empty, so a processor entered there earlier stays.
    if (!recordingProcessor)
        recordingProcessor = target;
    target->execute(action);
    postUpdateEditMenus();
}

// The search starts at index 0, the top. With A, B, C from the top and only B accepted, it returns
// B. Without a filter nothing is accepted, so undo and redo do nothing.
GAction* GFilteredActionProcessor::firstAccepted(const CmStack& stack) const
{
    if (!filter)
        return nullptr;
    for (int32 i = 0; i < stack.getCount(); ++i) {
        auto* action = static_cast<GAction*>(stack.at(i));
        if (filter->accept(action))
            return action;
    }
    return nullptr;
}

void GFilteredActionProcessor::move(CmStack& from, CmStack& to, bool undoing)
{
    if (!target || isLocked())
        return;
    GAction* action = firstAccepted(from);
    if (!action)
        return;
    // Taken out of the middle without being released: the other stack gets
    // the reference.
    from.setOwnership(CmContainer::kNotOwned);
    from.remove(action);
    from.setOwnership(CmContainer::kOwned);
    // While it is undone or redone, the action is in neither stack.
    if (undoing)
        action->undoAction();
    else
        action->redoAction();
    to.push(action);
    postUpdateEditMenus();
    const int32 change = undoing ? kUndone : kRedone;
    // The target's own change reaches update as an echo: skipped there.
    skipNextChange = true;
    // The flag must be set before this call, which can lead back into update; otherwise this
    // object's dependents could hear of the same change twice.
    target->changed(change);
    changed(change);
}

void GFilteredActionProcessor::undo()
{
    if (target)
        move(target->getUndoStack(), target->getRedoStack(), true);
}

void GFilteredActionProcessor::redo()
{
    if (target)
        move(target->getRedoStack(), target->getUndoStack(), false);
}

// Not filtered: actions the filter rejects are cleared as well.
void GFilteredActionProcessor::clear()
{
    if (target)
        target->clear();
}

bool GFilteredActionProcessor::removeActionsOf(CmObject* object)
{
    return target && target->removeActionsOf(object);
}

bool GFilteredActionProcessor::removeAction(GAction* action)
{
    return target && target->removeAction(action);
}

GAction* GFilteredActionProcessor::findAction(const GActionMatcher& matcher)
{
    return target ? target->findAction(matcher) : nullptr;
}

GAction* GFilteredActionProcessor::findStoredAction(const GActionMatcher& matcher)
{
    return target ? target->findStoredAction(matcher) : nullptr;
}

// Uses the same search as undo, so it returns the action undo would take next, but it ignores the
// lock.
GAction* GFilteredActionProcessor::getUndoAction()
{
    return target ? firstAccepted(target->getUndoStack()) : nullptr;
}

GAction* GFilteredActionProcessor::getRedoAction()
{
    return target ? firstAccepted(target->getRedoStack()) : nullptr;
}

// The lock is the target's own, so it also holds for others who use that processor.
void GFilteredActionProcessor::setLocked(bool state)
{
    if (target)
        target->setLocked(state);
}

bool GFilteredActionProcessor::isLocked()
{
    return target && target->isLocked();
}

void GFilteredActionProcessor::setEditMenuNotification(bool on, bool notifyNow)
{
    if (target)
        target->setEditMenuNotification(on, notifyNow);
    switchEditMenuNotification(on, notifyNow);
}

void GFilteredActionProcessor::update(CmObject* subject, int32 message)
{
    if (!target || subject != target)
        return;
    if (skipNextChange) {
        skipNextChange = false;
        return;
    }
    // Message -1 is not passed on, nor is any other while edit menu notification is off.
    if (message != -1 && notifiesEditMenus()) {
        postUpdateEditMenus();
        changed(message);
    }
}
