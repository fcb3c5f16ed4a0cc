/*
 * Checks how a GActionProcessor records, merges, limits, undoes, redoes and removes actions, and
 * what it tells the outside. The tests perform small actions on a target and read three traces:
 * the target's log of messages, the change codes sent to dependents, and the Edit-menu updates an
 * application receives once posted messages are delivered. Time comes from a clock that tests move
 * by hand. Clock, undo limit, open group and recording processor are static, so the fixture resets
 * them to keep tests independent.
 */
#include <gtest/gtest.h>

#include "commands/CommandTestSupport.h"
#include "core/FDependencies.h"

namespace {

// Records the change messages a processor sends its dependents.
class ChangeLog : public CmObject
{
    CM_CLASS(ChangeLog, CmObject)

public:
    void update(CmObject*, int32 message) override { changes.push_back(message); }
    std::vector<int32> changes;
};

CmObject* ChangeLog::clone() const
{
    return new ChangeLog(*this);
}

class GActionProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GActionProcessorBase::setClock(ManualClock::read);
        GActionProcessorBase::maxUndoSteps = -1;
        processor = new GActionProcessor;
        processor->addDependent(&changes);
        target.log = &log;
    }
    void TearDown() override
    {
        processor->removeDependent(&changes);
        processor->release();
        // Drops messages still queued for the application, which is destroyed with the fixture and
        // must not be reached by a later pass.
        FMessenger::instance()->removePending(&application);
        GActionProcessorBase::setClock(nullptr);
        GActionProcessorBase::maxUndoSteps = -1;
        GActionProcessorBase::openActionGroup = nullptr;
        GActionProcessorBase::recordingProcessor = nullptr;
    }

    // Performs a new action on the target; the processor keeps what it keeps.
    void perform(const char* name)
    {
        GAction* action = makeAction(name, &target);
        processor->perform(action);
        // Gives up the creator's reference; from here on the action lives if the processor kept
        // it.
        action->release();
    }

    std::vector<std::string> undoNames()
    {
        std::vector<std::string> names;
        // Index 0 is the newest step, so names come out newest first.
        for (int32 i = 0; i < processor->getUndoStack().getCount(); ++i)
            names.push_back(static_cast<GAction*>(processor->getUndoStack().at(i))->getName());
        return names;
    }

    FDependencies dependencies;  // processors tell their dependents through it
    CountingApplication application;
    std::vector<std::string> log;
    RecordingTarget target;
    ChangeLog changes;
    GActionProcessor* processor = nullptr;
};

TEST_F(GActionProcessorTest, MergeIsOfferedWithinTheWindowOnly)
{
    target.unites = true;
    struct Case
    {
        uint32 after;
        bool offered;
    };
    // The window is open below 800 ms: at 799 the target is still asked, at 800 it is not.
    // Clearing between cases keeps First from meeting the step left by the case before.
    for (const Case& c : {Case{799, true}, Case{800, false}, Case{0, true}}) {
        processor->clear();
        perform("First");
        log.clear();
        ManualClock::now() += c.after;
        perform("Second");
        const bool asked = std::find(log.begin(), log.end(), "Unite Second into First") != log.end();
        EXPECT_EQ(asked, c.offered) << c.after << " ms";
        EXPECT_EQ(processor->getUndoStack().getCount(), c.offered ? 1 : 2) << c.after << " ms";
    }
}

TEST_F(GActionProcessorTest, ActionsWithStepsNeverMerge)
{
    target.unites = true;
    perform("First");
    log.clear();
    GAction* tree = makeAction("Tree", &target);
    // The tree takes over the step, so the test releases just the tree.
    tree->addSubAction(makeAction("Step", &target));
    // The clock has not moved and the target would unite, so the step inside Tree is what prevents
    // the offer.
    processor->perform(tree);
    tree->release();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Unite Tree into First"), 0);
    EXPECT_EQ(processor->getUndoStack().getCount(), 2);
}

TEST_F(GActionProcessorTest, TheUndoLimit)
{
    struct Case
    {
        int32 limit;
        std::vector<std::string> kept;
    };
    // With a limit of 3 the fourth action pushes out the oldest, A; 0 keeps nothing and -1 sets no
    // limit.
    for (const Case& c : {Case{-1, {"D", "C", "B", "A"}}, Case{3, {"D", "C", "B"}}, Case{0, {}}}) {
        processor->clear();
        GActionProcessorBase::maxUndoSteps = c.limit;
        for (const char* name : {"A", "B", "C", "D"}) {
            // 1000 ms is past the merge window, so no merge is offered between these actions.
            ManualClock::now() += 1000;
            perform(name);
        }
        EXPECT_EQ(undoNames(), c.kept) << "limit " << c.limit;
    }
}

TEST_F(GActionProcessorTest, RedoGoesBeyondTheLimitAndRecordingEndsIt)
{
    GActionProcessorBase::maxUndoSteps = 2;
    for (const char* name : {"A", "B"}) {
        ManualClock::now() += 1000;
        perform(name);
    }
    processor->undo();
    processor->undo();
    EXPECT_EQ(processor->getRedoStack().getCount(), 2);
    processor->redo();
    processor->redo();
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"B", "A"}));
    processor->undo();
    ManualClock::now() += 1000;
    // B is waiting for redo here; recording C discards it, so the undo stack ends as C, A.
    perform("C");
    EXPECT_EQ(processor->getRedoStack().getCount(), 0);
    processor->redo();  // nothing to redo
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"C", "A"}));
}

TEST_F(GActionProcessorTest, UndoAndRedoOrderAndChangeCodes)
{
    perform("A");
    ManualClock::now() += 1000;
    perform("B");
    processor->undo();
    processor->redo();
    processor->clear();
    // 1000 reports a recorded action, 1001 an undo, 1002 a redo and 1003 the clearing.
    EXPECT_EQ(changes.changes, (std::vector<int32>{1000, 1000, 1001, 1002, 1003}));
    EXPECT_EQ(log, (std::vector<std::string>{"Execute A", "Execute B", "Undo B", "Redo B"}));
}

TEST_F(GActionProcessorTest, NotUndoableActionsAreNotKept)
{
    // The target then does not mark the action as executed, and that mark decides whether the
    // processor keeps it.
    target.undoable = false;
    perform("Plain");
    EXPECT_TRUE(processor->getUndoStack().isEmpty());
    EXPECT_TRUE(changes.changes.empty());
}

TEST_F(GActionProcessorTest, LockingCounts)
{
    perform("A");
    // Two locks and one unlock leave a count of 1, so the undo below does nothing. The count stops
    // at 0 when unlocked too often.
    processor->setLocked(true);
    processor->setLocked(true);
    processor->setLocked(false);
    processor->undo();
    EXPECT_EQ(processor->getUndoStack().getCount(), 1);  // still locked once
    ManualClock::now() += 1000;
    perform("B");  // recording goes on while locked
    EXPECT_EQ(processor->getUndoStack().getCount(), 2);
    processor->setLocked(false);
    processor->setLocked(false);  // one too many changes nothing
    EXPECT_EQ(processor->getLockCount(), 0);
    processor->undo();
    EXPECT_EQ(processor->getUndoStack().getCount(), 1);
}

TEST_F(GActionProcessorTest, OneEditMenuUpdatePerPass)
{
    CountingApplication::deliverPosted();
    application.editMenuUpdates = 0;
    for (const char* name : {"A", "B", "C"}) {
        ManualClock::now() += 1000;
        perform(name);
    }
    processor->undo();
    processor->setLocked(true);
    CountingApplication::deliverPosted();
    // Three actions, an undo and a lock each ask for an update, but requests made before a
    // delivery collapse into one.
    EXPECT_EQ(application.editMenuUpdates, 1);
    processor->setLocked(false);
    CountingApplication::deliverPosted();
    EXPECT_EQ(application.editMenuUpdates, 2);

    // Without the notification flag only the lock posts.
    processor->setEditMenuNotification(false, false);
    ManualClock::now() += 1000;
    perform("D");
    CountingApplication::deliverPosted();
    EXPECT_EQ(application.editMenuUpdates, 2);
    changes.changes.clear();
    // Turning the flag on again posts an update by itself and sends dependents code 1.
    processor->setEditMenuNotification(true, true);
    CountingApplication::deliverPosted();
    EXPECT_EQ(application.editMenuUpdates, 3);
    EXPECT_EQ(changes.changes, std::vector<int32>{1});
}

TEST_F(GActionProcessorTest, TheOpenGroupCollectsActions)
{
    GAction group("Macro", "Group");
    GActionProcessorBase::openActionGroup = &group;
    perform("A");
    perform("B");
    EXPECT_TRUE(processor->getUndoStack().isEmpty());
    EXPECT_EQ(group.countSubActions(), 2);
    EXPECT_EQ(GActionProcessorBase::recordingProcessor, processor);
    // findAction looks into the open group as well; findStoredAction does not, and finds nothing
    // because B has not reached the stacks.
    EXPECT_STREQ(processor->findAction(NamedMatcher("B"))->getName(), "B");
    EXPECT_EQ(processor->findStoredAction(NamedMatcher("B")), nullptr);
    GAction* b = group.getSubAction(1);
    EXPECT_TRUE(processor->removeAction(b));
    EXPECT_EQ(group.countSubActions(), 1);
    // The group dies with this test body, while TearDown releases the processor before it resets
    // this pointer.
    GActionProcessorBase::openActionGroup = nullptr;
}

TEST_F(GActionProcessorTest, RemovingActions)
{
    RecordingTarget other;
    perform("A");
    ManualClock::now() += 1000;
    // Tree has no target, so it is kept for its step alone; once Inner is gone it has nothing to
    // undo and leaves the stack too.
    GAction* tree = makeAction("Tree", nullptr);
    GAction* inner = makeAction("Inner", &other);
    tree->addSubAction(inner);
    processor->perform(tree);
    tree->release();
    ManualClock::now() += 1000;
    perform("C");
    processor->undo();  // C waits on the redo stack
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Tree", "A"}));

    changes.changes.clear();
    EXPECT_TRUE(processor->removeAction(inner));  // the tree had only it to do
    EXPECT_EQ(undoNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(changes.changes, std::vector<int32>{1});
    EXPECT_FALSE(processor->removeAction(inner));

    // Reaches both stacks: A waits on the undo side, C on the redo side.
    EXPECT_TRUE(processor->removeActionsOf(&target));
    EXPECT_TRUE(processor->getUndoStack().isEmpty());
    EXPECT_TRUE(processor->getRedoStack().isEmpty());
    EXPECT_TRUE(processor->removeActionsOf(&target));  // always true
}

TEST_F(GActionProcessorTest, ACopyHoldsItsOwnActions)
{
    perform("A");
    auto* copy = static_cast<GActionProcessor*>(processor->clone());
    ASSERT_EQ(copy->getUndoStack().getCount(), 1);
    EXPECT_NE(copy->getUndoAction(), processor->getUndoAction());
    EXPECT_STREQ(copy->getUndoAction()->getName(), "A");
    copy->release();
}

TEST_F(GActionProcessorTest, ADestroyedProcessorLeavesNothingBehind)
{
    auto* other = new GActionProcessor;
    GActionProcessorBase::recordingProcessor = other;
    // The application does not keep the processor alive: the release below destroys it, and its
    // destruction clears both the static pointer and the application's link.
    application.setActionProcessor(other);
    other->setLocked(true);  // posts to the application
    other->release();
    EXPECT_EQ(GActionProcessorBase::recordingProcessor, nullptr);
    // The application falls back on its default processor.
    EXPECT_NE(application.getActionProcessor(), nullptr);
    EXPECT_EQ(application.getActionProcessor(), application.getDefaultActionProcessor());
}

}  // namespace
