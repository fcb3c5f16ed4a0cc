/*
 * Records executed actions and moves them between an undo and a redo stack. perform lets the
 * action carry itself out, then execute either adds it to the open group, lets the target fold it
 * into the previous record, or pushes it on the undo stack. The open group, the step limit, the
 * clock and the recording processor are static, so all processors share them. Recording, undo and
 * redo end in announce, which refreshes the Edit menu if wanted and tells the dependents.
 */
#include "commands/GActionProcessor.h"

#include "commands/GAction.h"
#include "commands/editor/GActionStackDialog.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/GApplication.h"
#include "frame/UController.h"

#include <memory>
#include <vector>

CM_REGISTER_CLASS(GActionProcessorBase, CmObject, 0);
CM_REGISTER_CLASS(GActionProcessor, GActionProcessorBase, 0);

int32 GActionProcessorBase::maxUndoSteps = -1;
GAction* GActionProcessorBase::openActionGroup = nullptr;
GActionProcessorBase* GActionProcessorBase::recordingProcessor = nullptr;
GActionProcessorBase* GActionProcessorBase::defaultProcessor = nullptr;

namespace {

uint32 controllerMilliseconds()
{
    return static_cast<uint32>(UController::getCurrentTicks());
}

GActionProcessorBase::Clock actionClock = controllerMilliseconds;

}  // namespace

void postUpdateEditMenus()
{
    FMessenger* messenger = FMessenger::instance();
    UApplication* application = UApplication::getApplication();
    if (!messenger || !application)
        return;
    // Many changes in one pass refresh the Edit menu once. The update posted
    // last is kept: while the messenger still holds it as well, it has not
    // been delivered, and another would be dropped as a duplicate anyway.
    static FMessage* lastPosted = nullptr;
    static UApplication* postedTo = nullptr;
    if (lastPosted && postedTo == application && lastPosted->getRefCount() > 1)
        return;
    if (lastPosted)
        lastPosted->release();
    lastPosted = new FMessage("UpdateEditMenus");
    postedTo = application;
    // One reference stays with lastPosted and this one goes to the messenger, so the count reads 2
    // while the message is pending and 1 once the messenger lets go, when the next call posts
    // afresh.
    lastPosted->addRef();
    messenger->post(application, lastPosted, true);
}

// ---- GActionProcessorBase -----------------------------------------------------

GActionProcessorBase::GActionProcessorBase(const GActionProcessorBase& other)
    : CmObject(other), flags(other.flags), lockCount(other.lockCount)
{
}

GActionProcessorBase::~GActionProcessorBase()
{
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(this);
    if (this != defaultProcessor)
        if (GApplication* application = GApplication::getGApplication())
            if (application->getActionProcessor() == this)
                application->setActionProcessor(nullptr);
    // Neither static holds a reference, so one left pointing here would dangle.
    if (recordingProcessor == this)
        recordingProcessor = nullptr;
    if (defaultProcessor == this)
        defaultProcessor = nullptr;
}

CmObject* GActionProcessorBase::clone() const
{
    return new GActionProcessorBase(*this);
}

uint32 GActionProcessorBase::now()
{
    return actionClock();
}

void GActionProcessorBase::setClock(Clock clock)
{
    actionClock = clock ? clock : controllerMilliseconds;
}

bool GActionProcessorBase::perform(GAction* action)
{
    if (!action)
        return false;
    action->prepareAction();
    execute(action);
    // Read after execute, so the caller's own reference has to last until here. The answer tells
    // whether the action ran, not whether it was stored: with maxUndoSteps 0 it is still true.
    return action->isExecuted();
}

void GActionProcessorBase::execute(GAction*) {}

bool GActionProcessorBase::removeActionsOf(CmObject*)
{
    return false;
}

bool GActionProcessorBase::removeAction(GAction*)
{
    return false;
}

GAction* GActionProcessorBase::findAction(const GActionMatcher&)
{
    return nullptr;
}

GAction* GActionProcessorBase::findStoredAction(const GActionMatcher&)
{
    return nullptr;
}

// Only the steps from 0 to 1 and from 1 to 0 post: lock, lock, unlock, unlock counts 1, 2, 1, 0
// and posts twice. An unlock without a lock is ignored.
void GActionProcessorBase::setLocked(bool state)
{
    // The Edit menu shows Undo and Redo disabled while locked, whatever
    // notifyEditMenus says.
    if (state) {
        if (lockCount++ == 0)
            postUpdateEditMenus();
    } else if (lockCount > 0) {
        if (--lockCount == 0)
            postUpdateEditMenus();
    }
}

void GActionProcessorBase::setEditMenuNotification(bool on, bool notifyNow)
{
    switchEditMenuNotification(on, notifyNow);
}

void GActionProcessorBase::switchEditMenuNotification(bool on, bool notifyNow)
{
    if (notifiesEditMenus() == on)
        return;
    if (!on) {
        flags &= ~kNotifyEditMenus;
        return;
    }
    flags |= kNotifyEditMenus;
    if (notifyNow)
        postUpdateEditMenus();
    changed(1);
}

// ---- GActionProcessor -----------------------------------------------------------

GActionProcessor::GActionProcessor()
{
    // An owning stack holds one reference per action: execute adds one before push, while undo and
    // redo pass the popped one on uncounted.
    undoStack.setOwnership(CmContainer::kOwned);
    redoStack.setOwnership(CmContainer::kOwned);
}

GActionProcessor::GActionProcessor(const GActionProcessor& other)
    : GActionProcessorBase(other),
      undoStack(other.undoStack),  // owned: clones of the actions
      redoStack(other.redoStack),
      lastRecordTime(other.lastRecordTime)
{
}

GActionProcessor::~GActionProcessor() = default;

CmObject* GActionProcessor::clone() const
{
    return new GActionProcessor(*this);
}

void GActionProcessor::announce(int32 change)
{
    if (notifiesEditMenus())
        postUpdateEditMenus();
    changed(change);
}

void GActionProcessor::execute(GAction* action)
{
    if (!action || !action->isExecuted())
        return;
    if (openActionGroup) {
        action->addRef();
        openActionGroup->addSubAction(action);
        // Only the first processor to receive an action for the group is noted; later ones leave
        // it alone.
        if (!recordingProcessor)
            recordingProcessor = this;
        return;
    }
    // The difference taken below is unsigned, so a clock that wraps does no harm: a last record at
    // 4294967200 and a time of 100 give 196 ms, still inside the window.
    const uint32 time = now();
    auto* previous = static_cast<GAction*>(undoStack.top());
    // A burst of small edits becomes one step when the target folds each one
    // into the previous; a tree of actions never merges.
    if (previous && time - lastRecordTime <= kMergeWindow && action->getTarget() && action->countSubActions() == 0 &&
        action->tellTarget("UniteActions", "PrevAction", previous) == 1) {
        // Each merge restarts the window: edits at 0, 700 and 1400 ms can all become one step,
        // while a gap of 800 starts a new one. The merged action gets no reference here and stays
        // the caller's.
        lastRecordTime = time;
        return;
    }
    lastRecordTime = time;
    redoStack.removeAll();
    // Makes room before the push: with a limit of 3 and five actions left from a higher limit,
    // three go and the new one makes 3. For limit 0 the isEmpty test ends the loop.
    if (maxUndoSteps != -1)
        while (!undoStack.isEmpty() && undoStack.getCount() >= maxUndoSteps)
            if (CmObject* oldest = undoStack.popBottom())
                oldest->release();
    if (maxUndoSteps != 0) {
        action->addRef();
        undoStack.push(action);
    }
    announce(kRecorded);
}

void GActionProcessor::undo()
{
    if (isLocked() || undoStack.isEmpty())
        return;
    auto* action = static_cast<GAction*>(undoStack.pop());
    // Until the push below, the action is on neither stack, so a search made by the target during
    // "Undo" does not find it.
    action->undoAction();
    redoStack.push(action);
    announce(kUndone);
}

void GActionProcessor::redo()
{
    if (isLocked() || redoStack.isEmpty())
        return;
    auto* action = static_cast<GAction*>(redoStack.pop());
    action->redoAction();
    // Redo restores what was there: the limit applies to new records only.
    undoStack.push(action);
    announce(kRedone);
}

// lastRecordTime can stay as it is: with no previous action on the stack, the next record cannot
// merge.
void GActionProcessor::clear()
{
    undoStack.removeAll();
    redoStack.removeAll();
    changed(kCleared);
}

// A stack entry goes as a whole when any step in its tree uses the target, unlike in removeAction,
// which takes out single steps. The open group is not searched.
bool GActionProcessor::removeActionsOf(CmObject* target)
{
    bool removed = false;
    for (CmStack* stack : {&undoStack, &redoStack}) {
        // Gathered in one walk, then taken out: the stack is not changed
        // while it is walked.
        std::vector<CmObject*> gone;
        for (std::unique_ptr<CmIterator> walk(stack->newIterator()); walk && !walk->isDone();)
            if (CmObject* entry = walk->next(); static_cast<GAction*>(entry)->usesTarget(target))
                gone.push_back(entry);
        for (CmObject* entry : gone)
            stack->remove(entry);
        removed = removed || !gone.empty();
    }
    if (removed && notifiesEditMenus()) {
        postUpdateEditMenus();
        changed(1);
    }
    return true;
}

// An entry that is the action itself, or whose tree loses its last target with it, becomes the
// holder and is removed after the loop, when the iterator is gone. An entry that still has a
// target stays, only without that step.
bool GActionProcessor::removeFromStack(CmStack& stack, GAction* action)
{
    GAction* holder = nullptr;
    for (std::unique_ptr<CmIterator> walk(stack.newIterator()); walk && !walk->isDone();) {
        auto* entry = static_cast<GAction*>(walk->next());
        if (entry == action) {
            holder = entry;
            break;
        }
        if (entry->removeSubAction(action)) {
            if (entry->hasTarget())
                return true;
            holder = entry;
            break;
        }
    }
    // The same action is never on a stack twice: the first node holding it
    // is the one found.
    return holder && stack.remove(holder);
}

bool GActionProcessor::removeAction(GAction* action)
{
    if (!action)
        return false;
    // Nothing on the stacks changes in this case, so no one is notified.
    if (openActionGroup && openActionGroup->removeSubAction(action))
        return true;
    if (!removeFromStack(undoStack, action) && !removeFromStack(redoStack, action))
        return false;
    if (notifiesEditMenus()) {
        postUpdateEditMenus();
        changed(1);
    }
    return true;
}

GAction* GActionProcessor::findInStack(const CmStack& stack, const GActionMatcher& matcher)
{
    for (std::unique_ptr<CmIterator> walk(stack.newIterator()); walk && !walk->isDone();) {
        auto* entry = static_cast<GAction*>(walk->next());
        if (matcher.matches(entry))
            return entry;
        if (GAction* below = entry->findSubAction(matcher))
            return below;
    }
    return nullptr;
}

// The group's steps come first; the group itself is not offered to the matcher. findStoredAction
// leaves the group out.
GAction* GActionProcessor::findAction(const GActionMatcher& matcher)
{
    if (openActionGroup)
        if (GAction* found = openActionGroup->findSubAction(matcher))
            return found;
    return findStoredAction(matcher);
}

GAction* GActionProcessor::findStoredAction(const GActionMatcher& matcher)
{
    if (GAction* found = findInStack(undoStack, matcher))
        return found;
    return findInStack(redoStack, matcher);
}

GAction* GActionProcessor::getUndoAction()
{
    return static_cast<GAction*>(undoStack.top());
}

GAction* GActionProcessor::getRedoAction()
{
    return static_cast<GAction*>(redoStack.top());
}

void showActionHistory(GActionProcessor* processor)
{
    if (!processor || (processor->getUndoStack().isEmpty() && processor->getRedoStack().isEmpty()))
        return;
    auto* dialog = new GActionStackDialog(processor, &processor->getUndoStack(), &processor->getRedoStack());
    // The dialog works on the processor's own stacks, not on copies, so the processor has to
    // outlive this call.
    dialog->runModal();
    dialog->release();
}
