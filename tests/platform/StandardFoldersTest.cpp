/*
 * Checks where the temporary, preferences and bundle contents folders are placed as environment
 * variables change, and how the running program is named. The helpers folderOf and applicationName
 * turn the buffer-filling calls into strings, so a failure becomes a value that can be compared.
 * Variables are changed through an EnvironmentScope, and tests that need real files work in a
 * FileTestFolder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "platform/system/StandardFolders.h"

using namespace tw::platform;

namespace {

std::string folderOf(StandardFolder which)
{
    char buffer[1024];
    return getStandardFolder(which, buffer, sizeof buffer) ? std::string(buffer) : std::string("<none>");
}

std::string applicationName()
{
    char name[256];
    return getApplicationName(name, sizeof name) ? std::string(name) : std::string();
}

TEST(StandardFoldersTest, ApplicationIsNamedAfterTheExecutable)
{
    EXPECT_EQ(applicationName(), "platform_tests");
    // The name has 14 characters. Four bytes can't hold it, and the call must then leave an empty
    // string, not a shortened name.
    char tiny[4];
    EXPECT_FALSE(getApplicationName(tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "");
}

TEST(StandardFoldersTest, TemporaryFolderFollowsTmpdir)
{
    EnvironmentScope environment;
    struct Case
    {
        const char* tmpdir;
        const char* folder;
    };
    // Trailing slashes are dropped, and a relative, empty or unset variable gives /tmp.
    for (const Case& c : {Case{"/var/scratch", "/var/scratch"}, Case{"/var/scratch//", "/var/scratch"},
                          Case{"relative/dir", "/tmp"}, Case{"", "/tmp"}, Case{nullptr, "/tmp"}}) {
        environment.set("TMPDIR", c.tmpdir);
        EXPECT_EQ(folderOf(StandardFolder::Temporary), c.folder) << (c.tmpdir ? c.tmpdir : "(unset)");
    }
}

TEST(StandardFoldersTest, PreferencesAreMadePrivateUnderTheConfigFolder)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    EnvironmentScope environment;
    const std::string config = (folder.path() / "config").string();
    // Only the path is made up here; the test never creates the folder, so what stat finds below
    // was made by the call itself.
    environment.set("XDG_CONFIG_HOME", config);
    const std::string expected = config + "/" + applicationName();
    EXPECT_EQ(folderOf(StandardFolder::Preferences), expected);
    struct stat status {};
    ASSERT_EQ(::stat(expected.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The mask strips the file type bits; 0700 leaves access to the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(folderOf(StandardFolder::Preferences), expected) << "found again once made";
}

TEST(StandardFoldersTest, PreferencesFallBackToDotConfigInHome)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    EnvironmentScope environment;
    // A relative path counts as no setting at all, so HOME decides.
    environment.set("XDG_CONFIG_HOME", "not/absolute");
    environment.set("HOME", folder.path().string());
    EXPECT_EQ(folderOf(StandardFolder::Preferences), (folder.path() / ".config").string() + "/" + applicationName());
}

TEST(StandardFoldersTest, PreferencesFailWhenTheFolderCannotBeMade)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    // A plain file stands where the folder should be. Unlike missing permissions, this stops even
    // a privileged user from making a folder below it.
    const std::string blocker = folder.write("config", "a file where the folder should be");
    EnvironmentScope environment;
    environment.set("XDG_CONFIG_HOME", blocker);
    EXPECT_EQ(folderOf(StandardFolder::Preferences), "<none>");
}

TEST(StandardFoldersTest, ContentsFolderCanBeOverridden)
{
    EnvironmentScope environment;
    environment.set(kContentsFolderVariable, "/opt/Tone.app/Contents/");
    EXPECT_EQ(folderOf(StandardFolder::BundleContents), "/opt/Tone.app/Contents");
    environment.set(kContentsFolderVariable, nullptr);
    EXPECT_EQ(folderOf(StandardFolder::BundleContents), "<none>") << "the test program lies in no bundle";
}

TEST(StandardFoldersTest, ContentsFolderComesFromTheBundleLayout)
{
    struct Case
    {
        const char* executable;
        const char* contents;  // null: not a bundle
    };
    // The program name and the folder holding it are cut off, and what remains must be absolute
    // and end in Contents. A path with a closing slash names no program, so it fails although its
    // folders are right.
    const Case cases[] = {
        {"/opt/Tone.app/Contents/x86_64-linux/tone", "/opt/Tone.app/Contents"},
        {"/Contents/x86_64-linux/tone", "/Contents"},
        {"/usr/bin/tone", nullptr},
        {"/opt/Tone.app/Contents/x86_64-linux/", nullptr},
        {"/opt/Tone.app/Other/x86_64-linux/tone", nullptr},
        {"relative/Contents/x86_64-linux/tone", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Starting with junk shows that a failure empties the buffer and does not leave old text
        // behind.
        char buffer[256] = "junk";
        const bool found = contentsFolderOfExecutable(c.executable, buffer, sizeof buffer);
        EXPECT_EQ(found, c.contents != nullptr) << (c.executable ? c.executable : "(null)");
        EXPECT_EQ(std::string(buffer), c.contents ? c.contents : "") << (c.executable ? c.executable : "(null)");
    }
    // The answer would need 22 characters and a null.
    char small[8];
    EXPECT_FALSE(contentsFolderOfExecutable("/opt/Tone.app/Contents/x86_64-linux/tone", small, sizeof small));
}

}  // namespace
