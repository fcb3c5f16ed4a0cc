/*
 * Runs a filtering and a combining action processor on top of plain GActionProcessor stacks and
 * checks which action an undo or redo picks. The shared fixture supplies a manual clock, a logging
 * target and perform(), which makes a named action and sends it through the processor under test.
 * Tests then compare the target's log with the stack contents read back by names(). Clock,
 * recording processor, default processor and messenger are process-wide, so whatever a test sets
 * there has to be put back.
 */
#include <gtest/gtest.h>

#include "commands/CommandTestSupport.h"
#include "commands/GCombinedActionProcessor.h"
#include "commands/GFilteredActionProcessor.h"
#include "core/FDependencies.h"

namespace {

// Accepts the actions whose name starts with the letter.
class InitialFilter : public GActionFilter
{
public:
    explicit InitialFilter(char initial) : initial(initial) {}
    bool accept(GAction* action) const override { return action->getName()[0] == initial; }

private:
    char initial;
};

class ProcessorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GActionProcessorBase::setClock(ManualClock::read);
        target.log = &log;
    }
    void TearDown() override
    {
        // The messenger outlives the fixture, so a message still queued for application would
        // later reach a destroyed object.
        FMessenger::instance()->removePending(&application);
        GActionProcessorBase::setClock(nullptr);
        GActionProcessorBase::recordingProcessor = nullptr;
    }

    void perform(GActionProcessorBase* processor, const char* name)
    {
        // Moves the clock on by 1000 first, so no two actions performed here see the same time.
        ManualClock::now() += 1000;
        GAction* action = makeAction(name, &target);
        processor->perform(action);
        // Gives up the reference from makeAction(); a recorded action lives on through the stack
        // that holds it.
        action->release();
    }

    // Index 0 is the top of the stack, so performing y1 and then y2 reads back as y2, y1.
    static std::vector<std::string> names(const CmStack& stack)
    {
        std::vector<std::string> result;
        for (int32 i = 0; i < stack.getCount(); ++i)
            result.push_back(static_cast<GAction*>(stack.at(i))->getName());
        return result;
    }

    // Declared first and therefore destroyed last, after application and target.
    FDependencies dependencies;  // the members tell the processors over them through it
    CountingApplication application;
    std::vector<std::string> log;
    RecordingTarget target;
};

using GFilteredActionProcessorTest = ProcessorFixture;

TEST_F(GFilteredActionProcessorTest, UndoesTheTopmostAcceptedActionOutOfTheMiddle)
{
    auto* stacked = new GActionProcessor;
    auto* filtered = new GFilteredActionProcessor(stacked, new InitialFilter('x'));
    perform(filtered, "x1");
    perform(filtered, "y1");
    perform(filtered, "y2");
    EXPECT_STREQ(filtered->getUndoAction()->getName(), "x1");
    log.clear();
    filtered->undo();
    EXPECT_EQ(log, std::vector<std::string>{"Undo x1"});
    EXPECT_EQ(names(stacked->getUndoStack()), (std::vector<std::string>{"y2", "y1"}));
    EXPECT_EQ(names(stacked->getRedoStack()), std::vector<std::string>{"x1"});
    EXPECT_EQ(filtered->getUndoAction(), nullptr);
    filtered->redo();
    // Redo puts x1 on top of the stack, not back at the bottom where it was before the undo.
    EXPECT_EQ(names(stacked->getUndoStack()), (std::vector<std::string>{"x1", "y2", "y1"}));
    filtered->release();
    stacked->release();
}

TEST_F(GFilteredActionProcessorTest, AFilterThatAcceptsNothing)
{
    auto* stacked = new GActionProcessor;
    auto* filtered = new GFilteredActionProcessor(stacked, new InitialFilter('z'));
    perform(filtered, "a");
    EXPECT_EQ(stacked->getUndoStack().getCount(), 1);  // the target keeps recording
    EXPECT_EQ(filtered->getUndoAction(), nullptr);
    // The stack holds "a", but the filter refuses it, so undo leaves it alone instead of taking
    // the topmost action.
    filtered->undo();
    EXPECT_EQ(stacked->getUndoStack().getCount(), 1);
    auto* copy = static_cast<GFilteredActionProcessor*>(filtered->clone());
    filtered->release();  // the copy still has the filter and the target
    EXPECT_EQ(copy->getTarget(), stacked);
    EXPECT_EQ(copy->getUndoAction(), nullptr);
    copy->release();
    stacked->release();
}

using GCombinedActionProcessorTest = ProcessorFixture;

TEST_F(GCombinedActionProcessorTest, UndoFollowsTheOrderOfRecording)
{
    auto* a = new GActionProcessor;
    auto* b = new GActionProcessor;
    auto* combined = new GCombinedActionProcessor;
    combined->addProcessor(a);
    combined->addProcessor(b);
    combined->setCurrentProcessor(a);
    perform(combined, "a1");
    combined->setCurrentProcessor(b);
    perform(combined, "b1");
    log.clear();
    combined->undo();
    // b is still the current processor here; the second undo reaches a1 because it goes by
    // recording order.
    combined->undo();
    EXPECT_EQ(log, (std::vector<std::string>{"Undo b1", "Undo a1"}));
    log.clear();
    combined->redo();
    EXPECT_EQ(log, std::vector<std::string>{"Redo a1"});

    // A new record empties the redo order, whatever the members still hold.
    perform(combined, "b2");
    EXPECT_EQ(b->getRedoStack().getCount(), 0);
    EXPECT_EQ(a->getRedoStack().getCount(), 0);
    // Leaves b2 on b's own redo stack, the leftover that the redo after a2 must not pick up.
    combined->undo();
    log.clear();
    combined->setCurrentProcessor(a);
    perform(combined, "a2");
    combined->redo();
    EXPECT_TRUE(log == std::vector<std::string>{"Execute a2"});
    EXPECT_EQ(b->getRedoStack().getCount(), 1);

    combined->clear();
    EXPECT_EQ(combined->nextToUndo(), nullptr);
    EXPECT_EQ(combined->nextToRedo(), nullptr);
    combined->release();
    a->release();
    b->release();
}

TEST_F(GCombinedActionProcessorTest, WithoutAMemberTheDefaultTakesTheAction)
{
    auto* combined = new GCombinedActionProcessor;
    perform(combined, "dropped");  // no member, no default processor
    auto* fallback = new GActionProcessor;
    GActionProcessorBase::setDefaultProcessor(fallback);
    perform(combined, "kept");
    EXPECT_EQ(names(fallback->getUndoStack()), std::vector<std::string>{"kept"});
    // TearDown does not reset the default processor, so it is cleared here before fallback is
    // released.
    GActionProcessorBase::setDefaultProcessor(nullptr);
    combined->release();
    fallback->release();
}

}  // namespace
