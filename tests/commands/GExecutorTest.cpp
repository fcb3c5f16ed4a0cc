#include <gtest/gtest.h>

#include "commands/CommandTestSupport.h"
#include "commands/GExecutor.h"
#include "core/FDependencies.h"

namespace {

// An executor that adds its amount to a shared total and logs what it did.
class AddExecutor : public GExecutor
{
    CM_CLASS(AddExecutor, GExecutor)

public:
    AddExecutor(int32& total, std::vector<std::string>& log, int32 amount, const char* name = "add")
        : total(total), log(log), amount(amount), name(name)
    {
    }
    void doExecute() override
    {
        log.push_back(std::string("do ") + name);
        if (failing) {
            setExecutorFlags(uint16(getExecutorFlags() | kFailed));
            return;
        }
        total += amount;
    }
    void doUndo() override
    {
        log.push_back(std::string("undo ") + name);
        total -= amount;
    }
    void doRedo() override
    {
        log.push_back(std::string("redo ") + name);
        total += amount;
    }
    bool unite(GExecutor* later) override
    {
        if (!later || !later->isA("AddExecutor"))
            return false;
        amount += static_cast<AddExecutor*>(later)->amount;
        return true;
    }
    bool getDescription(FString& text) override
    {
        if (!describes)
            return false;
        text.append(name.c_str());
        return true;
    }

    int32& total;
    std::vector<std::string>& log;
    int32 amount;
    std::string name;
    bool failing = false;
    bool describes = true;
};

CmObject* AddExecutor::clone() const
{
    return new AddExecutor(*this);
}

class GExecutorTest : public ::testing::Test
{
protected:
    void SetUp() override { GActionProcessorBase::setClock(ManualClock::read); }
    void TearDown() override
    {
        processor->release();
        FMessenger::instance()->removePending(&application);
        GActionProcessorBase::setClock(nullptr);
    }

    AddExecutor* add(int32 amount, const char* name = "add") { return new AddExecutor(total, log, amount, name); }

    FDependencies dependencies;
    CountingApplication application;
    GActionProcessor* processor = new GActionProcessor;
    int32 total = 0;
    std::vector<std::string> log;
};

TEST_F(GExecutorTest, AnExecutorIsUndoneThroughItsAction)
{
    AddExecutor* executor = add(5);
    EXPECT_TRUE(GExecutor::performEditCommand(executor, "Add Five", processor));
    executor->release();
    EXPECT_EQ(total, 5);
    ASSERT_NE(processor->getUndoAction(), nullptr);
    EXPECT_STREQ(processor->getUndoAction()->getDescription(), "Add Five");
    EXPECT_STREQ(processor->getUndoAction()->getCategory(), "Edit");
    processor->undo();
    EXPECT_EQ(total, 0);
    EXPECT_EQ(executor->getState(), 2);
    processor->redo();
    EXPECT_EQ(total, 5);
    EXPECT_EQ(executor->getState(), 1);
}

TEST_F(GExecutorTest, ExecutorsOfOneClassMergeWithinTheWindow)
{
    AddExecutor* first = add(1);
    GExecutor::performEditCommand(first, "Add", processor);
    first->release();
    ManualClock::now() += 100;
    AddExecutor* second = add(2);
    GExecutor::performEditCommand(second, "Add", processor);
    second->release();
    EXPECT_EQ(processor->getUndoStack().getCount(), 1);
    processor->undo();
    EXPECT_EQ(total, 0);  // one undo takes both back
}

TEST_F(GExecutorTest, AnExecutorThatCannotBeUndoneLeavesNothing)
{
    AddExecutor* once = add(3);
    once->setExecutorFlags(uint16(once->getExecutorFlags() & ~GExecutor::kUndoable));
    GExecutor::performEditCommand(once, "Once", processor);
    once->release();
    EXPECT_EQ(total, 3);
    EXPECT_TRUE(processor->getUndoStack().isEmpty());
}

TEST_F(GExecutorTest, RecordingWorkAlreadyDone)
{
    AddExecutor* done = add(4);
    done->executeNow();
    GExecutor::recordEditCommand(done, "Done", processor);
    done->release();
    EXPECT_EQ(total, 4);
    processor->undo();
    EXPECT_EQ(total, 0);
    EXPECT_FALSE(done->undoIfExecuted());
}

TEST_F(GExecutorTest, AMacroExecutorRollsBackWhenAStepFails)
{
    auto* macro = new GMacroExecutor;
    macro->addStep(add(1, "a"));
    macro->addStep(add(2, "b"));
    AddExecutor* failing = add(4, "c");
    failing->failing = true;
    macro->addStep(failing);
    macro->doExecute();
    EXPECT_EQ(total, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"do a", "do b", "do c", "undo b", "undo a"}));
    EXPECT_TRUE(macro->hasFailed());
    EXPECT_FALSE(macro->isUndoable());
    EXPECT_EQ(macro->countSteps(), 0);
    macro->release();
}

TEST_F(GExecutorTest, AMacroExecutorKeepsOnlyUndoableSteps)
{
    auto* macro = new GMacroExecutor;
    AddExecutor* once = add(1, "once");
    once->setExecutorFlags(uint16(once->getExecutorFlags() & ~GExecutor::kUndoable));
    macro->addStep(once);
    macro->addStep(add(2, "kept"));
    macro->doExecute();
    EXPECT_EQ(macro->countSteps(), 1);
    EXPECT_TRUE(macro->isUndoable());
    macro->doUndo();
    EXPECT_EQ(total, 1);

    auto* empty = new GMacroExecutor;
    AddExecutor* alone = add(1, "alone");
    alone->setExecutorFlags(uint16(alone->getExecutorFlags() & ~GExecutor::kUndoable));
    empty->addStep(alone);
    empty->doExecute();
    EXPECT_FALSE(empty->isUndoable());
    macro->release();
    empty->release();
}

TEST_F(GExecutorTest, DescriptionsAreCutAfterTen)
{
    auto* macro = new GMacroExecutor;
    for (int32 i = 0; i < 12; ++i) {
        AddExecutor* step = add(1, std::string(1, char('a' + i)).c_str());
        step->name = std::string(1, char('a' + i));
        macro->addStep(step);
    }
    AddExecutor* silent = add(1, "silent");
    silent->describes = false;
    macro->addStep(silent);
    FString text;
    EXPECT_TRUE(macro->getDescription(text));
    EXPECT_STREQ(text.text(), "a, b, c, d, e, f, g, h, i, j...");
    EXPECT_TRUE(macro->involvesClass("AddExecutor"));
    EXPECT_FALSE(macro->involvesClass("Nothing"));
    macro->release();
}

TEST_F(GExecutorTest, MacroExecutorsUnitePairByPair)
{
    auto* first = new GMacroExecutor;
    auto* second = new GMacroExecutor;
    first->addStep(add(1));
    second->addStep(add(2));
    EXPECT_TRUE(first->unite(second));
    EXPECT_EQ(static_cast<AddExecutor*>(first->getStep(0))->amount, 3);
    second->addStep(add(3));
    EXPECT_FALSE(first->unite(second));  // different step counts
    auto* emptyA = new GMacroExecutor;
    auto* emptyB = new GMacroExecutor;
    EXPECT_TRUE(emptyA->unite(emptyB));
    for (GExecutor* executor : {static_cast<GExecutor*>(first), static_cast<GExecutor*>(second),
                                static_cast<GExecutor*>(emptyA), static_cast<GExecutor*>(emptyB)})
        executor->release();
}

TEST_F(GExecutorTest, AMacroExecutorTakesTheActionsExecutor)
{
    AddExecutor* done = add(1);
    auto* action = new GAction("Edit", "Command");
    GExecutor::attachExecutor(done, action, "Add");
    done->executeNow();
    auto* macro = new GMacroExecutor(action);
    EXPECT_EQ(action->getObject("Executor"), macro);
    EXPECT_TRUE(macro->containsStep(done));
    EXPECT_EQ(macro->getState(), 1);
    macro->executeStep(add(2));
    EXPECT_EQ(total, 3);
    EXPECT_EQ(macro->countSteps(), 2);
    EXPECT_TRUE(macro->removeStep(done));
    EXPECT_FALSE(macro->containsStep(done));
    macro->release();
    done->release();
    action->release();
}

}  // namespace
