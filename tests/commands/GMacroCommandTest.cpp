#include <gtest/gtest.h>

#include "commands/CommandTestSupport.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GMacroCommand.h"
#include "core/FDependencies.h"
#include "frame/UMenu.h"
#include "gui/WindowTestSupport.h"

namespace {

// Interprets "Steps/<name>" by recording an undoable action on the processor
// (or refusing "Steps/Refuse", or doing nothing undoable for "Steps/Plain").
class StepHandler : public CmObject
{
public:
    StepHandler(GActionProcessor& processor, std::vector<std::string>& log) : processor(processor), log(log) {}
    int32 notify(FMessage* message) override
    {
        if (!message->is("Interpret") && !message->is("CanInterpret"))
            return 0;
        auto* action = static_cast<GAction*>(message->getObjectAttr("Action"));
        if (std::string(action->getCategory()) != "Steps")
            return 0;
        const std::string name = action->getName();
        if (name == "Refuse")
            return -1;
        if (message->is("CanInterpret"))
            return 1;
        log.push_back("run " + name);
        target.undoable = name != "Plain";
        GAction* step = makeAction(name.c_str(), &target);
        processor.perform(step);
        step->release();
        return 1;
    }

    GActionProcessor& processor;
    std::vector<std::string>& log;
    RecordingTarget target{&log};
};

class GMacroCommandTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        GActionProcessorBase::setClock(ManualClock::read);
        manager = GCommandManager::instance();
        wasEnabled = manager->setMacrosEnabled(true);
        manager->addHandler(&handler);
    }
    void TearDown() override
    {
        manager->removeHandler(&handler);
        for (const char* name : {"Outer", "Inner", "Three", "Keyed"})
            manager->unregisterCommand("Macro", name);
        manager->removeCategory("Steps");
        manager->setMacrosEnabled(wasEnabled);
        FMessenger::instance()->removePending(manager);
        FMessenger::instance()->removePending(&application);
        GActionProcessorBase::setClock(nullptr);
        processor->release();
        WindowFixture::TearDown();
    }

    GMacroCommand* macroOf(const char* name, std::initializer_list<const char*> steps)
    {
        GMacroCommand* macro = manager->createMacro(name, nullptr);
        for (const char* step : steps)
            macro->addCommand("Steps", step, nullptr);
        return macro;
    }

    CountingApplication application;
    GActionProcessor* processor = new GActionProcessor;
    std::vector<std::string> log;
    StepHandler handler{*processor, log};
    GCommandManager* manager = nullptr;
    bool wasEnabled = false;
};

TEST_F(GMacroCommandTest, AMacroIsOneUndoStep)
{
    GMacroCommand* macro = macroOf("Three", {"A", "B", "C"});
    ASSERT_NE(macro, nullptr);
    EXPECT_STREQ(macro->getCategory(), "Macro");
    EXPECT_EQ(macro->execute(0), 1);
    ASSERT_EQ(processor->getUndoStack().getCount(), 1);
    EXPECT_STREQ(processor->getUndoAction()->getName(), "Three");
    EXPECT_EQ(processor->getUndoAction()->countSubActions(), 3);
    log.clear();
    processor->undo();
    EXPECT_EQ(log, (std::vector<std::string>{"Undo C", "Undo B", "Undo A"}));
    EXPECT_EQ(GActionProcessorBase::openActionGroup, nullptr);
}

TEST_F(GMacroCommandTest, NothingUndoableLeavesNothing)
{
    GMacroCommand* macro = macroOf("Three", {"Plain", "Plain"});
    macro->execute(0);
    EXPECT_TRUE(processor->getUndoStack().isEmpty());
}

TEST_F(GMacroCommandTest, ARefusedStepEndsTheRunAndKeepsWhatRan)
{
    GMacroCommand* macro = macroOf("Three", {"A", "Refuse", "C"});
    macro->execute(0);
    EXPECT_EQ(log, (std::vector<std::string>{"run A", "Execute A"}));
    ASSERT_EQ(processor->getUndoStack().getCount(), 1);
    EXPECT_EQ(processor->getUndoAction()->countSubActions(), 1);
}

TEST_F(GMacroCommandTest, ANestedMacroRecordsOnce)
{
    GMacroCommand* inner = macroOf("Inner", {"B", "C"});
    GMacroCommand* outer = macroOf("Outer", {"A"});
    outer->addStep(inner);
    outer->execute(0);
    ASSERT_EQ(processor->getUndoStack().getCount(), 1);
    EXPECT_STREQ(processor->getUndoAction()->getName(), "Outer");
    EXPECT_EQ(processor->getUndoAction()->countSubActions(), 3);
}

TEST_F(GMacroCommandTest, MacrosWaitForModalWindows)
{
    GMacroCommand* macro = macroOf("Three", {"A"});
    EXPECT_TRUE(macro->canExecute(nullptr));
    addWindow<ModalWindow>(UDesktop::kModalPlane);
    EXPECT_EQ(macro->execute(0), 0);
    EXPECT_TRUE(log.empty());
    GMacroCommand* empty = manager->createMacro("Inner", nullptr);
    EXPECT_FALSE(empty->canExecute(nullptr));
}

TEST_F(GMacroCommandTest, MacroMenusAndKeys)
{
    UMenu* menu = manager->createMacroMenu();
    ASSERT_NE(menu, nullptr);
    const int32 before = menu->getItemCount();
    macroOf("Three", {"A"});
    EXPECT_EQ(menu->getItemCount(), before + 1);
    GMacroCommand* keyed = manager->createMacroWithKey("Keyed", UKeyCode('k', 0, UKeyCode::kCommand));
    ASSERT_NE(keyed, nullptr);
    UMenuItem* item = menu->getItem(menu->getItemCount() - 1);
    UKeyCode shown;
    ASSERT_TRUE(item->getShortcut(shown));
    EXPECT_EQ(shown.character, 'K');
    EXPECT_EQ(manager->createMacroWithKey("Keyed", UKeyCode('j', 0, UKeyCode::kCommand)), keyed);
    EXPECT_EQ(keyed->countDefaultKeys(), 2);
    manager->unregisterCommand("Macro", "Keyed");
    EXPECT_EQ(menu->getItemCount(), before + 1);  // the menus follow
    EXPECT_TRUE(manager->removeMacroMenu(menu));
    menu->release();

    manager->setMacrosEnabled(false);
    EXPECT_EQ(manager->createMacro("Other", nullptr), nullptr);
    EXPECT_EQ(manager->createMacroMenu(), nullptr);
}

}  // namespace
