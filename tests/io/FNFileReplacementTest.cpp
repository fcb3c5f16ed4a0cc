/*
 * Checks that a file is replaced as a whole or not at all. open gives a stream to a temporary
 * file, keepBackup may then set the old content aside, and commit puts the new file in place or
 * drops it. Up to the commit the old file stays readable and unchanged, and destroying the
 * replacement without a commit leaves it so. Several tests also compare the complete list of names
 * in the folder, so a forgotten temporary file or backup shows.
 */
#include "io/FNFileReplacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/FNPath.h"
#include "io/FStream.h"
#include "io/FileTestFolder.h"

namespace {

namespace fs = std::filesystem;

// A file that does not exist gives an empty string, which lets replace compare before and after
// for a new file as well.
std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every name in the folder, hidden ones too.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A short write counts as a failure: the number of bytes taken must equal the length of the text.
bool writeText(FStream* stream, const std::string& text)
{
    return stream->writeRaw(text.data(), static_cast<int64>(text.size())) == static_cast<int64>(text.size());
}

class FNFileReplacementTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Replaces the file with text; written false stands for a write that
    // failed half-way.
    bool replace(const fs::path& file, const std::string& text, bool written = true, const fs::path& backup = {})
    {
        // Taken before open, so a replacement that empties the old file on opening is noticed.
        const std::string before = contentOf(file);
        FNPath path(file.string().c_str(), FPath::kFile);
        FNFileReplacement replacement(path);
        FStream* stream = replacement.open();
        if (!stream)
            return false;
        if (!backup.empty()) {
            FNPath backupPath(backup.string().c_str(), FPath::kFile);
            EXPECT_TRUE(replacement.keepBackup(backupPath));
            EXPECT_EQ(contentOf(backup), contentOf(file)) << "the backup holds the old content meanwhile";
        }
        // A failed write stops half-way: of the 11 characters in "new content" the first 5 are
        // written, and commit is then told false.
        EXPECT_TRUE(writeText(stream, text.substr(0, written ? text.size() : text.size() / 2)));
        // Without the flush the bytes could still sit in the stream's buffer, and the check below
        // would pass even if they were meant for the old file.
        stream->flush();
        EXPECT_EQ(contentOf(file), before) << "the file is untouched while the new one is written";
        return replacement.commit(written);
    }

    FileTestFolder folder;
};

}  // namespace

TEST_F(FNFileReplacementTest, ACommittedReplaceLeavesTheNewContentAndNothingElse)
{
    const fs::path file = folder.path() / "Settings.xml";
    folder.write("Settings.xml", "old");
    ASSERT_TRUE(replace(file, "new content"));
    EXPECT_EQ(contentOf(file), "new content");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Settings.xml"});
}

TEST_F(FNFileReplacementTest, AFailedWriteLeavesTheOldFileAndNothingElse)
{
    const fs::path file = folder.path() / "Settings.xml";
    folder.write("Settings.xml", "old");
    const fs::path backup = folder.path() / "Settings_old.xml";
    // The backup exists while the new file is being written, as replace checks, so its absence
    // afterwards shows that commit(false) removes it.
    EXPECT_FALSE(replace(file, "new content", false, backup));
    EXPECT_EQ(contentOf(file), "old");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Settings.xml"}) << "no temporary file, no backup";
}

TEST_F(FNFileReplacementTest, AnAbandonedReplaceLeavesTheOldFile)
{
    const fs::path file = folder.path() / "Settings.xml";
    folder.write("Settings.xml", "old");
    {
        // The block ends without a commit, so the destructor alone has to remove the temporary
        // file.
        FNPath path(file.string().c_str(), FPath::kFile);
        FNFileReplacement replacement(path);
        ASSERT_NE(replacement.open(), nullptr);
    }
    EXPECT_EQ(contentOf(file), "old");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Settings.xml"});
}

TEST_F(FNFileReplacementTest, TheBackupKeepsTheOldContentBesideTheNewFile)
{
    const fs::path file = folder.path() / "Settings.xml";
    const fs::path backup = folder.path() / "Settings_old.xml";
    folder.write("Settings.xml", "old");
    // A backup from an earlier round is in the way and must be replaced: older gives way to old.
    folder.write("Settings_old.xml", "older");
    ASSERT_TRUE(replace(file, "new", true, backup));
    EXPECT_EQ(contentOf(file), "new");
    EXPECT_EQ(contentOf(backup), "old");
}

TEST_F(FNFileReplacementTest, ANewFileIsMadeWithItsFolder)
{
    // The folder made does not exist yet, so open has to create it before a file can be written
    // there.
    const fs::path file = folder.path() / "made" / "Preset.xml";
    ASSERT_TRUE(replace(file, "first"));
    EXPECT_EQ(contentOf(file), "first");
}

TEST_F(FNFileReplacementTest, PermissionsAndSymbolicLinksAreKept)
{
    const fs::path target = folder.path() / "kept" / "Settings.xml";
    // The real file lies in another folder than the link. Moving the new file to the path as given
    // would replace the link and leave this file old.
    fs::create_directories(target.parent_path());
    folder.write("kept/Settings.xml", "old");
    ::chmod(target.c_str(), 0640);
    const fs::path link = folder.path() / "Settings.xml";
    fs::create_symlink(target, link);

    ASSERT_TRUE(replace(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link)) << "the link is not replaced by a file";
    EXPECT_EQ(contentOf(target), "new");
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    // The mask removes the file type bits from st_mode, leaving the permissions to compare with
    // those set above.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(FNFileReplacementTest, AFolderThatCannotBeWrittenRefusesAtOpen)
{
    // The parent in this path is an ordinary file, so it can neither be opened nor created as a
    // folder.
    const fs::path file = folder.path() / "plain-file" / "Settings.xml";
    folder.write("plain-file", "a file, not a folder");
    FNPath path(file.string().c_str(), FPath::kFile);
    FNFileReplacement replacement(path);
    int32 error = 0;
    EXPECT_EQ(replacement.open(&error), nullptr);
    EXPECT_NE(error, 0);
    // Even with a successful write reported, commit must answer false, because open gave no file
    // to put in place.
    EXPECT_FALSE(replacement.commit(true));
}
