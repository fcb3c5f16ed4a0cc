/*
 * Builds legacy settings files byte by byte and checks what a pool makes of them. The builder
 * writes groups, typed entries and the auto-saver block into a memory stream in call order, and
 * the fixture's pool then imports the resulting file from the settings folder. The tests pin down
 * when the import returns true, when the file is removed and what stays after damage. Auto-saver
 * records take a second step: readLegacyDefaults takes them in, and the savers get them at
 * finishLoading.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "archive/ArchiveBytes.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "archive/FNewArchive.h"
#include "archive/SettingsFolder.h"
#include "core/CmString.h"
#include "frame/UController.h"
#include "io/FMemoryStream.h"

namespace {

// The two magics differ in what follows them: after kDef2 comes an int32 file version, after kDef1
// the group count comes at once.
constexpr int32 kDef1 = 0x44454631;
constexpr int32 kDef2 = 0x44454632;
// Begins with the title that SetUp gives the application. The import is passed no file name, so
// change the two strings together.
const char* const kFileName = "Legacy Test Defaults";

// Builds the bytes of a legacy settings file: little-endian integers, the
// length-prefixed strings, and objects in the object archive form of an
// archive that starts right after the magic (and file version).
class LegacyFile
{
public:
    explicit LegacyFile(int32 magic, int32 fileVersion = -1)
    {
        stream.writeInt32(magic);
        if (magic == kDef2)
            stream.writeInt32(fileVersion);
        archive = std::make_unique<FNewArchive>(&stream, true);
    }
    LegacyFile& int32Value(int32 value)
    {
        stream.writeInt32(value);
        return *this;
    }
    LegacyFile& text(const char* value)
    {
        FString(value).writeStream(stream);
        return *this;
    }
    LegacyFile& group(int32 storedVersion, const char* name, int32 entries)
    {
        // The version goes in raw, in its stored form: -6 reads back as version 5, while 0 reads
        // as version 0. The entry count is not checked against the entries that follow, which lets
        // a test write a count that is too large.
        return int32Value(storedVersion).text(name).int32Value(entries);
    }
    // The int32 after the key is the type code that selects the payload: 0 for an int32, 1 for an
    // object, 2 for a double, 3 for a string object.
    LegacyFile& intEntry(const char* key, int32 value) { return text(key).int32Value(0).int32Value(value); }
    LegacyFile& floatEntry(const char* key, double value)
    {
        text(key).int32Value(2);
        stream.writeDouble(value);
        return *this;
    }
    LegacyFile& textEntry(const char* key, const char* value)
    {
        text(key).int32Value(3);
        auto* object = new CmString(value);
        archive->writeObject(object, true);
        object->release();
        return *this;
    }
    LegacyFile& objectEntry(const char* key, CmObject* object)
    {
        text(key).int32Value(1);
        archive->writeObject(object, true);
        // Drops the reference that came with the argument, so a caller can pass the result of new
        // directly and must not use the object afterwards.
        object->release();
        return *this;
    }
    // The auto-saver block: records of class name, an unused int32, and the data.
    LegacyFile& autoSaverBlock(const std::vector<std::pair<std::string, std::vector<int32>>>& records)
    {
        FMemoryStream block;
        block.writeInt32(int32(records.size()));
        for (const auto& [className, data] : records) {
            FString(className.c_str()).writeStream(block);
            block.writeInt32(0);
            // The size counts bytes, not words: {1, 2, 3} gives 12 and {42} gives 4. A reader
            // steps over a record of an unknown class by this number.
            block.writeInt32(int32(data.size() * 4));
            for (int32 word : data)
                block.writeInt32(word);
        }
        block.writeToStream(stream);
        return *this;
    }
    std::string bytes()
    {
        // Ends the archive before the bytes are copied. This must be the last call on the builder,
        // because textEntry and objectEntry would then use a null archive. The explicit length
        // keeps zero bytes in the string.
        archive.reset();
        return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getSize()));
    }

private:
    // Declared before the archive, which holds a pointer to it: members are destroyed in reverse
    // order, so the stream outlives the archive.
    FMemoryStream stream;
    std::unique_ptr<FNewArchive> archive;
};

// An auto-saver that reads the legacy block: one number per record.
class LegacySaverProbe : public CmObject
{
    CM_CLASS(LegacySaverProbe, CmObject)

public:
    bool readArchive(FArchive& archive) override
    {
        // Counted before the read, so a call shows even when the stream has no int32 left.
        ++reads;
        return archive.getStream()->readInt32(value);
    }
    int32 value = 0;
    int32 reads = 0;
};

}  // namespace

// A registered class the settings never hold.
class LegacyForeignProbe : public CmObject
{
    CM_REGISTERED_CLASS(LegacyForeignProbe, CmObject)

public:
    // Neither method moves a byte of its own, so the import test depends on the object's framing
    // alone.
    bool readArchive(FArchive&) override { return true; }
    bool writeArchive(FArchive&) override { return true; }
};
CM_REGISTER_CLASS(LegacyForeignProbe, CmObject, 0);
CmObject* LegacyForeignProbe::clone() const
{
    return new LegacyForeignProbe(*this);
}

CmObject* LegacySaverProbe::clone() const
{
    return new LegacySaverProbe(*this);
}

class FDefaultPoolLegacyTest : public SettingsFolderTest
{
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        UController::setApplicationTitle("Legacy Test");
        pool = new FDefaultPool;
    }
    void TearDown() override
    {
        pool->clearAndLock();
        pool->release();
        // The title is set through a static call and outlives the fixture, so it is put back for
        // the tests that follow.
        UController::setApplicationTitle("Uninitialized");
    }

    FDefaultPool* pool = nullptr;
};

TEST_F(FDefaultPoolLegacyTest, GoodFileIsImportedAndThenRemoved)
{
    writeFile(kFileName, LegacyFile(kDef1)
                             .int32Value(2)
                             .group(-6, "Window Manager", 4)
                             .intEntry("Width", 640)
                             .floatEntry("Zoom", 1.5)
                             .textEntry("Title", "Main")
                             .text("Odd")
                             .int32Value(7)  // an unknown type: no payload
                             .group(0, "Audio", 1)
                             .intEntry("Channels", 2)
                             .autoSaverBlock({})
                             .bytes());
    // Made before the import with the same name and version as a group in the file, to show that
    // the two are not merged.
    pool->getGroup("Audio", 0, true)->setInt("Channels", 8);

    EXPECT_TRUE(pool->readLegacyDefaults(2));
    EXPECT_EQ(pool->getLegacyVersion(), 2) << "the highest accepted version, not the file's";
    EXPECT_FALSE(exists(kFileName));

    FDefaults* window = pool->getGroup("Window Manager", 5, false);
    ASSERT_NE(window, nullptr) << "stored -6 means version 5";
    EXPECT_EQ(window->getInt64("Width"), 640);
    EXPECT_EQ(window->getFloat("Zoom"), 1.5);
    EXPECT_STREQ(window->getString("Title"), "Main");
    EXPECT_FALSE(window->contains("Odd"));

    // The pool's own group stays first; the imported one goes after it.
    ASSERT_EQ(pool->getGroups().getCount(), 3);
    EXPECT_EQ(static_cast<FDefaults*>(pool->getGroups().at(0))->getInt64("Channels"), 8);
    EXPECT_EQ(static_cast<FDefaults*>(pool->getGroups().at(1))->getInt64("Channels"), 2);

    // Absent now, but imported before.
    EXPECT_TRUE(pool->readLegacyDefaults(2));
}

TEST_F(FDefaultPoolLegacyTest, FilesThatCannotBeImportedStay)
{
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"newer version", LegacyFile(kDef2, 3).int32Value(0).autoSaverBlock({}).bytes()},
        {"other magic", LegacyFile(0x44454633).int32Value(0).bytes()},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(kFileName, c.bytes);
        EXPECT_FALSE(pool->readLegacyDefaults(2));
        EXPECT_TRUE(exists(kFileName));
        EXPECT_EQ(readFile(kFileName), c.bytes);
        EXPECT_EQ(pool->getGroups().getCount(), 0);
    }
    EXPECT_FALSE(pool->readLegacyDefaults(2)) << "still nothing imported";

    // Replaces the empty file the loop left. A file with no groups still counts as an import, so
    // it is removed.
    writeFile(kFileName, LegacyFile(kDef2, 2).int32Value(0).autoSaverBlock({}).bytes());
    EXPECT_TRUE(pool->readLegacyDefaults(2)) << "version 2 is accepted with highest 2";
    EXPECT_FALSE(exists(kFileName));
}

TEST_F(FDefaultPoolLegacyTest, TruncatedFileKeepsWhatWasReadAndStays)
{
    const std::string whole = LegacyFile(kDef1)
                                  .int32Value(2)
                                  .group(0, "First", 1)
                                  .intEntry("a", 1)
                                  .group(0, "Second", 2)
                                  .intEntry("b", 2)
                                  .intEntry("c", 3)
                                  .autoSaverBlock({})
                                  .bytes();
    // Entry "c" ends in two int32, its type and its value, and the empty block holds at least its
    // int32 count. Twelve bytes therefore reach back no further than the type, and "b" and what
    // precedes it stay whole.
    const std::string cut = whole.substr(0, whole.size() - 12);  // inside "c"
    writeFile(kFileName, cut);

    EXPECT_TRUE(pool->readLegacyDefaults(1));
    EXPECT_TRUE(exists(kFileName)) << "a damaged file is not removed";
    ASSERT_NE(pool->getGroup("First", 0, false), nullptr);
    EXPECT_EQ(pool->getGroup("First", 0, false)->getInt64("a"), 1);
    // The group promised two entries and got one; it is kept with what it has.
    ASSERT_NE(pool->getGroup("Second", 0, false), nullptr);
    EXPECT_EQ(pool->getGroup("Second", 0, false)->getInt64("b"), 2);

    // A forged count costs nothing: reading ends with the file.
    FDefaultPool* other = new FDefaultPool;
    // The count claims 2,147,483,647 groups and one empty group follows. A second pool is used so
    // that the groups imported above do not enter the count of 1.
    writeFile(kFileName, LegacyFile(kDef1).int32Value(0x7FFFFFFF).group(0, "Only", 0).bytes());
    EXPECT_TRUE(other->readLegacyDefaults(1));
    EXPECT_EQ(other->getGroups().getCount(), 1);
    other->release();
}

TEST_F(FDefaultPoolLegacyTest, AutoSaversReadTheirRecordsAtFinishLoading)
{
    writeFile(kFileName, LegacyFile(kDef1)
                             .int32Value(0)
                             .autoSaverBlock({{"SomeoneElse", {1, 2, 3}}, {"LegacySaverProbe", {42}}})
                             .bytes());
    LegacySaverProbe saver;
    pool->addAutoSaver(&saver);
    ASSERT_TRUE(pool->readLegacyDefaults(0));
    // The saver is registered before the import, yet reading the file does not call it.
    EXPECT_EQ(saver.reads, 0);
    pool->finishLoading();
    EXPECT_EQ(saver.reads, 1) << "the unknown record is skipped by its size";
    EXPECT_EQ(saver.value, 42);
}

TEST_F(FDefaultPoolLegacyTest, ObjectsOfClassesThePoolDoesNotHoldAreDropped)
{
    // Guards the premise: the class is registered and could be built by name, so its absence below
    // has to come from the pool's own list.
    ASSERT_FALSE(FDefaultPool::isObjectClassAllowed("LegacyForeignProbe"));
    writeFile(kFileName, LegacyFile(kDef1)
                             .int32Value(1)
                             .group(0, "Objects", 3)
                             .objectEntry("text", new CmString("kept"))
                             .objectEntry("foreign", new LegacyForeignProbe)
                             .intEntry("after", 9)
                             .autoSaverBlock({})
                             .bytes());
    ASSERT_TRUE(pool->readLegacyDefaults(0));
    // A dropped object is not damage, so the file goes as after a full import.
    EXPECT_FALSE(exists(kFileName));
    FDefaults* group = pool->getGroup("Objects", 0, false);
    ASSERT_NE(group, nullptr);
    EXPECT_NE(group->getObject("text", "CmString"), nullptr);
    EXPECT_FALSE(group->contains("foreign"));
    // Shows that the reader stood at the right byte after the foreign object, since an entry
    // behind it still reads.
    EXPECT_EQ(group->getInt64("after"), 9);
}
