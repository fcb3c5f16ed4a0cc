#pragma once
#include "containers/CmDLinkedList.h"
#include "core/CmObject.h"

class FString;
class GAction;
class GActionProcessorBase;

// An undoable operation as an object: it does, undoes and redoes itself and
// answers the action messages ("Execute", "Undo", "Redo", "UniteActions",
// "Get Action Description") for the action that carries it in its object
// attribute "Executor". Editing code makes one, attaches it to an action and
// hands the action to a processor (performExecutor), or records one that
// already did its work (recordExecutedExecutor). State: 0 new, 1 done or
// redone, 2 undone. Flags: 2 undoable (only an undoable executor marks its
// action executed, so that it is kept for undo), 4 failed. Lives as long as
// the actions that hold it. Main thread.
class GExecutor : public CmObject
{
    CM_REGISTERED_CLASS(GExecutor, CmObject)

public:
    static constexpr uint16 kUndoable = 2;
    static constexpr uint16 kFailed = 4;

    GExecutor() = default;
    GExecutor(const GExecutor& other) = default;

    int32 notify(FMessage* message) override;
    // Appends a description to the text; false when there is none.
    virtual bool getDescription(FString& text);
    virtual bool involvesClass(const char* className);
    virtual void doExecute() = 0;
    virtual void doUndo() = 0;
    virtual void doRedo() = 0;
    // Folds the later executor into this one; false to refuse.
    virtual bool unite(GExecutor* later);
    virtual void setState(int16 value) { state = value; }

    int16 getState() const { return state; }
    uint16 getExecutorFlags() const { return flags; }
    void setExecutorFlags(uint16 value) { flags = value; }
    bool isUndoable() const { return (flags & kUndoable) != 0; }
    bool hasFailed() const { return (flags & kFailed) != 0; }

    // Does the work without an action or processor.
    void executeNow();
    // Undoes a done executor; false when it was not done.
    bool undoIfExecuted();

    static void attachExecutor(GExecutor* executor, GAction* action, const char* description);
    static bool performExecutor(GExecutor* executor, GAction* action, const char* description,
                                GActionProcessorBase* processor);
    // For an executor that has already done its work.
    static void recordExecutedExecutor(GExecutor* executor, GAction* action, const char* description,
                                       GActionProcessorBase* processor);
    // The same two with a new action "Edit"/"Command".
    static bool performEditCommand(GExecutor* executor, const char* description, GActionProcessorBase* processor);
    static void recordEditCommand(GExecutor* executor, const char* description, GActionProcessorBase* processor);

private:
    int16 state = 0;
    uint16 flags = 1 | kUndoable;
};

// Executors run, undone, redone and merged together. A step that fails
// while the macro executor runs rolls back the steps done before it (last
// to first) and leaves the macro executor failed and not undoable; steps
// that cannot be undone are dropped after they ran. The steps are owned, in
// execution order. Main thread.
class GMacroExecutor : public GExecutor
{
    CM_REGISTERED_CLASS(GMacroExecutor, GExecutor)

public:
    GMacroExecutor();
    // Takes over a done executor from the action's "Executor" and stands in
    // its place there.
    explicit GMacroExecutor(GAction* action);
    GMacroExecutor(const GMacroExecutor& other);
    ~GMacroExecutor() override;

    bool getDescription(FString& text) override;
    bool involvesClass(const char* className) override;
    void doExecute() override;
    void doUndo() override;
    void doRedo() override;
    bool unite(GExecutor* later) override;
    void setState(int16 value) override;

    // Takes over the caller's reference.
    void addStep(GExecutor* executor);
    // Runs an executor as a step of a macro that has run (state 1): kept when
    // undoable, released otherwise; takes over the caller's reference.
    void executeStep(GExecutor* executor);
    bool removeStep(GExecutor* executor);
    bool containsStep(GExecutor* executor) const;
    int32 countSteps() const { return steps.getCount(); }
    GExecutor* getStep(int32 index) const { return static_cast<GExecutor*>(steps.at(index)); }

    // Descriptions after this many are cut short with "...".
    static constexpr int32 kMaxDescriptions = 10;

private:
    CmDLinkedList steps;
};
