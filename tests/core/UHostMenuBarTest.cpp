/*
 * Checks how UHostMenuBar adds command items to the application's menus on behalf of a numbered
 * owner and later removes them by that number alone. The object is handed no menu bar: it works on
 * the one set on the fixture's controller, so taking that bar away or asking the controller to
 * quit changes its answers. The fixture builds a fresh controller, application and pair of menus
 * for each test and lets the tests look directly into the menus.
 */
#include "core/UHostMenuBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "core/FHostClasses.h"
#include "frame/GApplication.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"

namespace {

// A controller with a menu bar of two menus, "Edit" (A ~-~ B ~-~ C) and
// "Tools" (X), and a GApplication.
class UHostMenuBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controller = new UController;
        application = new GApplication(1, "Menu Test", false);
        auto* bar = new UMenuBar;
        edit = new UMenu("Edit");
        for (const char* title : {"A", "~-~", "B", "~-~", "C"})
            edit->appendItem(title, 0, nullptr, nullptr, 0);
        tools = new UMenu("Tools");
        tools->appendItem("X", 0, nullptr, nullptr, 0);
        bar->addMenu(edit);
        bar->addMenu(tools);
        controller->setMenuBar(bar);
        // The fixture gives up its own reference; from here on the bar is in the controller's
        // keeping.
        bar->release();
        menuBar = new UHostMenuBar;
    }
    void TearDown() override
    {
        menuBar->release();
        application->setTitle("Uninitialized");
        application->release();
        controller->release();
    }

    // Separators are items as well and appear in the result under their title "~-~", so a
    // comparison covers their places too.
    static std::vector<std::string> titles(const UMenu* menu)
    {
        std::vector<std::string> result;
        for (int32 i = 0; i < menu->getItemCount(); ++i)
            result.emplace_back(menu->getItem(i)->getTitle());
        return result;
    }

    UController* controller = nullptr;
    GApplication* application = nullptr;
    UMenu* edit = nullptr;
    UMenu* tools = nullptr;
    UHostMenuBar* menuBar = nullptr;
};

using Titles = std::vector<std::string>;

TEST_F(UHostMenuBarTest, InsertsBeforeTheSeparatorOfThatPosition)
{
    struct Case
    {
        int32 position;
        Titles expected;
    };
    // The position counts separators, not items: the new item goes in front of the separator with
    // that number, starting at 0, or to the end if there is none. With two separators, 0 lands
    // after A, 1 lands after B, and 5 finds no separator and lands after C.
    const Case cases[] = {
        {0, {"A", "New", "~-~", "B", "~-~", "C"}},
        {1, {"A", "~-~", "B", "New", "~-~", "C"}},
        {5, {"A", "~-~", "B", "~-~", "C", "New"}},
    };
    for (const Case& c : cases) {
        // The lower-case "edit" has to find the menu titled "Edit". Removing owner 3's item at the
        // end of each pass restores the menu for the next case.
        EXPECT_EQ(menuBar->insertCommandItem(3, "edit", "New", c.position, "Wrapper Test", "New Item"), 0);
        EXPECT_EQ(titles(edit), c.expected) << "position " << c.position;
        EXPECT_EQ(menuBar->removeCommandItems(3), 0);
    }
}

TEST_F(UHostMenuBarTest, TagsItemsWithTheOwnerAndRegistersTheCommand)
{
    // The owner is larger than 2147483647, the highest int32, so formatting it as a signed number
    // would give -294967296 instead of the name expected below.
    ASSERT_EQ(menuBar->insertCommandItem(4000000000u, "Edit", "Big", 0, "Wrapper Test", "Big Owner"), 0);
    // Position 0 is in front of the first separator, which puts the item right after A, at index
    // 1.
    UMenuItem* item = edit->getItem(1);
    EXPECT_STREQ(item->getTitle(), "Big");
    EXPECT_STREQ(item->getName(), "4000000000");
    GCommand* command = GCommandManager::instance()->findCommand("Wrapper Test", "Big Owner");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getFlags() & 2, 0);
}

TEST_F(UHostMenuBarTest, RemovesTheOwnersItemsFromEveryMenu)
{
    ASSERT_EQ(menuBar->insertCommandItem(7, "Edit", "Seven", 1, "Wrapper Test", "Seven"), 0);
    // Tools has no separator, so even position 0 places the item after X.
    ASSERT_EQ(menuBar->insertCommandItem(7, "Tools", "Seven Too", 0, "Wrapper Test", "Seven Too"), 0);
    ASSERT_EQ(menuBar->insertCommandItem(8, "Tools", "Eight", 0, "Wrapper Test", "Eight"), 0);
    EXPECT_EQ(menuBar->removeCommandItems(7), 0);
    EXPECT_EQ(titles(edit), (Titles{"A", "~-~", "B", "~-~", "C"}));
    EXPECT_EQ(titles(tools), (Titles{"X", "Eight"}));
}

TEST_F(UHostMenuBarTest, AnswersForMissingMenusAndBars)
{
    // The codes tell the cases apart: 2 when no menu has the title, 4 when there is no menu bar at
    // all.
    EXPECT_EQ(menuBar->insertCommandItem(1, "Window", "W", 0, "Wrapper Test", "W"), 2);
    controller->setMenuBar(nullptr);
    EXPECT_EQ(menuBar->insertCommandItem(1, "Edit", "W", 0, "Wrapper Test", "W"), 4);
    EXPECT_EQ(menuBar->removeCommandItems(1), 4);
    // Quitting is looked at before the bar: the bar is still missing, yet the call that just
    // answered 4 now answers 0.
    controller->requestQuit();
    EXPECT_EQ(menuBar->removeCommandItems(1), 0);  // nothing is done while quitting
}

TEST_F(UHostMenuBarTest, IsOfferedAsANewObjectPerLookup)
{
    runStartupFunctions();  // the host classes of this program are registered once
    FUnknown* first = FHostClasses::findClass(IHostMenuBar::iid.bytes());
    FUnknown* second = FHostClasses::findClass(IHostMenuBar::iid.bytes());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    void* face = nullptr;
    EXPECT_EQ(static_cast<IHostMenuBar*>(first)->queryInterface(IHostMenuBar::iid.bytes(), &face), 0);
    EXPECT_EQ(face, first);
    // The query added a reference to the first object, so that one is released twice, here and
    // once more below.
    static_cast<IHostMenuBar*>(face)->release();
    static_cast<IHostMenuBar*>(first)->release();
    static_cast<IHostMenuBar*>(second)->release();
}

}  // namespace

namespace {

TEST_F(UHostMenuBarTest, AnswersTheApplicationsBarForItsFace)
{
    void* face = nullptr;
    ASSERT_EQ(menuBar->queryInterface(IMenuBar::iid.bytes(), &face), 0);
    ASSERT_NE(face, nullptr);
    auto* bar = static_cast<IMenuBar*>(face);
    EXPECT_EQ(bar->getMenuCount(), 3);  // the application menu, Edit and Tools
    // The application menu takes index 0, which moves Edit, the first menu added, to index 1.
    EXPECT_EQ(bar->getMenu(1), edit->asIMenu());
    bar->release();
    // The face depends on the bar the controller has at the time of the query, so the same query
    // fails once the bar is gone.
    controller->setMenuBar(nullptr);
    EXPECT_NE(menuBar->queryInterface(IMenuBar::iid.bytes(), &face), 0);
    EXPECT_EQ(face, nullptr);
}

}  // namespace
