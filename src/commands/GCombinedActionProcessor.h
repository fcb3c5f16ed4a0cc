#pragma once
#include "commands/GActionProcessor.h"
#include "containers/CmLinkedList.h"
#include "containers/CmStack.h"

// Several processors joined into one undo history: new actions go to the
// current member (or to the default processor without one), and undo and
// redo act on the member whose action was recorded, undone or redone last.
// The members are shared (a reference each) and observed from addProcessor
// on; the current member is only a pointer, which its owner replaces before
// the member goes away. A copy shares the members and copies both orders,
// but does not observe the members. Main thread.
class GCombinedActionProcessor : public GActionProcessorBase
{
    CM_REGISTERED_CLASS(GCombinedActionProcessor, GActionProcessorBase)

public:
    GCombinedActionProcessor();
    GCombinedActionProcessor(const GCombinedActionProcessor& other);
    ~GCombinedActionProcessor() override;

    void addProcessor(GActionProcessorBase* member);
    void setCurrentProcessor(GActionProcessor* member) { current = member; }
    GActionProcessor* getCurrentProcessor() const { return current; }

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
    void setLocked(bool state) override;
    bool isLocked() override;
    void setEditMenuNotification(bool on, bool notifyNow) override;
    void update(CmObject* subject, int32 message) override;

    int32 countMembers() const { return members.getCount(); }
    // The member on top of the undo and of the redo order, or null.
    GActionProcessorBase* nextToUndo() const { return static_cast<GActionProcessorBase*>(undoOrder.top()); }
    GActionProcessorBase* nextToRedo() const { return static_cast<GActionProcessorBase*>(redoOrder.top()); }

private:
    GActionProcessorBase* memberAt(int32 index) const { return static_cast<GActionProcessorBase*>(members.at(index)); }

    CmLinkedList members;
    CmStack undoOrder;
    CmStack redoOrder;
    GActionProcessor* current = nullptr;
    bool observing = false;
};
