/*
 * Drives the menu side of the window manager: workspaces go into its list, the menus are switched
 * on, and "Interpret" or "MenuSelect" messages are handed to notify(). The effect is read back
 * from the return value, the active workspace index, the lock state and the item titles.
 * Workspaces are added before a menu is built, because the tests read the finished items straight
 * away. The last test needs no manager and checks how a number is put into a translated text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/GAction.h"
#include "commands/GCommandManager.h"
#include "core/FMessage.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "gui/dialogs/WindowManagerTestSupport.h"

namespace {

// The flags are combined as int, hence the cast back to int16 for setFlags(). Callers append the
// result to the manager's workspace list and do not release it themselves.
UWindowLayout* workspace(const char* name, int32 id = -1, bool locked = false)
{
    auto* layout = new UWindowLayout;
    layout->setName(name);
    layout->setID(id);
    layout->setFlags(int16(UWindowLayout::kCaptured | UWindowLayout::kWorkspace |
                           (locked ? UWindowLayout::kLocked : 0)));
    return layout;
}

// A separator gets an entry too, so an index into the result is also the item's position in the
// menu. The texts are copied and outlive the menu's items.
std::vector<std::string> titlesOf(UMenu* menu)
{
    std::vector<std::string> titles;
    for (int32 i = 0; i < menu->getItemCount(); ++i)
        titles.push_back(menu->getItem(i)->getTitle());
    return titles;
}

}  // namespace

class UWindowManagerMenusTest : public WindowManagerFixture
{
protected:
    // Wraps the action in an "Interpret" message and returns the manager's answer: 1 for a command
    // it took, 0 for one it left alone. The action is released after notify() has read it.
    int32 command(const char* category, const char* name)
    {
        auto* action = new GAction(category, name);
        FMessage message("Interpret");
        message.setObjectAttr("Action", action, 0);
        const int32 answer = manager->notify(&message);
        action->release();
        return answer;
    }
    int32 select(int32 tag)
    {
        FMessage message("MenuSelect");
        message.setIntAttr("Tag", tag);
        return manager->notify(&message);
    }
    // The entry at index i is named and identified by i + 1, so number and ID agree until a test
    // changes an ID.
    void addWorkspaces(int32 count)
    {
        for (int32 i = 0; i < count; ++i)
            manager->getWorkspaces().append(workspace(("Space " + std::to_string(i + 1)).c_str(), i + 1));
    }
};

TEST_F(UWindowManagerMenusTest, NineWorkspacesThenMore)
{
    addWorkspaces(12);
    manager->enableMenus();
    UMenu* menu = manager->newWorkspacesMenu();
    const std::vector<std::string> titles = titlesOf(menu);
    // Four fixed items (lock, new, organize, separator), nine workspaces and "More..." make 14.
    // This is an ASSERT because the checks below index up to 13.
    ASSERT_EQ(titles.size(), 4u + 9u + 1u);
    EXPECT_EQ(titles[0], "Lock Active Workspace");
    EXPECT_FALSE(menu->getItem(0)->isEnabled());  // no active workspace
    EXPECT_EQ(titles[1], "New Workspace");
    EXPECT_EQ(titles[2], "Organize...");
    EXPECT_TRUE(menu->getItem(3)->isSeparator());
    EXPECT_EQ(titles[4], "(1) - Space 1");
    EXPECT_EQ(titles[12], "(9) - Space 9");
    EXPECT_EQ(titles[13], "More...");
    // The overflow item has the organizer's tag, not a workspace tag; workspaces 10 to 12 get no
    // item of their own.
    EXPECT_EQ(menu->getItem(13)->getTag(), UWindowManager::kTagOrganize);
    // A workspace item's tag is 1026 plus the zero-based index: item 12 is index 8, tag 1034.
    EXPECT_EQ(menu->getItem(12)->getTag(), 1026 + 8);
    // The manager keeps a list of the menus it made, so the menu is taken off it before the test
    // gives up its reference.
    EXPECT_TRUE(manager->removeMenu(menu));
    menu->release();
}

TEST_F(UWindowManagerMenusTest, LockedActiveWorkspaceInTheMenuAndTheWindowTitle)
{
    addWorkspaces(2);
    manager->getWorkspaces().append(workspace("Third", 7, true));
    // The argument is a zero-based index: 2 is "Third". Titles show the position 3 and not its ID
    // 7, and its item is 4 + 2 = 6.
    ASSERT_TRUE(manager->activateWorkspace(2));
    manager->enableMenus();
    UMenu* menu = manager->newWorkspacesMenu();
    EXPECT_EQ(titlesOf(menu)[0], "Unlock Active Workspace");
    EXPECT_EQ(titlesOf(menu)[6], "(3.) - Third");
    EXPECT_TRUE(menu->getItem(6)->isChecked());
    EXPECT_EQ(manager->windowMenuTitle(), "Window (3.)");

    // The menu bar's Window menu follows, and carries the "Workspaces" menu.
    auto* bar = new UMenuBar;
    ASSERT_TRUE(bar->createWindowMenu());
    controller->setMenuBar(bar);
    // Pushes the current title and the submenu into the bar that the controller now knows; the bar
    // needs its Window menu by then.
    manager->updateMenus();
    EXPECT_STREQ(bar->getWindowMenu()->getTitle(), "Window (3.)");
    bool hasWorkspaces = false;
    for (int32 i = 0; i < bar->getWindowMenu()->getItemCount(); ++i)
        if (UMenu* sub = bar->getWindowMenu()->getItem(i)->getSubMenu())
            hasWorkspaces = hasWorkspaces || std::string(sub->getTitle()) == "Workspaces";
    EXPECT_TRUE(hasWorkspaces);

    // Switching off also reaches menus handed out earlier: the one held here stays allocated but
    // is emptied and disabled.
    manager->disableMenus();
    EXPECT_STREQ(bar->getWindowMenu()->getTitle(), "Window");
    EXPECT_EQ(menu->getItemCount(), 0);
    EXPECT_FALSE(menu->isEnabled());
    // Without an application object menus do not report their end: the
    // test takes them off the manager's list itself.
    for (int32 i = 0; i < bar->getWindowMenu()->getItemCount(); ++i)
        if (UMenu* sub = bar->getWindowMenu()->getItem(i)->getSubMenu())
            manager->removeMenu(sub);
    EXPECT_TRUE(manager->removeMenu(menu));
    // The controller lets go of the bar before the test releases it.
    controller->setMenuBar(nullptr);
    bar->release();
    menu->release();
}

TEST_F(UWindowManagerMenusTest, WorkspaceCommandsByNumberOrByID)
{
    addWorkspaces(4);
    // The IDs by index become 1, 9, 3, 2. "Workspace 2" therefore means index 1 when counted by
    // number and index 3 when looked up by ID.
    manager->getWorkspace(3)->setID(2);
    manager->getWorkspace(1)->setID(9);
    manager->enableMenus();
    EXPECT_EQ(command("Workspaces", "Workspace 2"), 1);
    EXPECT_EQ(manager->getActiveWorkspaceIndex(), 1);
    manager->setUseLayoutIDs(true);
    EXPECT_EQ(command("Workspaces", "Workspace 2"), 1);
    EXPECT_EQ(manager->getActiveWorkspaceIndex(), 3);
    // An ID no workspace has activates nothing.
    EXPECT_EQ(command("Workspaces", "Workspace 5"), 1);
    EXPECT_EQ(manager->getActiveWorkspaceIndex(), 3);
}

TEST_F(UWindowManagerMenusTest, CommandNamesAreReadWithinTheirBounds)
{
    manager->getGlobalLayouts().append(workspace("Layout A"));
    addWorkspaces(2);
    manager->enableMenus();
    struct Case
    {
        const char* category;
        const char* name;
        int32 answer;
        int32 activeWorkspace;
    };
    // The rows run in order and depend on each other: "WorkspaceX2" moves to index 1 so that the
    // next row's return to index 0 shows as a change.
    const Case cases[] = {
        // A number that cannot be read counts as 0, which names the first.
        {"Workspaces", "Workspace", 1, 0},
        {"Workspaces", "WorkspaceX2", 1, 1},  // any separating character
        {"Workspaces", "Workspace 99999999999", 1, 0},
        {"Workspaces", "WorkspaceX2", 1, 1},
        {"Workspaces", "Workspace ", 1, 0},
        {"Workspaces", "WorkspaceX2", 1, 1},
        {"Workspaces", "Workspace 0", 1, 0},
        {"Window Layout", "Layout", 1, 0},
        {"Window Layout", "Layout -3", 1, 0},
        {"Window Layout", "Layout 99999999999", 1, 0},
        {"Window Layout", "Unknown", 0, 0},
        {"Other", "Workspace 2", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(command(c.category, c.name), c.answer);
        EXPECT_EQ(manager->getActiveWorkspaceIndex(), c.activeWorkspace);
    }
    // The three layout rows with an unusable number were answered with 1 but restored nothing,
    // unlike workspaces, where 0 selects the first.
    EXPECT_EQ(manager->getCurrentLayoutIndex(), -1);
    EXPECT_EQ(command("Window Layout", "Layout 1"), 1);
    EXPECT_EQ(manager->getCurrentLayoutIndex(), 0);
}

TEST_F(UWindowManagerMenusTest, MessagesWhileTheMenusAreOff)
{
    addWorkspaces(2);
    // With the menus off the two messages are refused differently: 0 for a command, -1 for a menu
    // selection.
    EXPECT_EQ(command("Workspaces", "Workspace 1"), 0);
    EXPECT_EQ(select(1026), -1);
    EXPECT_EQ(manager->getActiveWorkspaceIndex(), -1);
    FMessage noAction("Interpret");
    manager->enableMenus();
    // Once the menus are on, -1 reports an "Interpret" message that carries no action.
    EXPECT_EQ(manager->notify(&noAction), -1);
    EXPECT_EQ(select(1027), 1);
    EXPECT_EQ(manager->getActiveWorkspaceIndex(), 1);
    // The lock item acts on the active workspace, index 1 after tag 1027, which was created
    // unlocked.
    EXPECT_EQ(select(UWindowManager::kTagLock), 1);
    EXPECT_TRUE(manager->getWorkspace(1)->isLocked());
    FMessage other("Something");
    EXPECT_EQ(manager->notify(&other), 0);
}

TEST_F(UWindowManagerMenusTest, EnableRegistersTheTwelveCommands)
{
    // No enableMenus() here: the manager is already a handler after the fixture's setup. The names
    // checked are the three fixed commands and both ends of the numbered run 1 to 9.
    GCommandManager* commands = GCommandManager::instance();
    EXPECT_TRUE(commands->isHandler(manager));
    for (const char* name : {"New", "Lock/Unlock Active Workspace", "Organize", "Workspace 1", "Workspace 9"})
        EXPECT_NE(commands->findCommand("Workspaces", name), nullptr) << name;
}

TEST(UWindowManagerFormats, TranslationsAreUsedOnlyWithTheKeysConversions)
{
    struct Case
    {
        const char* translated;
        const char* expected;
    };
    // The number is passed as one int, so a text asking for a string, a second value or a long
    // would read the wrong argument. Such texts, and ones without a number, fall back to the key;
    // "%%" prints a percent sign and takes no argument.
    const Case cases[] = {
        {"Arbeitsbereich %d", "Arbeitsbereich 3"},
        {"%d. Bereich", "3. Bereich"},
        {"Bereich %s", "Workspace 3"},
        {"Bereich %d %d", "Workspace 3"},
        {"Bereich", "Workspace 3"},
        {"Bereich %ld", "Workspace 3"},
        {"Bereich %d%%", "Bereich 3%"},
        {"Bereich %", "Workspace 3"},
        {nullptr, "Workspace 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.translated ? c.translated : "null");
        EXPECT_EQ(UWindowManager::formatNumber("Workspace %d", c.translated, 3), c.expected);
    }
    // The lowest int is written as a subtraction because 2147483648 does not fit an int. Its 11
    // characters follow 300 letters and a space, so the result must not be cut at a fixed buffer
    // size.
    const std::string wide = UWindowManager::formatNumber("Workspace %d", std::string(300, 'x').append(" %d").c_str(),
                                                          -2147483647 - 1);
    EXPECT_EQ(wide.size(), 300u + 1u + 11u);
}
