#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "platform/files/Trash.h"

using namespace tw::platform;

namespace {

namespace fs = std::filesystem;

class TrashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        environment.set("XDG_DATA_HOME", folder.file("data"));
        trash = folder.path() / "data" / "Trash";
    }

    std::string record(const std::string& slot) const
    {
        return folder.read("data/Trash/info/" + slot + ".trashinfo");
    }

    FileTestFolder folder;
    EnvironmentScope environment;
    fs::path trash;
};

TEST_F(TrashTest, MovesTheItemAndRecordsWhereItCameFrom)
{
    const std::string file = folder.write("My Song%.aif", "content");
    ASSERT_TRUE(moveToTrash(file.c_str()));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(folder.read("data/Trash/files/My Song%.aif"), "content");
    const std::string info = record("My Song%.aif");
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
    const std::string escapedPath = fs::canonical(folder.path()).string() + "/My%20Song%25.aif";
    EXPECT_NE(info.find("Path=" + escapedPath + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("\nDeletionDate="), std::string::npos) << info;
}

TEST_F(TrashTest, SameNamesGetTheirOwnSlots)
{
    fs::create_directory(folder.path() / "one");
    fs::create_directory(folder.path() / "two");
    ASSERT_TRUE(moveToTrash(folder.write("one/take.aif", "first").c_str()));
    ASSERT_TRUE(moveToTrash(folder.write("two/take.aif", "second").c_str()));
    EXPECT_EQ(folder.read("data/Trash/files/take.aif"), "first");
    EXPECT_EQ(folder.read("data/Trash/files/take.aif.1"), "second");
    EXPECT_FALSE(record("take.aif.1").empty());
}

TEST_F(TrashTest, FoldersAndLinksGoAsThemselves)
{
    fs::create_directories(folder.path() / "Kit" / "inner");
    ASSERT_TRUE(moveToTrash(folder.file("Kit/").c_str()));
    EXPECT_TRUE(fs::is_directory(trash / "files" / "Kit" / "inner"));

    const std::string target = folder.write("target.txt", "kept");
    fs::create_symlink(target, folder.path() / "link");
    ASSERT_TRUE(moveToTrash(folder.file("link").c_str()));
    EXPECT_TRUE(fs::is_symlink(trash / "files" / "link"));
    EXPECT_EQ(folder.read("target.txt"), "kept");
}

TEST_F(TrashTest, MissingItemsAreRefused)
{
    EXPECT_FALSE(moveToTrash(folder.file("missing").c_str()));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(moveToTrash(nullptr));
    EXPECT_FALSE(fs::exists(trash / "info")) << "nothing was recorded";
}

}  // namespace
