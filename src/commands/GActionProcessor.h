#pragma once
#include "containers/CmStack.h"
#include "core/CmObject.h"

class GAction;
class GActionMatcher;

// The base of action processors: perform prepares an action and hands it to
// execute; undo, redo and the history live in the subclasses. With
// notifyEditMenus (flag 1, set at construction) a processor posts
// "UpdateEditMenus" to the application after each change, unique, so that
// many changes in one pass of the main loop refresh the Edit menu once.
// Changes reach the processor's dependents as 1000 recorded, 1001 undone,
// 1002 redone, 1003 cleared, 1 removed or notification switched on.
// setLocked counts: while locked, undo and redo do nothing. Main thread.
class GActionProcessorBase : public CmObject
{
    CM_REGISTERED_CLASS(GActionProcessorBase, CmObject)

public:
    static constexpr int32 kNotifyEditMenus = 1;

    static constexpr int32 kRecorded = 1000;
    static constexpr int32 kUndone = 1001;
    static constexpr int32 kRedone = 1002;
    static constexpr int32 kCleared = 1003;

    GActionProcessorBase() = default;
    GActionProcessorBase(const GActionProcessorBase& other);
    ~GActionProcessorBase() override;

    // prepareAction, then execute; true when the action ended up executed.
    virtual bool perform(GAction* action);
    virtual void execute(GAction* action);
    virtual void undo() {}
    virtual void redo() {}
    virtual void clear() {}
    virtual bool removeActionsOf(CmObject* target);
    virtual bool removeAction(GAction* action);
    virtual GAction* findAction(const GActionMatcher& matcher);
    virtual GAction* findStoredAction(const GActionMatcher& matcher);
    virtual GAction* getUndoAction() { return nullptr; }
    virtual GAction* getRedoAction() { return nullptr; }
    virtual void setLocked(bool state);
    virtual bool isLocked() { return lockCount > 0; }
    virtual void setEditMenuNotification(bool on, bool notifyNow);

    int32 getFlags() const { return flags; }
    bool notifiesEditMenus() const { return (flags & kNotifyEditMenus) != 0; }
    int32 getLockCount() const { return lockCount; }

    // The most actions an undo stack keeps: -1 (the start) unlimited, 0 none.
    static int32 maxUndoSteps;
    // While set, every executed action joins its sub-actions instead of an
    // undo stack (a running macro's group); not counted.
    static GAction* openActionGroup;
    // The processor that received an action while this was null; a macro
    // takes and clears it when it closes its group.
    static GActionProcessorBase* recordingProcessor;

    // The application's default processor, made by the application object;
    // used where no other processor is given. Not counted here.
    static GActionProcessorBase* getDefaultProcessor() { return defaultProcessor; }
    static void setDefaultProcessor(GActionProcessorBase* processor) { defaultProcessor = processor; }

    // Milliseconds of the clock that times merges: the controller's by
    // default; tests put in their own.
    using Clock = uint32 (*)();
    static uint32 now();
    static void setClock(Clock clock);

protected:
    // The base rule of setEditMenuNotification on this processor alone.
    void switchEditMenuNotification(bool on, bool notifyNow);

private:
    static GActionProcessorBase* defaultProcessor;

    int32 flags = kNotifyEditMenus;
    int32 lockCount = 0;
};

// Posts "UpdateEditMenus" to the application object, unique.
void postUpdateEditMenus();

// The processor with an undo and a redo stack. Recording a new action
// empties the redo stack, keeps at most maxUndoSteps actions and, within
// 800 ms of the last record, offers the target to fold the action into the
// previous one ("UniteActions"). Main thread.
class GActionProcessor : public GActionProcessorBase
{
    CM_REGISTERED_CLASS(GActionProcessor, GActionProcessorBase)

public:
    // Records within this many milliseconds of the last one may merge.
    static constexpr uint32 kMergeWindow = 799;

    GActionProcessor();
    GActionProcessor(const GActionProcessor& other);
    ~GActionProcessor() override;

    void execute(GAction* action) override;
    void undo() override;
    void redo() override;
    void clear() override;
    bool removeActionsOf(CmObject* target) override;
    bool removeAction(GAction* action) override;
    GAction* findAction(const GActionMatcher& matcher) override;
    GAction* findStoredAction(const GActionMatcher& matcher) override;
    GAction* getUndoAction() override;
    GAction* getRedoAction() override;

    // The stacks (top = the most recent), owned by the processor.
    CmStack& getUndoStack() { return undoStack; }
    CmStack& getRedoStack() { return redoStack; }
    uint32 getLastRecordTime() const { return lastRecordTime; }

private:
    // Removes the action from one stack, or from a tree on it; true when found.
    static bool removeFromStack(CmStack& stack, GAction* action);
    static GAction* findInStack(const CmStack& stack, const GActionMatcher& matcher);
    void announce(int32 change);

    CmStack undoStack;
    CmStack redoStack;
    uint32 lastRecordTime = 0;
};

// Shows the processor's history, unless both its stacks are empty.
void showActionHistory(GActionProcessor* processor);
