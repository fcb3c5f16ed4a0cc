/*
 * Checks what the file metadata functions report about real items in a temporary folder: kind,
 * size, dates, package and invisible flags, link targets, and type and creator codes. The fixture
 * builds a file, a plain folder, a package folder, a working link and a broken one before each
 * test. Tests then look items up by name, either following links or treating them as aliases.
 * Failure cases cover missing items, null paths and a buffer that is too small.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "io/FileTestFolder.h"
#include "platform/files/FileMetadata.h"

using namespace tw::platform;

namespace {

namespace fs = std::filesystem;

class FileMetadataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a folder
        // that was not created.
        ASSERT_TRUE(folder.isValid());
        // The content is exactly 12 bytes long, which the size test relies on.
        file = folder.write("Song.aif", "twelve bytes");
        fs::create_directory(folder.path() / "Kits");
        fs::create_directory(folder.path() / "Synth.VST");
        fs::create_symlink(file, folder.path() / "alias");
        // A symbolic link may name a target that does not exist, which is how the broken alias is
        // made.
        fs::create_symlink(folder.path() / "gone", folder.path() / "broken");
    }

    // The result of getItemInfo is dropped on purpose: for a missing item it is false, and the
    // kind in the info is what the tests compare.
    ItemInfo infoOf(const char* name, LinkHandling links) const
    {
        ItemInfo info;
        getItemInfo(folder.file(name).c_str(), links, info);
        return info;
    }

    FileTestFolder folder;
    std::string file;
};

// A broken link stays BrokenAlias even when links are followed, which sets it apart from a name
// that does not exist at all.
TEST_F(FileMetadataTest, KindsFollowLinksOnlyWhenAsked)
{
    struct Case
    {
        const char* name;
        ItemKind followed;
        ItemKind asAlias;
    };
    const Case cases[] = {
        {"Song.aif", ItemKind::File, ItemKind::File},
        {"Kits", ItemKind::Folder, ItemKind::Folder},
        {"alias", ItemKind::File, ItemKind::Alias},
        {"broken", ItemKind::BrokenAlias, ItemKind::BrokenAlias},
        {"missing", ItemKind::Missing, ItemKind::Missing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(infoOf(c.name, LinkHandling::Follow).kind, c.followed) << c.name;
        EXPECT_EQ(infoOf(c.name, LinkHandling::AsAlias).kind, c.asAlias) << c.name;
    }
    ItemInfo info;
    EXPECT_FALSE(getItemInfo(folder.file("missing").c_str(), LinkHandling::Follow, info));
    // The link itself exists, so the call succeeds although its target is gone; for "missing" it
    // fails.
    EXPECT_TRUE(getItemInfo(folder.file("broken").c_str(), LinkHandling::Follow, info));
    EXPECT_FALSE(getItemInfo(nullptr, LinkHandling::Follow, info));
}

TEST_F(FileMetadataTest, SizeAndDates)
{
    const ItemInfo info = infoOf("Song.aif", LinkHandling::Follow);
    EXPECT_EQ(info.size, 12);
    EXPECT_GT(info.modified.seconds, 0);
    EXPECT_GT(info.created.seconds, 0) << "creation falls back to modification";
    EXPECT_LE(info.created.seconds, info.modified.seconds);
    EXPECT_EQ(infoOf("alias", LinkHandling::Follow).size, 12) << "a followed link reports its target";
}

// A package needs both a known extension, in any letter case, and to be a folder. isPackageName
// judges the name alone, so getItemInfo has to add the folder check.
TEST_F(FileMetadataTest, PackagesAndInvisibleItems)
{
    EXPECT_TRUE(infoOf("Synth.VST", LinkHandling::Follow).package);
    EXPECT_FALSE(infoOf("Kits", LinkHandling::Follow).package);
    folder.write("Plain.vst", "a file is never a package");
    EXPECT_FALSE(infoOf("Plain.vst", LinkHandling::Follow).package);
    folder.write(".hidden", "");
    EXPECT_TRUE(infoOf(".hidden", LinkHandling::Follow).invisible);
    EXPECT_FALSE(infoOf("Song.aif", LinkHandling::Follow).invisible);

    struct Case
    {
        const char* name;
        bool package;
    };
    // The whole last extension counts, with something before the dot: "F.vst3" is not "vst",
    // "G.app.zip" ends in "zip", and ".app" has no name in front.
    for (const Case& c : {Case{"A.app", true}, Case{"B.bundle", true}, Case{"C.component", true},
                          Case{"D.plugin", true}, Case{"E.Vst", true}, Case{"F.vst3", false}, Case{".app", false},
                          Case{"app", false}, Case{"G.app.zip", false}}) {
        EXPECT_EQ(isPackageName(c.name), c.package) << c.name;
    }
    EXPECT_FALSE(isPackageName(nullptr));
    EXPECT_TRUE(isInvisibleName(".profile"));
    EXPECT_FALSE(isInvisibleName("a.b"));
    EXPECT_FALSE(isInvisibleName(nullptr));
}

TEST_F(FileMetadataTest, AliasesResolveToTheirTarget)
{
    char target[1024];
    ASSERT_TRUE(resolveAlias(folder.file("alias").c_str(), target, sizeof target));
    // The target comes back with all links resolved, so it is compared with the canonical path;
    // the temporary folder may itself be reached through a link.
    EXPECT_EQ(fs::path(target), fs::canonical(file));
    EXPECT_FALSE(resolveAlias(folder.file("broken").c_str(), target, sizeof target));
    // A path that does not fit gives false and an empty string, never a cut-off path that could
    // name another item.
    char small[4];
    EXPECT_FALSE(resolveAlias(folder.file("alias").c_str(), small, sizeof small));
    EXPECT_STREQ(small, "");
}

TEST_F(FileMetadataTest, TypeAndCreatorCodesLiveInExtendedAttributes)
{
    // Starting at 1 shows that a failed read leaves the caller's values alone.
    uint32 type = 1, creator = 1;
    EXPECT_FALSE(getTypeAndCreator(file.c_str(), type, creator)) << "nothing stored yet";
    EXPECT_EQ(type, 1u);
    ASSERT_TRUE(setTypeAndCreator(file.c_str(), 0x41494646, 0x54570000));  // 'AIFF', 'TW\0\0'
    // Storing reports success even where the file system drops the codes, so only reading them
    // back tells whether the rest can be tested.
    if (!getTypeAndCreator(file.c_str(), type, creator))
        GTEST_SKIP() << "this file system keeps no extended attributes; the codes were dropped";
    EXPECT_EQ(type, 0x41494646u);
    EXPECT_EQ(creator, 0x54570000u);

    // The codes are kept separately: clearing the type leaves the creator, and the read still
    // succeeds. With both cleared it fails, as for a file that never had any.
    ASSERT_TRUE(setTypeAndCreator(file.c_str(), 0, 0x54570000));
    ASSERT_TRUE(getTypeAndCreator(file.c_str(), type, creator));
    EXPECT_EQ(type, 0u) << "a 0 removes the code";
    ASSERT_TRUE(setTypeAndCreator(file.c_str(), 0, 0));
    EXPECT_FALSE(getTypeAndCreator(file.c_str(), type, creator));
}

TEST_F(FileMetadataTest, CodesCannotGoToMissingFiles)
{
    EXPECT_FALSE(setTypeAndCreator(folder.file("missing").c_str(), 0x41494646, 0));
    EXPECT_FALSE(setTypeAndCreator(nullptr, 0x41494646, 0));
}

}  // namespace
