/*
 * Checks how a preset pool is saved to a folder and loaded again, and how an older binary pool
 * file is taken in. Plain lists share one pool file, while own-file lists get a file each, and
 * only presets added as storable are written. Most tests work on local pools; the hook tests go
 * through the global pool, which the fixture empties before and after each test so that no list
 * leaks into the next one. The load hook is checked against the settings folder, the contents
 * folder and the binary file in turn.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "archive/FPreset.h"
#include "archive/FPresetList.h"
#include "archive/FPresetPool.h"
#include "archive/SettingsFolder.h"
#include "core/CmString.h"
#include "io/FMemoryStream.h"
#include "io/FNPath.h"

namespace fs = std::filesystem;

// Counts its constructions: shows whether an import created one.
class PresetTestCounted : public CmObject
{
    CM_REGISTERED_CLASS(PresetTestCounted, CmObject)

public:
    // Only default construction is counted; clone() goes through it too.
    PresetTestCounted() { ++made; }
    static int32 made;
};
// Never reset, so a test has to compare it with a value taken beforehand.
int32 PresetTestCounted::made = 0;
CM_REGISTER_CLASS(PresetTestCounted, CmObject, 0);

CmObject* PresetTestCounted::clone() const
{
    return new PresetTestCounted;
}

namespace {

// Gives null for a missing object and for one of another class, so a string comparison fails
// cleanly instead of reading a wrong type.
const char* textOf(CmObject* object)
{
    return object && object->isKindOf("CmString") ? static_cast<CmString*>(object)->text() : nullptr;
}

// Global because the loaded callback is a plain function that gets no context to write to.
std::vector<std::string> loadedLog;

// Pools of their own for save and load; the global pool (used by the hooks)
// is emptied around each test.
class FPresetPoolTest : public SettingsFolderTest
{
protected:
    void SetUp() override
    {
        // The base class has to run first, since presets() is built from the settings path.
        SettingsFolderTest::SetUp();
        FPresetPool::instance()->getLists().removeAll();
        fs::create_directories(presets());
    }
    void TearDown() override { FPresetPool::instance()->getLists().removeAll(); }

    fs::path presets() const { return settings / "Presets"; }
    fs::path contents() const { return folder.path() / "Contents"; }
    FNPath presetsPath() const { return FNPath(presets().string().c_str(), FPath::kFolder); }
    // A file that cannot be opened gives an empty string, so comparing with non-empty text also
    // proves that the file exists.
    std::string fileText(const fs::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void putFile(const fs::path& path, const std::string& content) const
    {
        // An output stream does not create missing folders, so the parents are made first.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // A pool with the plain list "Plain" (p1) and the own-file list "Own" (o1).
    static void fill(FPresetPool& pool)
    {
        // The true marks the preset as one to be stored; a preset added with false is left out
        // when the pool is saved.
        pool.findOrCreateList("Plain", false)->addPreset(new CmString("P"), "p1", true, -1);
        pool.findOrCreateList("Own", true)->addPreset(new CmString("O"), "o1", true, -1);
    }
    static std::vector<std::string> namesOf(FPresetList* list)
    {
        std::vector<std::string> names;
        // A null list ends the loop at once and gives no names.
        for (int32 i = 0; list && i < list->countPresets(); ++i)
            names.emplace_back(list->getPresetName(i));
        return names;
    }
};

}  // namespace

TEST_F(FPresetPoolTest, TheKindMattersOnlyWhenTheListIsMade)
{
    FPresetPool pool;
    FPresetList* plain = pool.getList("Same", FPresetList::kInPoolFile);
    // The name alone finds the existing list, so asking for the other kind returns the plain list
    // unchanged.
    EXPECT_EQ(plain, pool.getList("Same", FPresetList::kOwnFile));
    EXPECT_TRUE(plain->isA("FPresetList"));
    EXPECT_TRUE(pool.getList("Other", FPresetList::kOwnFile)->isA("FPresetListOwnFile"));
    EXPECT_EQ(2, pool.getLists().getCount());
}

TEST_F(FPresetPoolTest, SaveAndLoadRoundTripBothKinds)
{
    FPresetPool pool;
    fill(pool);
    // Not storable, so after loading only "p1" may be in the list.
    pool.findOrCreateList("Plain", false)->addPreset(new CmString("F"), "factory", false, -1);
    FNPath where = presetsPath();
    EXPECT_TRUE(FPresetPool::save(&pool, where));
    EXPECT_TRUE(fs::exists(presets() / "RAMPresets.xml"));
    EXPECT_TRUE(fs::exists(presets() / "Own.pxml"));

    FPresetPool back;
    EXPECT_TRUE(FPresetPool::load(&back, where));
    FPresetList* plain = back.findOrCreateList("Plain", false);
    EXPECT_TRUE(plain->isA("FPresetList"));
    EXPECT_EQ(std::vector<std::string>{"p1"}, namesOf(plain));
    EXPECT_STREQ("P", textOf(plain->getPresetObject(0)));
    // Asks for a plain list on purpose: getting an own-file list back shows that the kind came
    // from the loaded files and not from this call.
    FPresetList* own = back.findOrCreateList("Own", false);
    EXPECT_TRUE(own->isA("FPresetListOwnFile"));
    EXPECT_EQ(std::vector<std::string>{"o1"}, namesOf(own));
}

TEST_F(FPresetPoolTest, APoolWithoutListsWritesNothing)
{
    FPresetPool pool;
    // A file from earlier that no list in the pool accounts for; an empty pool must leave the
    // folder alone.
    putFile(presets() / "Old.pxml", "kept");
    FNPath where = presetsPath();
    EXPECT_TRUE(FPresetPool::save(&pool, where));
    EXPECT_FALSE(fs::exists(presets() / "RAMPresets.xml"));
    EXPECT_EQ("kept", fileText(presets() / "Old.pxml"));
}

TEST_F(FPresetPoolTest, AListThatStoresNothingLosesItsFile)
{
    FPresetPool pool;
    // The only preset is not storable, so this list has nothing to write. Its old file has to go,
    // or the next load would bring back presets the list no longer has.
    pool.findOrCreateList("Factory", true)->addPreset(new CmString("f"), "f", false, -1);
    pool.findOrCreateList("Mine", true)->addPreset(new CmString("m"), "m", true, -1);
    putFile(presets() / "Factory.pxml", "old");
    FNPath where = presetsPath();
    FPresetPool::save(&pool, where);
    EXPECT_FALSE(fs::exists(presets() / "Factory.pxml"));
    EXPECT_TRUE(fs::exists(presets() / "Mine.pxml"));
    // The pool file is written although no plain list stores anything.
    EXPECT_TRUE(fs::exists(presets() / "RAMPresets.xml"));
}

TEST_F(FPresetPoolTest, AnUnreadablePoolFileFailsTheLoadAndIsKept)
{
    putFile(presets() / "RAMPresets.xml", "<Presets><broken");
    FPresetPool pool;
    FNPath where = presetsPath();
    EXPECT_FALSE(FPresetPool::load(&pool, where));
    // The unreadable content is kept under another name, where the save further down cannot
    // overwrite it.
    EXPECT_EQ("<Presets><broken", fileText(presets() / "RAMPresets_damaged.xml"));

    fill(pool);
    FPresetPool::save(&pool, where);
    EXPECT_EQ("<Presets><broken", fileText(presets() / "RAMPresets_damaged.xml"));
    FPresetPool back;
    // The save has put a good pool file in place of the broken one, so loading works again.
    EXPECT_TRUE(FPresetPool::load(&back, where));
    EXPECT_EQ(std::vector<std::string>{"p1"}, namesOf(back.findOrCreateList("Plain", false)));
}

TEST_F(FPresetPoolTest, ListFilePresetsAreMergedOnlyOnce)
{
    FNPath where = presetsPath();
    {
        FPresetPool writer;
        writer.findOrCreateList("Mixed", true)->addPreset(new CmString("L"), "from file", true, -1);
        FPresetPool::save(&writer, where);
        FPresetPool plainWriter;
        plainWriter.findOrCreateList("Mixed", false)->addPreset(new CmString("P"), "from pool", true, -1);
        // The folder now holds two sources for one name: the pool file with "from pool" and the
        // list's own file with "from file".
        FPresetPool::save(&plainWriter, where);
    }
    ASSERT_TRUE(fs::exists(presets() / "Mixed.pxml"));
    // Run 0 merges both sources and saves the result. Runs 1 and 2 must read the same two names; a
    // list file left behind would add "from file" a second time.
    for (int run = 0; run < 3; ++run) {
        FPresetPool pool;
        ASSERT_TRUE(FPresetPool::load(&pool, where));
        FPresetList* mixed = pool.findOrCreateList("Mixed", false);
        EXPECT_TRUE(mixed->isA("FPresetList"));
        EXPECT_EQ((std::vector<std::string>{"from pool", "from file"}), namesOf(mixed)) << "run " << run;
        FPresetPool::save(&pool, where);
    }
    EXPECT_FALSE(fs::exists(presets() / "Mixed.pxml"));
}

TEST_F(FPresetPoolTest, ListNamesThatAreNoPlainNamesGetNoFile)
{
    FPresetPool pool;
    // Taken as a path, this name would lead out of the presets folder and put Escape.pxml straight
    // into the settings folder.
    pool.findOrCreateList("../Escape", true)->addPreset(new CmString("x"), "x", true, -1);
    FNPath where = presetsPath();
    FPresetPool::save(&pool, where);
    EXPECT_FALSE(fs::exists(settings / "Escape.pxml"));
}

// ---- the hooks ----

TEST_F(FPresetPoolTest, FirstStartTakesOverTheContentsPresetsFolder)
{
    // SetUp made this folder. A missing folder is what counts as a first start; an existing empty
    // one is handled differently, as the next test shows.
    fs::remove_all(presets());
    {
        FPresetPool source;
        fill(source);
        FNPath contentsPresets((contents() / "Presets").string().c_str(), FPath::kFolder);
        FPresetPool::save(&source, contentsPresets);
    }
    // A file in a sub-folder that belongs to no list, to show that the whole folder tree is
    // copied.
    putFile(contents() / "Presets" / "Folder List" / "p.xml", "x");
    FPresetPool::loadHook();
    EXPECT_TRUE(fs::exists(presets() / "RAMPresets.xml"));
    EXPECT_TRUE(fs::exists(presets() / "Folder List" / "p.xml"));
    // The contents folder is copied, not moved.
    EXPECT_TRUE(fs::exists(contents() / "Presets" / "RAMPresets.xml"));
    EXPECT_EQ(std::vector<std::string>{"p1"}, namesOf(FPresetPool::instance()->findOrCreateList("Plain", false)));
}

TEST_F(FPresetPoolTest, AnEmptySettingsFolderFallsBackToContentsWithoutCopying)
{
    FPresetPool source;
    fill(source);
    FNPath contentsPresets((contents() / "Presets").string().c_str(), FPath::kFolder);
    FPresetPool::save(&source, contentsPresets);
    // SetUp left an existing but empty presets folder, so the lists are read straight from the
    // contents folder and nothing is written.
    FPresetPool::loadHook();
    EXPECT_FALSE(fs::exists(presets() / "RAMPresets.xml"));
    EXPECT_EQ(std::vector<std::string>{"o1"}, namesOf(FPresetPool::instance()->findOrCreateList("Own", false)));
}

namespace {

// The bytes of a legacy pool file: a container of lists in the object archive.
std::string legacyBytes(const std::vector<FPresetList*>& lists)
{
    FMemoryStream stream;
    {
        FNewArchive out(&stream, true);
        // The layout is a 16-bit 1, a 32-bit number of lists, and then the lists one after another
        // through the archive.
        stream.writeInt16(1);
        stream.writeInt32(static_cast<int32>(lists.size()));
        for (FPresetList* list : lists)
            out.writeObject(list);
    }
    // The caller's references are used up here, so a list passed in must not be touched
    // afterwards.
    for (FPresetList* list : lists)
        list->release();
    return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getSize()));
}

void recordLoaded()
{
    loadedLog.push_back("loaded");
}

}  // namespace

TEST_F(FPresetPoolTest, LegacyListsOfOneNameMergeAndTheFileGoesAfterAGoodImport)
{
    auto* first = new FPresetList("Legacy");
    first->addPreset(new CmString("1"), "one", true, -1);
    auto* second = new FPresetList("Legacy");
    second->addPreset(new CmString("2"), "two", true, -1);
    putFile(contents() / "Presets2.bin", legacyBytes({first, second}));
    FPresetPool::addLoadedCallback(recordLoaded);
    // Cleared right before the hook, so the single entry checked below belongs to this load.
    loadedLog.clear();
    FPresetPool::loadHook();
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), namesOf(FPresetPool::instance()->findOrCreateList("Legacy", false)));
    EXPECT_FALSE(fs::exists(contents() / "Presets2.bin"));
    EXPECT_EQ(1u, loadedLog.size());
}

TEST_F(FPresetPoolTest, ADamagedLegacyFileStays)
{
    auto* list = new FPresetList("Legacy");
    list->addPreset(new CmString("1"), "one", true, -1);
    std::string bytes = legacyBytes({list});
    // Three bytes are missing at the end, so the last data cannot be read completely. The file
    // must stay, since deleting it would lose presets that were not imported.
    bytes.resize(bytes.size() - 3);
    putFile(contents() / "Presets2.bin", bytes);
    FPresetPool::loadHook();
    EXPECT_TRUE(fs::exists(contents() / "Presets2.bin"));
}

TEST_F(FPresetPoolTest, LegacyImportCreatesOnlyAllowedClasses)
{
    auto* list = new FPresetList("Legacy");
    list->addPreset(new PresetTestCounted, "foreign", true, -1);
    list->addPreset(new CmString("ok"), "kept", true, -1);
    const std::string bytes = legacyBytes({list});
    // Taken after the preset above was built, so only constructions made by the import can raise
    // the count.
    const int32 madeBefore = PresetTestCounted::made;
    FMemoryStream stream;
    stream.writeRaw(bytes.data(), int64(bytes.size()));
    stream.seek(0, FStreamer::kSeekSet);
    FPresetPool pool;
    EXPECT_TRUE(FPresetPool::readLegacyFile(&pool, stream));
    EXPECT_EQ(madeBefore, PresetTestCounted::made);
    FPresetList* legacy = pool.findOrCreateList("Legacy", false);
    ASSERT_EQ(2, legacy->countPresets());
    // The preset keeps its place without an object, so the one after it still has index 1.
    EXPECT_EQ(nullptr, legacy->getPresetObject(0));
    EXPECT_STREQ("ok", textOf(legacy->getPresetObject(1)));
}

TEST_F(FPresetPoolTest, LegacyPresetCannotHoldThePresetStructure)
{
    // One preset refers back to its own list, one holds a new list: neither
    // may become a preset's object, and the presets around them stay.
    auto* list = new FPresetList("Legacy");
    // addPreset takes over the reference it is given, and here the object is the list itself.
    // Without the extra reference the test would have none of its own left.
    list->incRef();
    list->addPreset(list, "loop", true, -1);
    list->addPreset(new FPresetList("Inner"), "nested", true, -1);
    list->addPreset(new CmString("ok"), "kept", true, -1);
    FMemoryStream stream;
    {
        // Written by hand because legacyBytes releases the lists, and this one needs its cycle
        // broken first.
        FNewArchive out(&stream, true);
        stream.writeInt16(1);
        stream.writeInt32(1);
        ASSERT_TRUE(out.writeObject(list));
    }
    // Drops the list's reference to itself; otherwise the release below would leave the list
    // alive.
    list->getPreset(0)->adoptObject(nullptr);  // the writer's cycle goes
    list->release();
    stream.seek(0, FStreamer::kSeekSet);
    FPresetPool pool;
    EXPECT_TRUE(FPresetPool::readLegacyFile(&pool, stream));
    FPresetList* legacy = pool.findOrCreateList("Legacy", false);
    // All three presets stay in order; only the two refused objects are missing.
    ASSERT_EQ(3, legacy->countPresets());
    EXPECT_EQ(nullptr, legacy->getPresetObject(0));
    EXPECT_EQ(nullptr, legacy->getPresetObject(1));
    EXPECT_STREQ("ok", textOf(legacy->getPresetObject(2)));
}
