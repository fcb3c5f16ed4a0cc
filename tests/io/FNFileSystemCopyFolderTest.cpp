/*
 * Checks a recursive folder copy: its depth limit, its treatment of files already there, and that
 * it comes to an end when folders contain themselves. The fixture builds a small tree and an empty
 * destination for each test, copy runs the copy through the shared file system object, and the
 * outcome is judged by the files on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"

namespace fs = std::filesystem;

namespace {

// A source tree in a temporary folder: top.txt, a/inner.txt, a/b/deep.txt.
class CopyFolderContentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        fs::create_directories(source() / "a" / "b");
        fs::create_directories(destination());
        put(source() / "top.txt", "top");
        put(source() / "a" / "inner.txt", "inner");
        put(source() / "a" / "b" / "deep.txt", "deep");
    }

    fs::path source() const { return folder.path() / "source"; }
    fs::path destination() const { return folder.path() / "destination"; }
    // The temporary stream is closed at the end of the statement, so the content is on disk before
    // a copy starts.
    static void put(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }
    static FNPath pathOf(const fs::path& path) { return FNPath(path.string().c_str(), FPath::kFolder); }
    void copy(const fs::path& from, const fs::path& to, int32 depth)
    {
        FNPath sourcePath = pathOf(from);
        FNPath destinationPath = pathOf(to);
        FNFileSystem::getInstance()->copyFolderContents(&sourcePath, &destinationPath, depth);
    }

    FileTestFolder folder;
};

}  // namespace

TEST_F(CopyFolderContentsTest, UnlimitedDepthCopiesTheWholeTree)
{
    copy(source(), destination(), -1);
    EXPECT_TRUE(fs::exists(destination() / "top.txt"));
    EXPECT_TRUE(fs::exists(destination() / "a" / "inner.txt"));
    EXPECT_EQ("deep", folder.read("destination/a/b/deep.txt"));
    // The source must still be complete, since this is a copy and not a move.
    EXPECT_TRUE(fs::exists(source() / "a" / "b" / "deep.txt"));
}

TEST_F(CopyFolderContentsTest, DepthLimitsTheFoldersCopied)
{
    struct Case
    {
        int32 depth;
        bool inner;
        bool deep;
    };
    // Depth counts the folder levels below the source: 0 copies top.txt alone, 1 adds a, and 2
    // adds a/b. The -1 used elsewhere sets no limit.
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
        // Existing files are not overwritten, so leftovers of the previous round could pass for
        // copied ones. Each round starts with an empty destination.
        fs::remove_all(destination());
        fs::create_directories(destination());
        copy(source(), destination(), c.depth);
        EXPECT_TRUE(fs::exists(destination() / "top.txt")) << c.depth;
        EXPECT_EQ(c.inner, fs::exists(destination() / "a" / "inner.txt")) << c.depth;
        EXPECT_EQ(c.deep, fs::exists(destination() / "a" / "b" / "deep.txt")) << c.depth;
        // A folder below the limit is not created at all, not even empty.
        EXPECT_EQ(c.depth > 0, fs::exists(destination() / "a")) << c.depth;
    }
}

TEST_F(CopyFolderContentsTest, ExistingFilesAreNotOverwritten)
{
    put(destination() / "top.txt", "mine");
    // The file that is kept must not end the copy: the rest of the tree still arrives.
    copy(source(), destination(), -1);
    EXPECT_EQ("mine", folder.read("destination/top.txt"));
    EXPECT_TRUE(fs::exists(destination() / "a" / "inner.txt"));
}

TEST_F(CopyFolderContentsTest, CopyingIntoItsOwnSourceEnds)
{
    const fs::path inside = source() / "a" / "copy";
    fs::create_directories(inside);
    // The destination is source/a/copy. On reaching a, the copy meets its own output, and
    // following it would nest copy/a/copy/a without end. The destination itself is left out, the
    // rest of a is copied.
    copy(source(), inside, -1);
    EXPECT_TRUE(fs::exists(inside / "top.txt"));
    EXPECT_TRUE(fs::exists(inside / "a" / "b" / "deep.txt"));
    EXPECT_FALSE(fs::exists(inside / "a" / "copy"));
}

TEST_F(CopyFolderContentsTest, ALinkBackToAnAncestorIsNotFollowed)
{
    // Followed, this link would lead from a/loop back to the source and on to a/loop/a/loop. It is
    // left out entirely, so no link appears in the destination either.
    fs::create_directory_symlink(source(), source() / "a" / "loop");
    copy(source(), destination(), -1);
    EXPECT_TRUE(fs::exists(destination() / "a" / "inner.txt"));
    EXPECT_FALSE(fs::exists(destination() / "a" / "loop"));
}
