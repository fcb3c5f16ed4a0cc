/*
 * Runs the steps of a macro and gathers what they record into one group action. The outermost
 * execute opens the group through a static of GActionProcessorBase; a macro that runs as a step
 * finds it already open and leaves the closing to the outer run. The step list holds plain
 * pointers, and each constructor that starts a new list marks it as not owning its commands.
 */
#include "commands/GMacroCommand.h"

#include "commands/GAction.h"
#include "commands/GActionProcessor.h"
#include "commands/GCommandManager.h"
#include "frame/UController.h"
#include "gui/views/UDesktop.h"

CM_REGISTER_CLASS(GMacroCommand, GCommand, 0);

GMacroCommand::GMacroCommand()
{
    steps.setOwnership(CmContainer::kNotOwned);
}

GMacroCommand::GMacroCommand(const char* name, const UKeyCode& key) : GCommand("Macro", name, key)
{
    steps.setOwnership(CmContainer::kNotOwned);
}

GMacroCommand::GMacroCommand(const char* name, const char* title) : GCommand("Macro", name, title)
{
    steps.setOwnership(CmContainer::kNotOwned);
}

GMacroCommand::GMacroCommand(const GMacroCommand& other) : GCommand(other), steps(other.steps) {}

CmObject* GMacroCommand::clone() const
{
    return new GMacroCommand(*this);
}

int32 GMacroCommand::execute(int32 key)
{
    UDesktop* desktop = UDesktop::getDesktop();
    // The result 0 means nothing ran: there are no steps, or a modal window is open.
    if ((desktop && desktop->getModalWindow()) || steps.isEmpty())
        return 0;
    // The outermost run owns the group that collects what the steps record.
    GAction* group = nullptr;
    // An inner macro finds the pointer set, keeps group null and returns right after its steps.
    if (!GActionProcessorBase::openActionGroup) {
        group = new GAction(getCategory(), getName());
        group->setDescription(*getTitle() ? getTitle() : getName());
        GActionProcessorBase::openActionGroup = group;
    }
    UController* controller = UController::getController();
    // The earlier tracking state is kept, so a nested run puts back the suspended state of the
    // outer one.
    const bool tracking = controller ? controller->suspendMouseTracking(true) : false;
    int32 result = 0;
    // The steps run from a copy: a step may change this macro.
    CmLinkedList run(steps);
    for (int32 i = 0; i < run.getCount(); ++i) {
        result = static_cast<GCommand*>(run.at(i))->execute(key);
        if (result == -1)
            break;
        // Timers and deferred work happen between steps as they would
        // between commands the user fires one by one.
        if (controller)
            controller->onIdle();
    }
    if (controller)
        controller->suspendMouseTracking(tracking);
    if (!group)
        return result;
    // Closed before the group is handed on and released: while the pointer is set, another macro
    // would take itself for an inner run.
    GActionProcessorBase::openActionGroup = nullptr;
    GActionProcessorBase* processor = GActionProcessorBase::recordingProcessor;
    GActionProcessorBase::recordingProcessor = nullptr;
    if (group->countSubActions() > 0) {
        // The steps have already run, so the group is marked as executed before the processor gets
        // it.
        group->setExecuted(true);
        if (processor)
            processor->execute(group);
        // Recorded work outweighs the last step's answer: with steps returning 1 and then -1, the
        // run gives 1 if the first recorded an action.
        result = 1;
    }
    group->release();
    return result;
}

bool GMacroCommand::canExecute(FMessage*)
{
    return !steps.isEmpty() && getStep(0)->canExecute(nullptr);
}

void GMacroCommand::addStep(GCommand* command)
{
    if (command)
        steps.add(command);
}

void GMacroCommand::insertStep(int32 index, GCommand* command)
{
    // An index equal to the step count is accepted and appends.
    if (command && index >= 0 && index <= steps.getCount())
        steps.insertAt(index, command);
}

void GMacroCommand::removeStep(GCommand* command)
{
    steps.remove(command);
}

void GMacroCommand::removeStepAt(int32 index)
{
    steps.removeAt(index);
}

GCommand* GMacroCommand::addCommand(const char* category, const char* name, const char* title)
{
    GCommand* command = GCommandManager::instance()->registerCommand(category, name, title);
    addStep(command);
    return command;
}

void GMacroCommand::removeCommand(const char* category, const char* name)
{
    if (GCommand* command = GCommandManager::instance()->findCommand(category, name))
        steps.remove(command);
}
