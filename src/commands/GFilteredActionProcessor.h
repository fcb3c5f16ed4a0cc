#pragma once
#include <memory>

#include "commands/GActionProcessor.h"

// Which actions a filtered processor reaches.
class GActionFilter
{
public:
    virtual ~GActionFilter() = default;
    virtual bool accept(GAction* action) const = 0;
};

// One processor's history seen through a filter: undo and redo reach only
// the actions the filter accepts, and may take such an action out of the
// middle of the target's stacks (undo of one kind of edit, skipping the
// others). New actions, clearing, removing, finding and locking go to the
// target. Holds a reference to the target and observes it from construction
// to destruction; the filter is the processor's (a copy shares it with the
// processor it was copied from, and the last of them deletes it).
// Main thread.
class GFilteredActionProcessor : public GActionProcessorBase
{
    CM_REGISTERED_CLASS(GFilteredActionProcessor, GActionProcessorBase)

public:
    GFilteredActionProcessor() = default;
    // Takes a reference to the target and the filter.
    GFilteredActionProcessor(GActionProcessor* target, GActionFilter* filter);
    GFilteredActionProcessor(const GFilteredActionProcessor& other);
    ~GFilteredActionProcessor() override;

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

    GActionProcessor* getTarget() const { return target; }

private:
    // The topmost action of the stack that the filter accepts.
    GAction* firstAccepted(const CmStack& stack) const;
    // Moves the topmost accepted action from one of the target's stacks to
    // the other, undoing or redoing it on the way.
    void move(CmStack& from, CmStack& to, bool undoing);

    GActionProcessor* target = nullptr;
    std::shared_ptr<GActionFilter> filter;
    bool skipNextChange = false;
};
