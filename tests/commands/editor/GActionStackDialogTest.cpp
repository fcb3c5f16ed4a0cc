#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/CommandTestSupport.h"
#include "commands/GAction.h"
#include "commands/GActionProcessor.h"
#include "commands/editor/GActionStackDef.h"
#include "commands/editor/GActionStackDialog.h"
#include "commands/editor/GActionStackView.h"
#include "commands/editor/UStackView.h"
#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/dialogs/DialogTestSupport.h"

namespace action_stack_test {

class GActionStackDialogTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        GActionProcessorBase::setClock(ManualClock::read);
        GActionProcessorBase::maxUndoSteps = -1;
        processor = new GActionProcessor;
        target.log = &log;
        // Five actions done, two of them undone.
        for (const char* name : {"one", "two", "three", "four", "five"}) {
            GAction* action = makeAction(name, &target);
            action->setDescription(name);
            processor->perform(action);
            action->release();
        }
        processor->undo();
        processor->undo();
        log.clear();
        dialog = new GActionStackDialog(processor, &processor->getUndoStack(), &processor->getRedoStack());
        definition = dialog->getStackView()->getStackDef();
        table = dialog->getStackView()->getTable();
    }
    void TearDown() override
    {
        dialog->release();
        processor->release();
        FMessenger::instance()->removePending(&application);
        GActionProcessorBase::setClock(nullptr);
        DialogFixture::TearDown();
    }

    std::vector<std::string> rows()
    {
        std::vector<std::string> names;
        for (int32 row = 0; row < definition->countRows(); ++row)
            names.push_back(definition->actionAt(row) ? definition->actionAt(row)->getName() : "?");
        return names;
    }

    bool press(uint8 virtualKey) { return table->onKeyDown(UKeyCode(0, virtualKey, 0)); }

    FDependencies dependencies;
    CountingApplication application;
    std::vector<std::string> log;
    RecordingTarget target;
    GActionProcessor* processor = nullptr;
    GActionStackDialog* dialog = nullptr;
    GActionStackDef* definition = nullptr;
    UStackView* table = nullptr;
};

TEST_F(GActionStackDialogTest, RowsAreNewestFirstWithTheLineBelowTheNextRedo)
{
    EXPECT_EQ(rows(), (std::vector<std::string>{"five", "four", "three", "two", "one"}));
    EXPECT_EQ(definition->getPosition(), 1);
    EXPECT_EQ(table->getRowCount(), 5);
    EXPECT_EQ(definition->actionAt(5), nullptr);
    EXPECT_EQ(definition->actionAt(-1), nullptr);
}

TEST_F(GActionStackDialogTest, KeysMoveTheLineAndTheProcessorFollows)
{
    using namespace UVirtualKeys;
    EXPECT_TRUE(press(kHome));  // everything redone
    EXPECT_EQ(definition->getPosition(), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"Redo four", "Redo five"}));
    EXPECT_EQ(processor->getRedoStack().getCount(), 0);
    // The rows keep their order; only the line moved.
    EXPECT_EQ(rows(), (std::vector<std::string>{"five", "four", "three", "two", "one"}));

    log.clear();
    EXPECT_TRUE(press(kEnd));  // everything undone
    EXPECT_EQ(definition->getPosition(), 4);
    EXPECT_EQ(log, (std::vector<std::string>{"Undo five", "Undo four", "Undo three", "Undo two", "Undo one"}));
    EXPECT_EQ(processor->getUndoStack().getCount(), 0);

    log.clear();
    EXPECT_TRUE(press(kDown));  // at the bottom: nothing
    EXPECT_EQ(definition->getPosition(), 4);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(press(kUp));
    EXPECT_EQ(log, (std::vector<std::string>{"Redo one"}));
    EXPECT_TRUE(press(kPageUp));  // clamped above the first row
    EXPECT_EQ(definition->getPosition(), -1);
    EXPECT_TRUE(press(kPageDown));
    EXPECT_EQ(definition->getPosition(), 4);
    EXPECT_FALSE(table->onKeyDown(UKeyCode('x', 0, 0)));

    definition->setPosition(99);
    EXPECT_EQ(definition->getPosition(), 4);
    definition->setPosition(-7);
    EXPECT_EQ(definition->getPosition(), -1);
}

TEST_F(GActionStackDialogTest, DraggingTheLineUndoesNewestFirstAndBack)
{
    const int32 height = table->getRowHeight();
    ASSERT_GT(height, 0);
    // Onto the lower edge of row 4: the line moves three rows down.
    definition->trackTo(UPoint(10, 5 * height - 2));
    EXPECT_EQ(definition->getPosition(), 4);
    EXPECT_EQ(log, (std::vector<std::string>{"Undo three", "Undo two", "Undo one"}));
    log.clear();
    // Near the top edge of row 2: the line goes above it.
    definition->trackTo(UPoint(10, 2 * height + 1));
    EXPECT_EQ(definition->getPosition(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Redo one", "Redo two", "Redo three"}));
}

TEST_F(GActionStackDialogTest, TheHistoryCommandAndOkCloseTheDialog)
{
    EXPECT_TRUE(UWindow::isCloseDuringModal());
    bool drawn = false;
    onDialogs({[&](UModalDialog* d) {
        drawAll(d);
        drawn = writeWindowSnapshot(d, "edit-history-dialog");
        GAction history("Edit", "History");
        FMessage message("Interpret");
        message.setObjectAttr("Action", &history, 0);
        EXPECT_EQ(d->notify(&message), 1);
    }});
    dialog->runModal();
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(dialog->isClosed());

    auto* second = new GActionStackDialog(processor, &processor->getUndoStack(), &processor->getRedoStack());
    onDialogs({[&](UModalDialog* d) {
        UModalDialog::pressControl(d->findControlWithTag(GActionStackDialog::kOkTag));
    }});
    second->runModal();
    EXPECT_TRUE(second->isClosed());
    second->release();
}

}  // namespace action_stack_test
