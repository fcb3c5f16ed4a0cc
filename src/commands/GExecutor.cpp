/*
 * Turns action messages into calls on executors and wraps executors in actions for a processor.
 * The static helpers store an executor in its action and make it the action's target; notify then
 * runs, undoes, redoes or merges it and records the new state. A macro passes these calls on to
 * the steps in its owned list, backwards for undo. Only state 1 lets undoIfExecuted, executeStep
 * and the wrapping of an action's executor in a macro go ahead.
 */
#include "commands/GExecutor.h"

#include <cstring>

#include "commands/GAction.h"
#include "commands/GActionProcessor.h"
#include "core/CmString.h"
#include "core/FMessage.h"

CM_REGISTER_ABSTRACT_CLASS(GExecutor, CmObject, 0);
CM_REGISTER_CLASS(GMacroExecutor, GExecutor, 0);

namespace {

GExecutor* executorOf(GAction* action)
{
    CmObject* object = action ? action->getObject("Executor") : nullptr;
    return object && object->isKindOf("GExecutor") ? static_cast<GExecutor*>(object) : nullptr;
}

}  // namespace

// ---- GExecutor ----------------------------------------------------------------------

CmObject* GExecutor::clone() const
{
    return nullptr;  // abstract: each executor class copies itself
}

// Returns 1 for a handled message, 0 for an unknown one or a refused merge, and -1 when a
// description was asked for but none could be given.
int32 GExecutor::notify(FMessage* message)
{
    if (!message)
        return 0;
    CmObject* object = message->getObjectAttr("Action");
    GAction* action = object && object->isKindOf("GAction") ? static_cast<GAction*>(object) : nullptr;
    if (message->is("Execute")) {
        doExecute();
        // Tested after doExecute because the run can change the flag: a macro clears kUndoable
        // when it fails or when none of its steps is kept.
        if (isUndoable() && action)
            action->setExecuted(true);
        setState(1);
        return 1;
    }
    if (message->is("Undo")) {
        doUndo();
        setState(2);
        return 1;
    }
    if (message->is("Redo")) {
        doRedo();
        setState(1);
        return 1;
    }
    if (message->is("UniteActions")) {
        CmObject* previousObject = message->getObjectAttr("PrevAction");
        GAction* previous =
            previousObject && previousObject->isKindOf("GAction") ? static_cast<GAction*>(previousObject) : nullptr;
        // The receiver is the later executor, so the call is turned round: the earlier one absorbs
        // this one. Class names must be equal; a subclass does not merge with its base.
        GExecutor* earlier = executorOf(previous);
        if (!earlier || std::strcmp(earlier->getClassName(), getClassName()) != 0)
            return 0;
        return earlier->unite(this) ? 1 : 0;
    }
    if (message->is("Get Action Description")) {
        CmObject* text = message->getObjectAttr("String");
        if (!text || !text->isKindOf("CmString"))
            return -1;
        return getDescription(*static_cast<CmString*>(text)) ? 1 : -1;
    }
    return 0;
}

bool GExecutor::getDescription(FString&)
{
    return false;
}

bool GExecutor::involvesClass(const char* className)
{
    return isKindOf(className);
}

bool GExecutor::unite(GExecutor*)
{
    return false;
}

void GExecutor::executeNow()
{
    setState(0);
    doExecute();
    setState(1);
}

bool GExecutor::undoIfExecuted()
{
    if (state != 1)
        return false;
    doUndo();
    setState(2);
    return true;
}

void GExecutor::attachExecutor(GExecutor* executor, GAction* action, const char* description)
{
    if (!executor || !action)
        return;
    // This extra reference is for the action to hold; the caller's own stays with the caller, also
    // after performEditCommand and recordEditCommand.
    executor->addRef();
    action->setObject("Executor", executor, true);
    action->setDescription(description);
    action->setTarget(executor);
}

bool GExecutor::performExecutor(GExecutor* executor, GAction* action, const char* description,
                                GActionProcessorBase* processor)
{
    attachExecutor(executor, action, description);
    return processor && processor->perform(action);
}

void GExecutor::recordExecutedExecutor(GExecutor* executor, GAction* action, const char* description,
                                       GActionProcessorBase* processor)
{
    if (!executor || !action)
        return;
    attachExecutor(executor, action, description);
    // Action and executor are both marked done before the processor gets the action, and also when
    // there is no processor.
    action->setExecuted(true);
    executor->setState(1);
    if (processor)
        processor->execute(action);
}

bool GExecutor::performEditCommand(GExecutor* executor, const char* description, GActionProcessorBase* processor)
{
    auto* action = new GAction("Edit", "Command");
    const bool done = performExecutor(executor, action, description, processor);
    action->release();
    return done;
}

void GExecutor::recordEditCommand(GExecutor* executor, const char* description, GActionProcessorBase* processor)
{
    auto* action = new GAction("Edit", "Command");
    recordExecutedExecutor(executor, action, description, processor);
    action->release();
}

// ---- GMacroExecutor ------------------------------------------------------------------

GMacroExecutor::GMacroExecutor()
{
    steps.setOwnership(CmContainer::kOwned);
}

GMacroExecutor::GMacroExecutor(GAction* action) : GMacroExecutor()
{
    GExecutor* done = executorOf(action);
    if (!done || done->getState() != 1)
        return;
    setState(1);
    // The macro is undoable exactly when the wrapped executor is: default flags 3 become 1 for one
    // that is not undoable.
    setExecutorFlags(done->isUndoable() ? uint16(getExecutorFlags() | kUndoable)
                                        : uint16(getExecutorFlags() & ~kUndoable));
    // Taken before setObject replaces the attribute, since the action's reference may be the last
    // one keeping the executor alive.
    done->addRef();
    steps.add(done);
    // The action holds the macro executor from now on, which holds the
    // executor it held before.
    addRef();
    action->setObject("Executor", this, true);
}

GMacroExecutor::GMacroExecutor(const GMacroExecutor& other) : GExecutor(other), steps(other.steps)
{
}

GMacroExecutor::~GMacroExecutor() = default;

CmObject* GMacroExecutor::clone() const
{
    return new GMacroExecutor(*this);
}

// Steps without a description add no separator and do not count towards the limit: "Move", none,
// "Resize" gives "Move, Resize".
bool GMacroExecutor::getDescription(FString& text)
{
    int32 described = 0;
    for (int32 i = 0; i < steps.getCount(); ++i) {
        FString own;
        if (!getStep(i)->getDescription(own))
            continue;
        if (described > 0)
            text.append(", ");
        text.append(own.text());
        if (++described == kMaxDescriptions) {
            text.append("...");
            break;
        }
    }
    return described > 0;
}

bool GMacroExecutor::involvesClass(const char* className)
{
    if (isKindOf(className))
        return true;
    for (int32 i = 0; i < steps.getCount(); ++i)
        if (getStep(i)->involvesClass(className))
            return true;
    return false;
}

void GMacroExecutor::doExecute()
{
    // Keeps an empty macro undoable. Without this return the check at the end would clear
    // kUndoable, and executeStep, which can add steps afterwards, does not set it again.
    if (steps.isEmpty())
        return;
    for (int32 i = 0; i < steps.getCount();) {
        GExecutor* step = getStep(i);
        step->doExecute();
        step->setState(1);
        if (step->hasFailed()) {
            // What was done before the failing step is taken back, newest
            // first; the failing step itself did nothing to take back.
            for (int32 j = i - 1; j >= 0; --j) {
                // Steps dropped earlier as not undoable are no longer in the list, so the rollback
                // passes over them.
                getStep(j)->doUndo();
                getStep(j)->setState(2);
            }
            // Default flags 3 become 5: failed set, undoable cleared. With the list emptied too, a
            // later undo or redo has no steps to touch.
            setExecutorFlags(uint16((getExecutorFlags() | kFailed) & ~kUndoable));
            steps.removeAll();
            return;
        }
        // The index moves on only when the step stays. With A, B, C and B not undoable, removing B
        // at index 1 puts C there, and the next round runs it.
        if (!step->isUndoable())
            steps.removeAt(i);
        else
            ++i;
    }
    if (steps.isEmpty())
        setExecutorFlags(uint16(getExecutorFlags() & ~kUndoable));
}

void GMacroExecutor::doUndo()
{
    for (int32 i = steps.getCount() - 1; i >= 0; --i)
        getStep(i)->doUndo();
    // The qualified call sets only the macro's own state; the steps follow when notify or
    // undoIfExecuted calls the virtual setState afterwards.
    GExecutor::setState(2);
}

void GMacroExecutor::doRedo()
{
    for (int32 i = 0; i < steps.getCount(); ++i)
        getStep(i)->doRedo();
    GExecutor::setState(1);
}

// Steps are paired by index, so both macros need the same count and equal classes at each place.
// Two empty macros unite, as no pair can refuse.
bool GMacroExecutor::unite(GExecutor* later)
{
    if (!later || !later->isKindOf("GMacroExecutor"))
        return false;
    auto* other = static_cast<GMacroExecutor*>(later);
    if (other->countSteps() != countSteps())
        return false;
    for (int32 i = 0; i < countSteps(); ++i) {
        GExecutor* mine = getStep(i);
        GExecutor* theirs = other->getStep(i);
        if (std::strcmp(mine->getClassName(), theirs->getClassName()) != 0 || !mine->unite(theirs))
            return false;
    }
    return true;
}

void GMacroExecutor::setState(int16 value)
{
    GExecutor::setState(value);
    for (int32 i = 0; i < steps.getCount(); ++i)
        getStep(i)->setState(value);
}

void GMacroExecutor::addStep(GExecutor* executor)
{
    if (executor)
        steps.add(executor);
}

void GMacroExecutor::executeStep(GExecutor* executor)
{
    if (!executor)
        return;
    // Only a macro in state 1 takes a step this way. A refused executor is released because its
    // reference was already handed over.
    if (getState() != 1) {
        executor->release();
        return;
    }
    executor->doExecute();
    executor->setState(1);
    if (executor->isUndoable())
        steps.add(executor);
    else
        executor->release();
}

// Looks among the direct steps first, then inside nested macros. Removal gives up the list's
// reference, so a caller who goes on using the executor needs its own.
bool GMacroExecutor::removeStep(GExecutor* executor)
{
    if (!executor)
        return false;
    if (steps.contains(executor))
        return steps.remove(executor);
    for (int32 i = 0; i < steps.getCount(); ++i) {
        GExecutor* step = getStep(i);
        if (step->isA(getClassName()) && static_cast<GMacroExecutor*>(step)->removeStep(executor))
            return true;
    }
    return false;
}

bool GMacroExecutor::containsStep(GExecutor* executor) const
{
    if (!executor)
        return false;
    if (steps.contains(executor))
        return true;
    for (int32 i = 0; i < steps.getCount(); ++i) {
        GExecutor* step = getStep(i);
        if (step->isA(getClassName()) && static_cast<const GMacroExecutor*>(step)->containsStep(executor))
            return true;
    }
    return false;
}
