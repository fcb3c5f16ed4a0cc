/*
 * Checks createFolder and FolderReader against a real file system. Each test works inside its own
 * FileTestFolder, so names and modes are known from the start. The reader is drained by namesIn,
 * rewound and drained again.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "io/FileTestFolder.h"
#include "platform/files/Folders.h"

using namespace tw::platform;

namespace {

namespace fs = std::filesystem;

// Reads until next() returns null, so the reader is left at its end and needs rewind() before
// another use. A directory gives its names in no fixed order, hence the sort.
std::vector<std::string> namesIn(FolderReader& reader)
{
    std::vector<std::string> names;
    while (const char* name = reader.next())
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FoldersTest, CreateFolderMakesEveryMissingParent)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    // The doubled slash and the slash at the end must not count as empty folder names: the result
    // is plain a/b/c.
    const std::string deep = folder.file("a/b//c/");
    EXPECT_TRUE(createFolder(deep.c_str(), FolderAccess::Private));
    EXPECT_TRUE(fs::is_directory(folder.file("a/b/c")));
    struct stat status {};
    ASSERT_EQ(::stat(folder.file("a/b/c").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_TRUE(createFolder(deep.c_str(), FolderAccess::Shared)) << "an existing folder is fine";
}

TEST(FoldersTest, CreateFolderFailsWhereAFileIsInTheWay)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    folder.write("file", "x");
    EXPECT_FALSE(createFolder(folder.file("file").c_str(), FolderAccess::Shared));
    // Here the obstacle is a parent, not the last name.
    EXPECT_FALSE(createFolder(folder.file("file/below").c_str(), FolderAccess::Shared));
    EXPECT_FALSE(createFolder("", FolderAccess::Shared));
    EXPECT_FALSE(createFolder(nullptr, FolderAccess::Shared));
}

TEST(FoldersTest, ReaderListsEveryNameButTheDots)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    folder.write("b.txt", "");
    folder.write(".hidden", "");
    fs::create_directory(folder.path() / "sub");
    FolderReader reader(folder.path().c_str());
    ASSERT_TRUE(reader.isOpen());
    const std::vector<std::string> expected{".hidden", "b.txt", "sub"};
    EXPECT_EQ(namesIn(reader), expected);
    EXPECT_EQ(reader.next(), nullptr);
    reader.rewind();
    EXPECT_EQ(namesIn(reader), expected);

    FolderReader missing(folder.file("missing").c_str());
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.next(), nullptr);
}

}  // namespace
