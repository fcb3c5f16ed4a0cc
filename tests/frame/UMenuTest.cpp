#include <gtest/gtest.h>

#include <string>

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"

namespace {

std::string titles(const UMenu& menu)
{
    std::string text;
    for (int32 i = 0; i < menu.getItemCount(); ++i)
        text += std::string(i ? "," : "") + menu.getItem(i)->getTitle();
    return text;
}

// Counts its releases through the item it is the target of.
class Target : public CmObject
{
public:
    int32 notify(FMessage* message) override
    {
        if (message->is("MenuSelect")) {
            lastTag = static_cast<int32>(message->getIntAttr("Tag"));
            item = message->getObjectAttr("MenuItem");
        }
        return 1;
    }
    int32 lastTag = -1;
    CmObject* item = nullptr;
};

TEST(UMenuTest, ItemsGoWhereTheIndexSays)
{
    UMenu menu("File");
    menu.appendItem("A", 1, nullptr, nullptr, 0);
    menu.appendItem("C", 3, nullptr, nullptr, 0);
    menu.insertItem(1, "B", 2, nullptr, nullptr, 0);
    menu.insertItem(99, "D", 4, nullptr, nullptr, 0);
    EXPECT_EQ(menu.insertItem(0, nullptr, 5, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(titles(menu), "A,B,C,D");
    EXPECT_EQ(menu.getItem(4), nullptr);
    EXPECT_EQ(menu.getItem(-1), nullptr);
    EXPECT_EQ(menu.findItemByTag(3)->getIndex(), 2);
    EXPECT_EQ(menu.getItem(0)->getParent(), &menu);
}

TEST(UMenuTest, RemovingAnItemReleasesIt)
{
    UMenu menu("Edit");
    UMenuItem* item = menu.appendItem("Cut", 0, nullptr, nullptr, 0);
    item->addRef();
    EXPECT_TRUE(menu.removeItem(item));
    EXPECT_EQ(item->getRefCount(), 1);
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(menu.getItemCount(), 0);
    item->release();
}

TEST(UMenuTest, SeparatorsAndLongTitles)
{
    UMenu menu;
    EXPECT_TRUE(menu.appendItem("~-~", 0, nullptr, nullptr, 0)->isSeparator());
    EXPECT_FALSE(menu.appendItem("~-", 0, nullptr, nullptr, 0)->isSeparator());
    UMenuItem* item = menu.appendItem(std::string(120, 'x').c_str(), 0, nullptr, nullptr, 0);
    EXPECT_EQ(std::string(item->getTitle()), std::string(96, 'x') + "...");
    EXPECT_TRUE(item->isEnabled());
}

TEST(UMenuTest, SelectTellsTheTarget)
{
    Target target;
    UMenu menu;
    auto* item = static_cast<UCommandMenuItem*>(menu.appendItem("Go", 42, &target, nullptr, 0));
    EXPECT_EQ(item->select(), 1);
    EXPECT_EQ(target.lastTag, 42);
    EXPECT_EQ(target.item, item);
}

TEST(UMenuTest, CommandItemsTargetTheirCommand)
{
    UMenu menu("Tools");
    menu.appendItem("First", 0, nullptr, nullptr, 0);
    UMenuItem* item = menu.insertCommand("UMenuTest", "Tune", nullptr, 0, 7, nullptr);
    ASSERT_NE(item, nullptr);
    GCommand* command = GCommandManager::instance()->findCommand("UMenuTest", "Tune");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(item->getTarget(), command);
    EXPECT_STREQ(item->getTitle(), "Tune");
    EXPECT_EQ(item->getTag(), 7);
    EXPECT_EQ(titles(menu), "Tune,First");
}

TEST(UMenuBarTest, FindsMenusWithoutRegardToCase)
{
    UMenuBar bar;
    auto* file = new UMenu("File");
    auto* help = new UMenu("Help");
    bar.addMenu(file);
    bar.insertMenu(help, file);
    ASSERT_EQ(bar.getMenuCount(), 3);  // the application menu comes first
    EXPECT_EQ(bar.getMenu(1), help);
    EXPECT_EQ(bar.findMenuByTitle("FILE"), file);
    EXPECT_EQ(bar.findMenuByTitle("Edit"), nullptr);
    EXPECT_EQ(bar.findMenuByTitle(nullptr), nullptr);

    EXPECT_TRUE(bar.removeMenu(help));
    EXPECT_EQ(bar.getMenuCount(), 2);
    EXPECT_EQ(help->getRefCount(), 1);  // the caller got the bar's reference
    help->release();
}

TEST(UControllerTest, HoldsTheMenuBarAndTheQuitFlag)
{
    EXPECT_FALSE(UController::isQuitRequested());
    EXPECT_EQ(UController::getMenuBar(), nullptr);
    EXPECT_TRUE(UController::isMainThread());
    {
        UController controller;
        EXPECT_EQ(UController::getController(), &controller);
        auto* bar = new UMenuBar;
        controller.setMenuBar(bar);
        bar->release();
        EXPECT_EQ(UController::getMenuBar(), bar);
        controller.requestQuit();
        EXPECT_TRUE(UController::isQuitRequested());
    }
    EXPECT_EQ(UController::getController(), nullptr);
    EXPECT_FALSE(UController::isQuitRequested());
}

}  // namespace
