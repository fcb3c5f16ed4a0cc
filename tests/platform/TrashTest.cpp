/*
 * Checks moveToTrash against real folders, looking at both halves of each trashed entry: the item
 * under files and its text record under info. Most tests point XDG_DATA_HOME into a temporary
 * folder, so the home trash they inspect starts out empty and private. The last test needs a
 * second file system, works out which trash there should be used, and removes what it left behind.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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
        // A fatal failure in SetUp keeps the test body from running, so no test trashes anything
        // without a valid folder.
        ASSERT_TRUE(folder.isValid());
        environment.set("XDG_DATA_HOME", folder.file("data"));
        trash = folder.path() / "data" / "Trash";
    }

    // Text of the record belonging to a slot, the name an item has under files. Slot take.aif.1 is
    // described by info/take.aif.1.trashinfo.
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
    // The space and the percent sign both need escaping in the record, while the item under files
    // keeps its plain name.
    const std::string file = folder.write("My Song%.aif", "content");
    ASSERT_TRUE(moveToTrash(file.c_str()));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(folder.read("data/Trash/files/My Song%.aif"), "content");
    const std::string info = record("My Song%.aif");
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
    // The record holds the path with links resolved, so the expected folder is made canonical too;
    // otherwise a temporary folder reached through a link would not match.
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
    // A taken name gets a number after the whole name, extension included, and the earlier item is
    // left untouched.
    EXPECT_EQ(folder.read("data/Trash/files/take.aif.1"), "second");
    EXPECT_FALSE(record("take.aif.1").empty());
}

TEST_F(TrashTest, FoldersAndLinksGoAsThemselves)
{
    fs::create_directories(folder.path() / "Kit" / "inner");
    // The trailing slash must not lead to an empty slot name: the folder still arrives as Kit.
    ASSERT_TRUE(moveToTrash(folder.file("Kit/").c_str()));
    EXPECT_TRUE(fs::is_directory(trash / "files" / "Kit" / "inner"));

    const std::string target = folder.write("target.txt", "kept");
    fs::create_symlink(target, folder.path() / "link");
    ASSERT_TRUE(moveToTrash(folder.file("link").c_str()));
    // is_symlink looks at the link itself, so this fails if the target had been moved or copied in
    // its place.
    EXPECT_TRUE(fs::is_symlink(trash / "files" / "link"));
    EXPECT_EQ(folder.read("target.txt"), "kept");
}

TEST_F(TrashTest, MissingItemsAreRefused)
{
    EXPECT_FALSE(moveToTrash(folder.file("missing").c_str()));
    // Read straight after the refused call, before another call can change errno.
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(moveToTrash(nullptr));
    EXPECT_FALSE(fs::exists(trash / "info")) << "nothing was recorded";
}

// An item on another file system than the home trash goes to that file
// system's own trash, recorded relative to its top folder. /dev/shm serves as
// the other file system where the machine has it apart from the test folder.
TEST_F(TrashTest, ItemsOnAnotherFileSystemGoToItsOwnTrash)
{
    const fs::path top = "/dev/shm";
    std::error_code error;
    if (!fs::is_directory(top, error) || fs::status(top).permissions() == fs::perms::none)
        GTEST_SKIP() << "no /dev/shm";
    struct stat here {};
    struct stat there {};
    ASSERT_EQ(::stat(folder.path().c_str(), &here), 0);
    ASSERT_EQ(::stat(top.c_str(), &there), 0);
    struct stat above {};
    // The device must differ from the test folder's, or the home trash would be used, and from
    // that of /dev, or /dev/shm would be a plain folder whose file system has its top elsewhere.
    if (here.st_dev == there.st_dev || ::stat("/dev", &above) != 0 || above.st_dev == there.st_dev)
        GTEST_SKIP() << "/dev/shm is no file system of its own here";

    std::string pattern = (top / "tw-trash-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so from here on pattern is the real folder name.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path item = fs::path(pattern) / "Take 1.aif";
    { std::ofstream(item) << "on the other disk"; }
    const std::string uid = std::to_string(::getuid());
    struct stat shared {};
    // A shared .Trash counts only if it is a real folder, which lstat tells from a link, and has
    // the sticky bit. For user 1000 the item then belongs in .Trash/1000, otherwise in
    // .Trash-1000.
    const bool sharedTrash = ::lstat((top / ".Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
                             (shared.st_mode & S_ISVTX);
    const fs::path topTrash = sharedTrash ? top / ".Trash" / uid : top / (".Trash-" + uid);
    // Noted before the move, so that cleaning up removes the whole trash folder only if this test
    // brought it into being.
    const bool trashExisted = fs::exists(topTrash);
    // Carries the unique folder name, because this trash may already hold other items; a clash
    // would add a number and the checks below would look in the wrong slot.
    const std::string slot = fs::path(pattern).filename().string() + "-Take 1.aif";
    fs::rename(item, item.parent_path() / slot);
    const fs::path moved = item.parent_path() / slot;

    const bool trashed = moveToTrash(moved.c_str());
    EXPECT_TRUE(trashed) << std::strerror(errno);
    EXPECT_FALSE(fs::exists(moved));
    EXPECT_FALSE(fs::exists(trash / "files" / slot)) << "nothing crossed to the home trash";
    std::ifstream content(topTrash / "files" / slot);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(content), {}), "on the other disk");
    std::ifstream info(topTrash / "info" / (slot + ".trashinfo"));
    const std::string record{std::istreambuf_iterator<char>(info), {}};
    const std::string relative = fs::path(pattern).filename().string() + "/" + slot;
    // Only spaces need replacing in this name, and the slash stays as it is. A folder
    // tw-trash-Ab12Cd gives tw-trash-Ab12Cd/tw-trash-Ab12Cd-Take%201.aif, with no leading slash.
    std::string escapedRelative;
    for (const char c : relative)
        escapedRelative += c == ' ' ? std::string("%20") : std::string(1, c);
    EXPECT_NE(record.find("\nPath=" + escapedRelative + "\n"), std::string::npos) << record;
    if (trashed) {
        struct stat mode {};
        ASSERT_EQ(::lstat(topTrash.c_str(), &mode), 0);
        // The mask drops the file type bits, leaving the permissions: access for the owner alone.
        EXPECT_EQ(mode.st_mode & 0777, 0700u);
    }

    // With an error code passed in, a missing file does not throw, so the remaining removals still
    // run.
    fs::remove(topTrash / "files" / slot, error);
    fs::remove(topTrash / "info" / (slot + ".trashinfo"), error);
    if (!trashExisted)
        fs::remove_all(topTrash, error);
    fs::remove_all(pattern, error);
}

}  // namespace
