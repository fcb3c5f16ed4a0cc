#include <gtest/gtest.h>

#include <thread>

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "core/FMessenger.h"

namespace {

TEST(GCommandManagerTest, RegisterFindsOrCreatesOnce)
{
    GCommandManager manager;
    GCommand* made = manager.registerCommand("File", "Open", "Open...");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getTitle(), "Open...");
    EXPECT_EQ(made->getFlags(), 3);
    EXPECT_EQ(manager.registerCommand("File", "Open", "Other"), made);
    EXPECT_EQ(manager.findCommand("File", "Open"), made);
    EXPECT_EQ(manager.findCommand("File", "Close"), nullptr);
    EXPECT_EQ(manager.findCommand("Edit", "Open"), nullptr);
    EXPECT_EQ(manager.registerCommand(nullptr, "Open", nullptr), nullptr);
}

TEST(GCommandManagerTest, TitleDefaultsToTheName)
{
    GCommandManager manager;
    EXPECT_STREQ(manager.registerCommand("Edit", "Undo", nullptr)->getTitle(), "Undo");
}

TEST(GCommandManagerTest, UnknownCommandsAreNotPerformed)
{
    GCommandManager manager;
    EXPECT_EQ(manager.fireCommand("No", "Such"), 1);
    EXPECT_EQ(manager.checkCommand("No", "Such"), 1);
}

TEST(GCommandManagerTest, OtherThreadsPostTheCommand)
{
    GCommandManager manager;
    GCommand* command = manager.registerCommand("File", "Save", nullptr);
    int32 result = -1;
    std::thread([&] { result = manager.fireCommand("File", "Save"); }).join();
    EXPECT_EQ(result, 0);
    // The pair travels to the main thread; the command is found on delivery.
    EXPECT_FALSE(FMessenger::instance()->hasPending(command));
    EXPECT_TRUE(FMessenger::instance()->hasPending(&manager));
    FMessenger::instance()->removePending(&manager);
}

}  // namespace
