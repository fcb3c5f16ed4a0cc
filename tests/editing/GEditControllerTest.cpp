// The edit controller with an editor of two units: the merged tool box, the
// "Tool" commands, "Undo", "Redo" and "History", the relay of messages to
// the units, the context menu built from the command categories, the window
// it builds and the tool state it stores and restores.
#include <gtest/gtest.h>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "commands/GActionProcessor.h"
#include "commands/GCommandManager.h"
#include "core/FDependencies.h"
#include "containers/CmLinkedList.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceManager.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "gui/controls/UContextMenu.h"
#include "gui/values/UIntValue.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDocWindow.h"

#include "EditorTestSupport.h"

using namespace editortest;

namespace {

// What an undoable action does to a counter.
class Counter : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    // The value rises on Execute and Redo and falls on Undo, so it shows how many times the action
    // is in effect. Other messages leave it alone but are still answered with 1.
    int32 notify(FMessage* message) override
    {
        auto* action = static_cast<GAction*>(message->getObjectAttr("Action"));
        if (message->is("Execute"))
        {
            ++value;
            // The target itself reports that the action was carried out, and does so for Execute
            // alone, not for Undo or Redo.
            action->setExecuted(true);
        }
        else if (message->is("Undo"))
            --value;
        else if (message->is("Redo"))
            ++value;
        return 1;
    }
    int32 value = 0;
};

// The caller owns the returned action and has to release it. The target is given as a plain
// pointer to a local of the test, so a processor that keeps the action must be cleared before that
// local ends.
GAction* counting(Counter* target)
{
    auto* action = new GAction("Test", "Count");
    action->setTarget(target);
    return action;
}

// Reduces tools to their class names in list order, so one comparison checks both the content and
// the order.
std::vector<std::string> names(const std::vector<GTool*>& tools)
{
    std::vector<std::string> out;
    for (GTool* tool : tools)
        out.emplace_back(tool->getClassName());
    return out;
}

class GEditControllerTest : public ::testing::Test, public TwoUnitEditor
{
};

}  // namespace

TEST_F(GEditControllerTest, TheToolBoxHoldsOneToolOfEachClassAndTheFirstIsHandedOut)
{
    std::vector<GTool*> tools;
    ASSERT_TRUE(editor->collectTools(tools, true));
    EXPECT_EQ(names(tools), (std::vector<std::string>{"ArrowTool", "PencilTool", "SecretTool", "LineTool"}));
    // The same vector is passed again and ends up with three names instead of seven, so
    // collectTools replaces its content.
    editor->collectTools(tools, false);
    EXPECT_EQ(names(tools), (std::vector<std::string>{"ArrowTool", "PencilTool", "LineTool"}));
    // The tool value runs from 0 to 3 because it counts the hidden SecretTool as well. LineTool is
    // therefore index 3 here, although it stands at position 2 in the list without hidden tools.
    EXPECT_EQ(editor->getToolValue()->getMax(), 3);
    EXPECT_EQ(editor->getToolValue()->getValue(), 0);
    EXPECT_EQ(unitTool(first), "ArrowTool");
    EXPECT_EQ(unitTool(second), "ArrowTool");
    EXPECT_TRUE(editor->hasToolChoice());

    editor->selectTool(3);
    EXPECT_EQ(unitTool(first), "LineTool");
    EXPECT_EQ(unitTool(second), "LineTool");
}

TEST_F(GEditControllerTest, ToolCommandsStepAndChooseTools)
{
    struct Case
    {
        int32 from;
        const char* command;
        bool answer;
        int32 to;
    };
    // The number in a "Tool" command starts at one: "Tool 2" selects index 1, and "Tool 5" would
    // mean index 4, past the maximum of 3. Next and Previous wrap around, from 3 to 0 and from 0
    // to 3. A tool can also be named by its class.
    const Case cases[] = {
        {0, "Next Tool", true, 1},
        {1, "Next Tool", true, 2},  // onto the hidden tool
        {3, "Next Tool", true, 0},
        {0, "Previous Tool", true, 3},
        {2, "Previous Tool", true, 1},
        {0, "Tool 2", true, 1},
        {0, "Tool 4", true, 3},
        {1, "Tool 5", false, 1},  // beyond the tool count: refused, not clamped
        {1, "Tool 10", false, 1},
        {0, "LineTool", true, 3},
        {0, "No Such Tool", false, 0},
    };
    for (const Case& c : cases)
    {
        // Each case starts from its own tool. The command is first sent as a query, which must
        // give the same answer as the real one but leave the selection where it was.
        editor->selectTool(c.from);
        EXPECT_EQ(command("Tool", c.command, true), c.answer ? 1 : 0) << c.command << " from " << c.from;
        EXPECT_EQ(editor->getToolValue()->getValue(), c.from) << "a query changes nothing";
        EXPECT_EQ(command("Tool", c.command, false), c.answer ? 1 : 0) << c.command << " from " << c.from;
        EXPECT_EQ(editor->getToolValue()->getValue(), c.to) << c.command << " from " << c.from;
    }
}

TEST_F(GEditControllerTest, ChoosingTheCurrentToolAgainAdvancesItsOption)
{
    editor->selectTool(1);
    ASSERT_EQ(pencil->getOptionIndex(), 0);
    // The pencil has three options, so choosing it three more times gives 1, 2 and then 0 again.
    const int32 expected[] = {1, 2, 0};
    for (int32 option : expected)
    {
        EXPECT_EQ(command("Tool", "Tool 2", false), 1);
        EXPECT_EQ(editor->getToolValue()->getValue(), 1);
        EXPECT_EQ(pencil->getOptionIndex(), option);
        EXPECT_EQ(editor->getCurrentToolOption(), option);
    }
    // The viewers' copies follow the prototype's option.
    UView* view = first->createView(URect(0, 0, 200, 150));
    first->addViewer(first->viewer);  // the frame is in no window: no attaching
    ASSERT_NE(first->viewer->getOwnTool(), nullptr);
    // Set on the editor, yet seen in the tool the viewer owns: the option reaches that copy and
    // not just the prototype.
    editor->setCurrentToolOption(2);
    EXPECT_EQ(first->viewer->getOwnTool()->getOptionIndex(), 2);
    view->release();
}

TEST_F(GEditControllerTest, UndoRedoAndHistoryGoThroughTheEditorsProcessor)
{
    Counter target;
    auto* processor = new GActionProcessor;
    processor->setEditMenuNotification(false, false);
    editor->setActionProcessor(processor);
    EXPECT_EQ(command("Edit", "History", true), 0) << "nothing to show yet";
    GAction* action = counting(&target);
    processor->perform(action);
    // The processor keeps the performed action for undo, so the test can give up its own reference
    // here.
    action->release();
    ASSERT_EQ(target.value, 1);

    struct Case
    {
        const char* name;
        bool query;
        int32 answer;
        int32 value;
    };
    // The rows build on each other. The counter stands at 1 after perform, Undo takes it to 0 and
    // Redo back to 1, while queries leave it unchanged, so the order matters.
    const Case cases[] = {
        {"Undo", true, -1, 1},  // the query is refused even when undo is possible
        {"History", true, 1, 1},
        {"Undo", false, 1, 0},
        {"Redo", true, -1, 0},
        {"Redo", false, 1, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(command("Edit", c.name, c.query), c.answer) << c.name;
        EXPECT_EQ(target.value, c.value) << c.name;
    }
    // A locked processor refuses the undo itself as well as the query for the history, and the
    // counter keeps its value of 1.
    processor->setLocked(true);
    EXPECT_EQ(command("Edit", "Undo", false), -1);
    EXPECT_EQ(command("Edit", "History", true), -1);
    EXPECT_EQ(target.value, 1);
    processor->setLocked(false);
    // The recorded action points to target, a local of this test, so it is dropped while target
    // still exists.
    processor->clear();

    editor->setFlags(GEditController::kNoActionProcessor);
    // With this flag there is no processor to ask: Undo is still refused with -1, while History
    // answers 0, as it did when there was nothing to show.
    EXPECT_EQ(command("Edit", "Undo", false), -1);
    EXPECT_EQ(command("Edit", "History", true), 0);
}

TEST_F(GEditControllerTest, MessagesAreRelayedToTheUnitsAndTwoIsPerformedByTheProcessor)
{
    Counter target;
    auto* processor = new GActionProcessor;
    processor->setEditMenuNotification(false, false);
    editor->setActionProcessor(processor);
    struct Case
    {
        const char* what;
        int32 first, second;
        int32 answer;
        Log reached;
        int32 performed;
    };
    // An answer of 1 or -1 from the current unit ends the relay, while 0 passes the message on. A
    // 2 also lets the second unit be reached, but that unit's -1 does not override it: the
    // processor performs the action and the sender gets 1. The last column is the counter, which
    // moves only when the processor executes the action.
    const Case cases[] = {
        {"the current unit handles it", 1, 0, 1, {"first Interpret"}, 0},
        {"the other unit handles it", 0, 1, 1, {"first Interpret", "second Interpret"}, 0},
        {"the current unit refuses", -1, 1, -1, {"first Interpret"}, 0},
        {"2 is performed by the processor", 2, -1, 1, {"first Interpret", "second Interpret"}, 1},
        {"nobody", 0, 0, 0, {"first Interpret", "second Interpret"}, 0},
    };
    for (const Case& c : cases)
    {
        // The log, the counter and both units' answers outlive a case, so they are set anew before
        // each message.
        log.clear();
        target.value = 0;
        first->answer = c.first;
        second->answer = c.second;
        GAction* action = counting(&target);
        FMessage message("Interpret");
        message.setObjectAttr("Action", action, 0);
        EXPECT_EQ(editor->notify(&message), c.answer) << c.what;
        action->release();
        EXPECT_EQ(log, c.reached) << c.what;
        EXPECT_EQ(target.value, c.performed) << c.what;
    }
    processor->clear();

    // Without a processor the 2 stays.
    editor->setFlags(GEditController::kNoActionProcessor);
    // The second unit still answers 0 from the last case, so the 2 comes from the first unit alone
    // and reaches the sender unchanged.
    first->answer = 2;
    GAction* action = counting(&target);
    FMessage message("Interpret");
    message.setObjectAttr("Action", action, 0);
    EXPECT_EQ(editor->notify(&message), 2);
    action->release();
}

TEST_F(GEditControllerTest, WindowMessagesReachEveryUnit)
{
    FMessage close("MsgCloseRequest");
    EXPECT_EQ(editor->notify(&close), 1);
    // Only the unit that is not current refuses, and that is enough for -1: the close request is
    // not settled by the current unit's consent.
    second->closable = false;
    EXPECT_EQ(editor->notify(&close), -1);

    log.clear();
    FMessage open("Before Open");
    EXPECT_EQ(editor->notify(&open), 1);
    EXPECT_EQ(log, (Log{"first Before Open", "second Before Open"}));

    log.clear();
    FMessage begin("Begin Manipulation");
    EXPECT_EQ(editor->notify(&begin), 1);
    EXPECT_TRUE(editor->isManipulating());
    FMessage end("End Manipulation");
    EXPECT_EQ(editor->notify(&end), 1);
    EXPECT_FALSE(editor->isManipulating());
    // Two messages to two units make four entries.
    EXPECT_EQ(log.size(), 4u);

    FMessage select("Select Tool");
    select.setIntAttr("Index", 3);
    EXPECT_EQ(editor->notify(&select), 1);
    EXPECT_EQ(unitTool(first), "LineTool");
}

TEST_F(GEditControllerTest, ContextMenuWithoutMenuBarListsTheCategoriesCommands)
{
    GCommandManager* manager = GCommandManager::instance();
    ASSERT_NE(manager, nullptr);
    // The categories cover the different outcomes: one usable command, several of them, one that
    // no unit accepts, and one in "File". The manager is shared by the whole program, hence the
    // removal at the end.
    manager->registerCommand("Ctx One", "Alone", "Alone Title");
    manager->registerCommand("Ctx Many", "A", "A Title");
    manager->registerCommand("Ctx Many", "B", "B Title");
    manager->registerCommand("Ctx Many", "Never", "Never Title");
    manager->registerCommand("File", "Ctx Save", "Save Title");
    // Decides which commands are offered. Messages other than CanInterpret get 0, so that the
    // relay of the context menu message is not stopped here.
    first->answerFor = [](FMessage* message) -> int32 {
        if (!message->is("CanInterpret"))
            return 0;
        auto* action = static_cast<GAction*>(message->getObjectAttr("Action"));
        const std::string name = action->getName();
        return name == "Alone" || name == "A" || name == "B" || name == "Ctx Save" ? 1 : 0;
    };
    struct Case
    {
        bool hadItems;
        int32 count;
    };
    // A separator goes first only when the menu already had items.
    for (const Case& c : {Case{false, 2}, Case{true, 4}})
    {
        auto* menu = new UContextMenu("Popup Menu", nullptr);
        if (c.hadItems)
            menu->appendItem("Before", 1, nullptr, nullptr, 0);
        FMessage message("ContextMenu");
        message.setObjectAttr("ContextMenu", menu, 0);
        EXPECT_EQ(editor->notify(&message), 1);
        const UMenu& items = menu->getItems();
        std::vector<std::string> titles;
        for (int32 i = 0; i < items.getItemCount(); ++i)
            titles.emplace_back(items.getItem(i)->getTitle());
        ASSERT_EQ(int32(titles.size()), c.count);
        const int32 start = c.hadItems ? 2 : 0;
        if (c.hadItems)
        {
            // Either form of separator is accepted, a flagged item or one recognised by its title.
            EXPECT_TRUE(items.getItem(1)->isSeparator() || titles[1] == "~-~");
        }
        // A category with a single usable command becomes one item that joins both titles, without
        // a submenu.
        EXPECT_EQ(titles[size_t(start)], "Ctx One - Alone Title");
        UMenu* sub = items.getItem(start + 1)->getSubMenu();
        ASSERT_NE(sub, nullptr);
        // Three commands are registered under "Ctx Many", but "Never" is not accepted and is left
        // out.
        EXPECT_EQ(sub->getItemCount(), 2);
        menu->release();
    }
    for (const char* name : {"A", "B", "Never"})
        manager->unregisterCommand("Ctx Many", name);
    manager->unregisterCommand("Ctx One", "Alone");
    manager->unregisterCommand("File", "Ctx Save");
    manager->removeCategory("Ctx One");
    manager->removeCategory("Ctx Many");
}

TEST_F(GEditControllerTest, ToolStateIsStoredAndRestored)
{
    editor->selectTool(1);
    editor->setCurrentToolOption(2);
    FAttributes stored;
    ASSERT_TRUE(editor->storeToolState(stored));
    // The selected index and the tools' options are kept side by side, each option under its
    // tool's class name.
    EXPECT_EQ(stored.getInt64("SelectedToolIndex"), 1);
    EXPECT_EQ(stored.getInt64("PencilTool"), 2);

    // The selection and the pencil's option are both changed first, so the values checked after
    // restoring can only come from the stored attributes.
    editor->selectTool(0);
    editor->setCurrentToolOption(-1);
    pencil->selectOptionAt(0);
    ASSERT_TRUE(editor->restoreToolState(stored));
    EXPECT_EQ(editor->getToolValue()->getValue(), 1);
    EXPECT_EQ(pencil->getOptionIndex(), 2);
    EXPECT_EQ(unitTool(first), "PencilTool");

    struct Case
    {
        int64 index;
        int32 selected;
    };
    // A hidden tool or one beyond the range selects the first tool.
    for (const Case& c : {Case{3, 3}, Case{2, 0}, Case{4, 0}, Case{99, 0}, Case{-1, 0}})
    {
        editor->selectTool(1);
        FAttributes attributes;
        attributes.setInt("SelectedToolIndex", c.index);
        EXPECT_TRUE(editor->restoreToolState(attributes));
        EXPECT_EQ(editor->getToolValue()->getValue(), c.selected) << c.index;
    }
    FAttributes empty;
    editor->selectTool(1);
    // Without a stored index nothing is restored: the answer is false and the current tool stays.
    EXPECT_FALSE(editor->restoreToolState(empty));
    EXPECT_EQ(editor->getToolValue()->getValue(), 1);

    FAttributes badOption;
    badOption.setInt("SelectedToolIndex", 1);
    // The pencil's options are 0 to 2, so 7 is ignored. Restoring still succeeds, because the
    // index itself is valid.
    badOption.setInt("PencilTool", 7);
    EXPECT_TRUE(editor->restoreToolState(badOption));
    EXPECT_EQ(pencil->getOptionIndex(), 2) << "an option the tool lacks leaves it as it is";
}

TEST_F(GEditControllerTest, TheUnitsAreStoredWithTheWindowsAttributes)
{
    UDesktop desktop;
    auto* window = new UDocWindow(URect(0, 0, 200, 100), 0x10, "editor");
    window->setController(editor);
    FAttributes stored;
    ASSERT_TRUE(window->storeAttributes(stored));
    // The list holds one entry for each unit, in the order of the units, and restoring hands each
    // unit its own entry.
    EXPECT_EQ(stored.countList("Controller"), 2);
    ASSERT_TRUE(window->restoreAttributes(stored));
    EXPECT_EQ(first->restored, "first");
    EXPECT_EQ(second->restored, "second");
    // The list is rewound: restoring again gives each unit its own again.
    first->restored.clear();
    ASSERT_TRUE(window->restoreAttributes(stored));
    EXPECT_EQ(first->restored, "first");
    // The editor belongs to the fixture, so the window lets go of it before it is closed.
    window->setController(nullptr);
    window->close();
}

TEST_F(GEditControllerTest, RemovingTheCurrentUnitMakesTheFirstRemainingCurrent)
{
    EXPECT_EQ(editor->getCurrentUnit(), first);
    // Removing the unit ends the editor's hold on it, and without this extra reference the later
    // calls on first could touch a deleted object.
    first->addRef();  // the test's, to look at it afterwards
    EXPECT_TRUE(editor->removeUnit(first));
    // Removing a unit twice and adding one already present are both refused with false and change
    // nothing.
    EXPECT_FALSE(editor->removeUnit(first));
    EXPECT_EQ(first->getEditor(), nullptr);
    EXPECT_EQ(editor->getCurrentUnit(), second);
    EXPECT_FALSE(editor->addUnit(second));
    first->release();
    EXPECT_EQ(editor->clone(), nullptr) << "a copy would release the units again";
}

TEST(GEditControllerNavigationTest, NamesGiveKeysAndExtension)
{
    struct Case
    {
        const char* name;
        bool known;
        int32 key;
        bool extend;
    };
    // "Add " is taken as a request to extend only before a direction: "Add Left" is known and
    // gives the same key as "Left", while "Add Top" is not a command at all.
    const Case cases[] = {
        {"Left", true, 11, false}, {"Add Left", true, 11, true}, {"Right", true, 13, false},
        {"Add Down", true, 14, true}, {"Top", true, 10, false}, {"Bottom", true, 9, false},
        {"Add Top", false, 0, false},
    };
    for (const Case& c : cases)
    {
        int32 key = 0;
        // Starts as true so that the false expected for plain and unknown names must have been
        // written by the call. The key is compared only for known names.
        bool extend = true;
        EXPECT_EQ(GEditController::parseNavigationCommand(c.name, key, extend), c.known) << c.name;
        EXPECT_EQ(extend, c.extend) << c.name;
        if (c.known)
        {
            EXPECT_EQ(key, c.key) << c.name;
        }
    }
}

TEST_F(GEditControllerTest, ARightClickOpensTheToolsWhenThePreferenceAndTheKeysAgree)
{
    struct Case
    {
        bool preference;
        int32 modifiers;
        bool toUnits;
    };
    // On: a plain right click opens the tools; off: only with a key held.
    const Case cases[] = {{false, 0, true}, {false, 8, false}, {true, 0, false}, {true, 8, true}};
    // The preference and the key modifiers are static and would carry over into other tests, so
    // both are put back after use.
    const bool before = GEditController::isPopupToolbox();
    for (const Case& c : cases)
    {
        log.clear();
        GEditController::setPopupToolbox(c.preference);
        UController::setKeyModifiers(c.modifiers);
        FMessage click("RightMouseClick");
        const int32 answer = editor->notify(&click);
        EXPECT_EQ(!log.empty(), c.toUnits) << c.preference << " " << c.modifiers;
        if (!c.toUnits)
        {
            EXPECT_EQ(answer, 1);
        }
    }
    UController::setKeyModifiers(0);
    GEditController::setPopupToolbox(before);

    // Without a choice of tools the click is the units' own.
    log.clear();
    // One unit with one tool leaves nothing to choose from, so the click reaches the unit even
    // though the preference is on and no key is held.
    GEditController single;
    auto* unit = new TestUnit("only", &log);
    unit->addTool(new ArrowTool);
    single.addUnit(unit);
    GEditController::setPopupToolbox(true);
    FMessage click("RightMouseClick");
    single.notify(&click);
    EXPECT_EQ(log, (Log{"only RightMouseClick"}));
    GEditController::setPopupToolbox(before);
}

TEST(GEditControllerPreferenceTest, PopupToolboxIsAPreferenceOfTheEditingTools)
{
    // registerPreferences takes no manager, so one has to exist before it is called for the
    // preference to be found in it.
    auto* manager = new GPreferenceManager;
    GEditController::registerPreferences();
    // The path ends with a null pointer, which marks its length for collectPreferences.
    const char* path[] = {"Editing", "Tools", nullptr};
    CmLinkedList found;
    ASSERT_TRUE(manager->collectPreferences(path, &found));
    ASSERT_EQ(found.getCount(), 1);
    // The class is checked before the static cast, which would not notice an object of another
    // kind.
    ASSERT_TRUE(found.at(0)->isKindOf("GPreferenceValue"));
    auto* preference = static_cast<GPreferenceValue*>(found.at(0));
    const bool before = GEditController::isPopupToolbox();
    GEditController::setPopupToolbox(false);
    // The preference's own value and the editor's setting are brought to the same state, off, so
    // that the two steps have a known start: 0 to 1, then back to 0.
    preference->getValue()->setValue(0);
    // Switching the preference switches what a right click does.
    EXPECT_EQ(preference->step(), 1);
    EXPECT_TRUE(GEditController::isPopupToolbox());
    EXPECT_EQ(preference->step(), 0);
    EXPECT_FALSE(GEditController::isPopupToolbox());
    GEditController::setPopupToolbox(before);
    manager->release();
    // The group in the shared pool is removed so that a stored setting does not reach later tests.
    FDefaultPool::instance()->removeGroup("GEditor", 0);
}

TEST_F(GEditControllerTest, SettingsGroupsAreNamedByTheUnitAndTheEditor)
{
    FDefaultPool* pool = FDefaultPool::instance();
    ASSERT_NE(pool, nullptr);
    // The pool returns this same group under the name "TestUnit", and the editor's settings are
    // the same object again because first is its current unit. A null unit gives a null group.
    FDefaults* unitGroup = GEditController::getUnitSettings(first);
    ASSERT_NE(unitGroup, nullptr);
    EXPECT_EQ(pool->getGroup("TestUnit", 0, false), unitGroup);
    // The editor's key is its current unit's.
    EXPECT_EQ(GEditController::getEditorSettings(editor), unitGroup);
    EXPECT_EQ(GEditController::getUnitSettings(nullptr), nullptr);
    pool->removeGroup("TestUnit", 0);
}
