/*
 * Checks saving one object to a named file and loading it back, with the settings folder and the
 * Contents folder both redirected into a temporary folder. The file name is the given name plus
 * ".bin". Saving writes to the settings folder, while loading looks there first and then in the
 * Contents folder. The environment has to be set before any archive call, which SetUp takes care
 * of. The cases compare return values with the files on disk, so a failure has to show in both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "archive/FNewArchive.h"
#include "core/CmObject.h"
#include "core/FString.h"
#include "io/FStream.h"
#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "platform/system/StandardFolders.h"

namespace fs = std::filesystem;

namespace {

// Writes and reads a number and a text; refuses to write when told to, and
// refuses to read when the number read is not the one expected.
class ArchivedPair : public CmObject
{
    // Declared without registration: saving and loading are handed an existing object, so no class
    // has to be found by name and no class record goes into the file.
    CM_CLASS(ArchivedPair, CmObject)

public:
    // The refusal comes after the bytes have gone to the stream. A refused save therefore has
    // output to get rid of, which is what makes the check for a missing file meaningful.
    bool writeArchive(FArchive& archive) override
    {
        FStream* stream = archive.getStream();
        stream->writeInt32(number);
        stream->writeStringWithLength(text.text());
        return !refuseWrite;
    }
    // The text is read only if the number was, and both must succeed. The string comes back as an
    // array that belongs to the caller, hence the delete[], which does nothing on null. On failure
    // the text is left empty.
    bool readArchive(FArchive& archive) override
    {
        FStream* stream = archive.getStream();
        char* read = nullptr;
        const bool ok = stream->readInt32(number) && (read = stream->readStringWithLength()) != nullptr;
        text = read ? read : "";
        delete[] read;
        return ok;
    }

    int32 number = 0;
    FString text;
    bool refuseWrite = false;
};

CmObject* ArchivedPair::clone() const
{
    return new ArchivedPair(*this);
}

// Points the settings folder (XDG_CONFIG_HOME/<application>) and the
// Contents folder at a fresh temporary folder.
class FNewArchiveFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no case goes on to write
        // into the user's real folders.
        ASSERT_TRUE(folder.isValid());
        environment.set("XDG_CONFIG_HOME", (folder.path() / "config").string());
        environment.set(tw::platform::kContentsFolderVariable, contents().string());
        // The settings folder ends in the application's name, which is asked for at run time so
        // that the expected path matches whatever the test program is called.
        char application[256];
        ASSERT_TRUE(tw::platform::getApplicationName(application, sizeof application));
        settingsFolder = folder.path() / "config" / application;
    }

    fs::path settings() const { return settingsFolder; }
    fs::path contents() const { return folder.path() / "Contents"; }

    // A missing file reads as an empty string.
    static std::string bytesOf(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Members are destroyed in reverse order, so the environment scope ends while the temporary
    // folder still exists.
    FileTestFolder folder;
    EnvironmentScope environment;
    fs::path settingsFolder;
};

}  // namespace

TEST_F(FNewArchiveFileTest, SavedObjectReadsBackFromTheSettingsFolder)
{
    ArchivedPair saved;
    // Four different byte values make the byte order visible. The 13 bytes expected below are 4
    // for the number, 4 for the text length and 5 for "Bass" with its closing zero, which the
    // length counts. The size is passed explicitly because the bytes contain zeros.
    saved.number = 0x01020304;
    saved.text = "Bass";
    ASSERT_TRUE(FNewArchive::saveObjectToFile("Pair", &saved));

    const fs::path file = settings() / "Pair.bin";
    ASSERT_TRUE(fs::exists(file));
    // The object's own bytes, little-endian, with nothing around them.
    EXPECT_EQ(bytesOf(file), std::string("\x04\x03\x02\x01\x05\x00\x00\x00"
                                         "Bass\0",
                                         13));
    EXPECT_TRUE(FNewArchive::fileExists("Pair"));

    ArchivedPair loaded;
    ASSERT_TRUE(FNewArchive::loadObjectFromFile("Pair", &loaded));
    EXPECT_EQ(loaded.number, 0x01020304);
    EXPECT_STREQ(loaded.text.text(), "Bass");
}

TEST_F(FNewArchiveFileTest, RefusedWriteLeavesNoFile)
{
    ArchivedPair refusing;
    refusing.refuseWrite = true;
    EXPECT_FALSE(FNewArchive::saveObjectToFile("Refused", &refusing));
    EXPECT_FALSE(fs::exists(settings() / "Refused.bin"));
    EXPECT_FALSE(FNewArchive::fileExists("Refused"));
}

TEST_F(FNewArchiveFileTest, LoadingFallsBackToTheOlderFolder)
{
    ArchivedPair original;
    original.number = 7;
    original.text = "Lead";
    ASSERT_TRUE(FNewArchive::saveObjectToFile("Old", &original));
    // The older folder does not exist yet, and rename does not create it. Moving the file leaves
    // nothing in the settings folder, so the load can succeed only through the fallback.
    fs::create_directories(contents());
    fs::rename(settings() / "Old.bin", contents() / "Old.bin");

    EXPECT_FALSE(FNewArchive::fileExists("Old")) << "fileExists looks in the settings folder only";
    ArchivedPair loaded;
    ASSERT_TRUE(FNewArchive::loadObjectFromFile("Old", &loaded));
    EXPECT_EQ(loaded.number, 7);
    EXPECT_STREQ(loaded.text.text(), "Lead");
}

TEST_F(FNewArchiveFileTest, SettingsFolderWinsOverTheOlderFolder)
{
    ArchivedPair older;
    older.number = 1;
    older.text = "old";
    ASSERT_TRUE(FNewArchive::saveObjectToFile("Both", &older));
    fs::create_directories(contents());
    // The copy keeps number 1 in the older folder, then the second save replaces the settings file
    // with number 2. Loading 2 shows which folder is asked first and that saving replaces an
    // existing file.
    fs::copy_file(settings() / "Both.bin", contents() / "Both.bin");
    ArchivedPair newer;
    newer.number = 2;
    newer.text = "new";
    ASSERT_TRUE(FNewArchive::saveObjectToFile("Both", &newer));

    ArchivedPair loaded;
    ASSERT_TRUE(FNewArchive::loadObjectFromFile("Both", &loaded));
    EXPECT_EQ(loaded.number, 2);
}

TEST_F(FNewArchiveFileTest, MissingFileDoesNotLoad)
{
    ArchivedPair loaded;
    loaded.number = 5;
    EXPECT_FALSE(FNewArchive::loadObjectFromFile("Nowhere", &loaded));
    // With no file in either folder the object must keep what it held.
    EXPECT_EQ(loaded.number, 5);
    EXPECT_FALSE(FNewArchive::fileExists("Nowhere"));
    EXPECT_FALSE(FNewArchive::removeFile("Nowhere"));
}

TEST_F(FNewArchiveFileTest, TruncatedFileDoesNotLoad)
{
    ArchivedPair saved;
    saved.number = 3;
    saved.text = "Drums";
    ASSERT_TRUE(FNewArchive::saveObjectToFile("Cut", &saved));
    // The whole file would be 14 bytes: 4 for the number, 4 for the length and 6 for "Drums". Six
    // bytes leave the number intact but only half of the length field, so reading the text is what
    // fails.
    fs::resize_file(settings() / "Cut.bin", 6);

    ArchivedPair loaded;
    EXPECT_FALSE(FNewArchive::loadObjectFromFile("Cut", &loaded));
}

TEST_F(FNewArchiveFileTest, RemoveFileDeletesOnlyThatFile)
{
    ArchivedPair saved;
    // One object saved under two names gives two separate files, so removing one shows whether the
    // other is left alone.
    ASSERT_TRUE(FNewArchive::saveObjectToFile("Gone", &saved));
    ASSERT_TRUE(FNewArchive::saveObjectToFile("Kept", &saved));
    EXPECT_TRUE(FNewArchive::removeFile("Gone"));
    EXPECT_FALSE(fs::exists(settings() / "Gone.bin"));
    EXPECT_TRUE(FNewArchive::fileExists("Kept"));
}

TEST_F(FNewArchiveFileTest, NamesThatLeaveTheSettingsFolderAreRefused)
{
    ArchivedPair saved;
    // The null needs its cast because all entries of the list must have the same type for the loop
    // to deduce it.
    for (const char* name : {"../Escape", "sub/Pair", "..", ".", "", static_cast<const char*>(nullptr)})
    {
        EXPECT_FALSE(FNewArchive::saveObjectToFile(name, &saved)) << (name ? name : "(null)");
        EXPECT_FALSE(FNewArchive::fileExists(name));
        EXPECT_FALSE(FNewArchive::removeFile(name));
    }
    // The settings folder is one level below "config", so "../Escape" would have put its file
    // here.
    EXPECT_FALSE(fs::exists(folder.path() / "config" / "Escape.bin"));
    EXPECT_FALSE(FNewArchive::saveObjectToFile("Pair", nullptr));
}

TEST(FNewArchiveFileTypeTest, DescribesBinaryArchiveFiles)
{
    // The type's extension for DOS and Unix is the same "bin" that the saved files above carry. No
    // file is touched, so this case needs no fixture.
    const FFileType& type = FNewArchive::getFileType();
    EXPECT_STREQ(type.getName().text(), "Korvalund BIN File");
    EXPECT_EQ(type.getMacType(), 0x44415441u);  // 'DATA'
    EXPECT_STREQ(type.getDosType().text(), "bin");
    EXPECT_STREQ(type.getUnixType().text(), "bin");
}
