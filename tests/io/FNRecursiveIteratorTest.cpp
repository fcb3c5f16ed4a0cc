/*
 * Checks a recursive folder walk against real files, folders and links: the order entries come out
 * in, what is returned but not entered, and how the walk ends and restarts. The fixture tests
 * build a small tree in their test folder and hand roots to an iterator, and walk() pulls entries
 * until next() gives null. The file system decides the listing order inside a folder, so some
 * tests sort the result or derive the expected order from it. The iterator keeps its position
 * between calls, so the order of next(), addRoot() and reset() matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "containers/CmLinkedList.h"
#include "io/FNPath.h"
#include "io/FNRecursiveIterator.h"
#include "io/FileTestFolder.h"

namespace {

namespace fs = std::filesystem;

// The characters are copied into a std::string because text, which holds them, is destroyed on
// return.
std::string fullOf(FPath& path)
{
    FString text;
    path.getFullPath(text);
    return text.text();
}

class FNRecursiveIteratorTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Returns a new object that the caller must pass to an owner, since no test deletes it; here
    // that is an iterator or an owning list.
    FNPath* rootPath(const std::string& sub = "") const
    {
        const fs::path where = sub.empty() ? folder.path() : folder.path() / sub;
        return new FNPath(where.c_str(), FPath::kFolder);
    }
    void makeFolder(const std::string& sub) const { fs::create_directories(folder.path() / sub); }

    // Texts relative to the test folder, in walk order.
    std::vector<std::string> walk(FNRecursiveIterator& iterator, size_t limit = 1000) const
    {
        const std::string base = folder.path().string() + "/";
        std::vector<std::string> seen;
        while (FNPath* entry = iterator.next()) {
            std::string text = fullOf(*entry);
            // rfind from position 0 can match only at the start, so it acts as a prefix test. A
            // path outside the test folder stays whole and shows up as a mismatch.
            seen.push_back(text.rfind(base, 0) == 0 ? text.substr(base.size()) : text);
            if (seen.size() >= limit)
                break;
        }
        return seen;
    }

    FileTestFolder folder;
};

// Walk order: a folder's entries first, then the subfolder found last, each
// completely (its own subfolders first) before the ones found earlier.
TEST_F(FNRecursiveIteratorTest, LastFoundSubfolderIsWalkedFirst)
{
    makeFolder("a/x");
    makeFolder("a/y/z");
    folder.write("a/x/x1", "");
    folder.write("a/y/y1", "");
    folder.write("a/y/z/z1", "");

    FNRecursiveIterator iterator(rootPath("a"));
    const std::vector<std::string> seen = walk(iterator);
    ASSERT_EQ(seen.size(), 6u);

    // The listing order of a folder is the file system's: derive what must
    // follow from the order in which x and y came out.
    ASSERT_TRUE((seen[0] == "a/x" && seen[1] == "a/y") || (seen[0] == "a/y" && seen[1] == "a/x"));
    const bool xFirst = seen[0] == "a/x";
    // With x first, y's two entries sit at 2 and 3, z1 at 4 and x1 at 5. With y first, x1 takes
    // index 2 and y's entries move to 3 and 4.
    std::vector<std::string> yContents(seen.begin() + (xFirst ? 2 : 3), seen.begin() + (xFirst ? 4 : 5));
    std::sort(yContents.begin(), yContents.end());
    EXPECT_EQ(yContents, (std::vector<std::string>{"a/y/y1", "a/y/z"}));
    if (xFirst) {
        EXPECT_EQ(seen[4], "a/y/z/z1");
        EXPECT_EQ(seen[5], "a/x/x1") << "x, found first, comes last";
    } else {
        EXPECT_EQ(seen[2], "a/x/x1") << "x, found last, comes first";
        EXPECT_EQ(seen[5], "a/y/z/z1");
    }
    EXPECT_EQ(seen.back(), xFirst ? "a/x/x1" : "a/y/z/z1");
}

TEST_F(FNRecursiveIteratorTest, HiddenFoldersPackagesAndLinksAreReturnedButNotEntered)
{
    makeFolder("a/.git");
    folder.write("a/.git/config", "");
    makeFolder("a/Synth.vst/Contents");
    makeFolder("a/real");
    folder.write("a/real/song.txt", "");
    // The link leads to a folder that is also walked directly, so following it would add
    // a/shortcut/song.txt to the result.
    fs::create_directory_symlink(folder.path() / "a" / "real", folder.path() / "a" / "shortcut");

    FNRecursiveIterator iterator(rootPath("a"));
    std::vector<std::string> seen = walk(iterator);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"a/.git", "a/Synth.vst", "a/real", "a/real/song.txt", "a/shortcut"}));
}

TEST_F(FNRecursiveIteratorTest, LinkCycleDoesNotLoop)
{
    makeFolder("a/b");
    fs::create_directory_symlink(folder.path() / "a", folder.path() / "a" / "b" / "up");
    fs::create_directory_symlink(folder.path() / "a" / "b", folder.path() / "a" / "b" / "self");

    FNRecursiveIterator iterator(rootPath("a"));
    // The limit stops the walk after 50 entries, so an iterator that followed the links would fail
    // the comparison instead of running on.
    std::vector<std::string> seen = walk(iterator, 50);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"a/b", "a/b/self", "a/b/up"}));
}

TEST_F(FNRecursiveIteratorTest, FoldersGoneBeforeTheirTurnArePassedOver)
{
    makeFolder("a/x/deeper");
    folder.write("a/file", "");

    FNRecursiveIterator iterator(rootPath("a"));
    // Take a's two entries, then remove x before it is listed.
    ASSERT_NE(iterator.next(), nullptr);
    ASSERT_NE(iterator.next(), nullptr);
    fs::remove_all(folder.path() / "a" / "x");
    EXPECT_EQ(iterator.next(), nullptr);
    EXPECT_EQ(iterator.next(), nullptr) << "an ended walk stays ended";

    FNRecursiveIterator missingRoot(rootPath("nowhere"));
    EXPECT_EQ(missingRoot.next(), nullptr);
}

TEST_F(FNRecursiveIteratorTest, ResetRestartsFromTheRootsAndAddedRootsJoinThen)
{
    makeFolder("a/sub");
    folder.write("a/sub/one", "");
    makeFolder("b");
    folder.write("b/two", "");

    FNRecursiveIterator iterator(rootPath("a"));
    const std::vector<std::string> first = walk(iterator);
    EXPECT_EQ(first, (std::vector<std::string>{"a/sub", "a/sub/one"}));

    iterator.addRoot(rootPath("b"));
    EXPECT_EQ(iterator.next(), nullptr) << "a root added mid-walk waits for reset";
    iterator.reset();
    EXPECT_EQ(walk(iterator), (std::vector<std::string>{"a/sub", "a/sub/one", "b/two"}));

    // A reset in the middle starts over too.
    iterator.reset();
    // This leaves a/sub returned but not yet entered. The reset must drop that pending folder, or
    // a/sub/one could come out twice and push the count above 3.
    ASSERT_NE(iterator.next(), nullptr);
    iterator.reset();
    EXPECT_EQ(walk(iterator).size(), 3u);
}

TEST_F(FNRecursiveIteratorTest, RootsFromAContainerAreCopied)
{
    makeFolder("a");
    makeFolder("b");
    folder.write("a/one", "");
    folder.write("b/two", "");

    CmLinkedList roots;
    roots.setOwnership(CmContainer::kOwned);
    roots.append(rootPath("a"));
    roots.append(rootPath("b"));
    std::vector<std::string> seen;
    {
        // The block destroys the iterator first, so the list is counted after the iterator's
        // cleanup.
        FNRecursiveIterator iterator(&roots);
        seen = walk(iterator);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a/one", "b/two"}));
    EXPECT_EQ(roots.getCount(), 2) << "the caller keeps its list";
}

TEST_F(FNRecursiveIteratorTest, CurrentEntryLooksAtTheListerWithoutMoving)
{
    makeFolder("a");
    folder.write("a/one", "");
    FNRecursiveIterator iterator(rootPath("a"));
    EXPECT_EQ(iterator.currentEntry(), nullptr) << "no folder is listed before the first next";
    FNPath* entry = iterator.next();
    ASSERT_NE(entry, nullptr);
    // The entry just returned is not the current one: with the folder's single file taken, the
    // lister is empty although entry is still in hand.
    EXPECT_EQ(iterator.currentEntry(), nullptr) << "the folder has nothing more";
    EXPECT_EQ(iterator.next(), nullptr);
    EXPECT_EQ(iterator.currentEntry(), nullptr);
}

TEST(FNRecursiveIteratorVolumeTest, EmptyMaskWalksNothing)
{
    FNRecursiveIterator iterator(0);
    EXPECT_EQ(iterator.next(), nullptr);
    iterator.addVolumes(0);
    iterator.reset();
    EXPECT_EQ(iterator.next(), nullptr);
}

}  // namespace
