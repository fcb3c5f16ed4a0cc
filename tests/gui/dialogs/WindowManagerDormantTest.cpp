#include <gtest/gtest.h>

#include "archive/SettingsFolder.h"
#include "core/FMessage.h"
#include "frame/UMenuBar.h"
#include "gui/dialogs/UWindowManager.h"

// The player never enables the window manager: its file is neither read nor
// written, its messages are refused and the Window menu has no "Workspaces".
// This suite runs in a process of its own, where nothing enables it.
class WindowManagerDormant : public SettingsFolderTest
{
};

TEST_F(WindowManagerDormant, NothingReadWrittenOrShown)
{
    ASSERT_FALSE(UWindowManager::isEnabled());
    UWindowManager* manager = UWindowManager::instance();
    EXPECT_FALSE(manager->saveLayoutsFile());
    EXPECT_FALSE(exists("Window Layouts.xml"));
    writeFile("Window Layouts.xml", "<Layouts></Layouts>");
    EXPECT_FALSE(manager->loadLayoutsFile());

    FMessage select("MenuSelect");
    select.setIntAttr("Tag", 1025);
    EXPECT_EQ(manager->notify(&select), -1);
    EXPECT_EQ(manager->countWorkspaces(), 0);

    auto* bar = new UMenuBar;
    ASSERT_TRUE(bar->createWindowMenu());
    for (int32 i = 0; i < bar->getWindowMenu()->getItemCount(); ++i)
        EXPECT_EQ(bar->getWindowMenu()->getItem(i)->getSubMenu(), nullptr);
    EXPECT_EQ(manager->countMenus(), 0);
    bar->release();
}
