#pragma once
#include "commands/GCommand.h"
#include "containers/CmLinkedList.h"

// A user-defined command of the category "Macro" whose steps are other
// registered commands (plain pointers: a step must stay registered while a
// macro refers to it). Running it fires the steps in order with the same key
// and records what they did as one undoable action; a step that refuses
// (-1) ends the run, and what ran before it is still recorded. A macro run
// by another macro adds to the outer run's action. Macros do not run while
// a modal window is open. Main thread.
class GMacroCommand : public GCommand
{
    CM_REGISTERED_CLASS(GMacroCommand, GCommand)

public:
    GMacroCommand();
    GMacroCommand(const char* name, const UKeyCode& key);
    GMacroCommand(const char* name, const char* title);
    GMacroCommand(const GMacroCommand& other);

    int32 execute(int32 key) override;
    // False without steps, else whether the first step can run.
    bool canExecute(FMessage* message) override;

    void addStep(GCommand* command);
    void insertStep(int32 index, GCommand* command);
    void removeStep(GCommand* command);
    void removeStepAt(int32 index);
    // The registered command (found or created) appended as a step.
    GCommand* addCommand(const char* category, const char* name, const char* title);
    void removeCommand(const char* category, const char* name);
    int32 countSteps() const { return steps.getCount(); }
    GCommand* getStep(int32 index) const { return static_cast<GCommand*>(steps.at(index)); }

private:
    CmLinkedList steps;
};
