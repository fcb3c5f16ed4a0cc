#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <filesystem>
#include <map>
#include <string>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/FModule.h"
#include "core/FModuleManager.h"
#include "frame/UMenu.h"
#include "gui/values/UStringValue.h"
#include "fixtures/ModuleFixtureFolder.h"
#include "io/FFileType.h"
#include "io/FNPath.h"

namespace {

constexpr char kManagerName[] = "TestModules";

// A manager that makes FModules and caches each module's vendor: storing
// loads the module, restoring needs "Vendor". It records what it was asked.
class RecordingManager : public FModuleManager
{
public:
    RecordingManager() : FModuleManager(kManagerName) {}

    FModuleBase* createModule(FPath* path) override { return new FModule(path); }

    bool storeModuleInfo(FDefaults* group, FModuleBase* module) override
    {
        FString name;
        module->getName(name);
        stored.push_back(name.text());
        FString relative;
        getRelativeFolder(module->getPath(), relative);
        relativeFolders[name.text()] = relative.text();
        auto* plugModule = static_cast<FModule*>(module);
        if (!plugModule->getFactory(true))
            return false;
        group->setString("Vendor", "cached");
        plugModule->unload();
        return true;
    }

    bool restoreModuleInfo(FDefaults* group, FModuleBase* module) override
    {
        FString name;
        module->getName(name);
        restored.push_back(name.text());
        return group->getString("Vendor") != nullptr;
    }

    std::vector<std::string> stored;
    std::vector<std::string> restored;
    std::map<std::string, std::string> relativeFolders;
};

FDefaults* cacheGroup(const char* key)
{
    return FDefaultPool::instance()->getGroup(key, 1, false);
}

class FModuleManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        folder.forgetSettings(kManagerName);
    }

    std::string install(const char* module, const std::string& subFolder = "")
    {
        return folder.install(module, std::string(kManagerName) + (subFolder.empty() ? "" : "/" + subFolder));
    }

    ModuleFixtureFolder folder;
};

TEST_F(FModuleManagerTest, FirstScanDescribesAndCachesEveryModuleOnce)
{
    const std::string top = install(ModuleFixtureFolder::kInstruments);
    const std::string nested = install(ModuleFixtureFolder::kShortRecords, "Sub");
    RecordingManager manager;

    EXPECT_EQ(manager.scanModules(), 2);
    EXPECT_TRUE(manager.isScanned());
    EXPECT_EQ(manager.getModuleCount(), 2);
    EXPECT_EQ(manager.stored.size(), 2u);
    EXPECT_TRUE(manager.restored.empty());
    EXPECT_EQ(manager.relativeFolders["Instruments"], "");
    EXPECT_EQ(manager.relativeFolders["ShortRecords"], "Sub");

    FDefaults* group = cacheGroup("TestModules/Instruments");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(static_cast<uint32>(group->getInt64("LastModified")), manager.getModuleDate(manager.findModule("Instruments")));
    EXPECT_NE(group->getInt64("LastModified"), 0);
    ASSERT_NE(cacheGroup("TestModules/Sub/ShortRecords"), nullptr);

    // Once only: a second call does not look again.
    install(ModuleFixtureFolder::kUncached);
    EXPECT_EQ(manager.scanModules(), 0);
    EXPECT_EQ(manager.getModuleCount(), 2);
    EXPECT_FALSE(ModuleFixtureFolder::isLoaded(top));
    EXPECT_FALSE(ModuleFixtureFolder::isLoaded(nested));
}

TEST_F(FModuleManagerTest, ALaterRunRestoresUnchangedModulesWithoutLoadingThem)
{
    const std::string top = install(ModuleFixtureFolder::kInstruments);
    install(ModuleFixtureFolder::kShortRecords, "Sub");
    {
        RecordingManager firstRun;
        ASSERT_EQ(firstRun.scanModules(), 2);
    }
    const int entries = folder.count("Instruments entry handle");

    RecordingManager secondRun;
    EXPECT_EQ(secondRun.scanModules(), 2);
    EXPECT_TRUE(secondRun.stored.empty());
    EXPECT_EQ(secondRun.restored.size(), 2u);
    EXPECT_EQ(folder.count("Instruments entry handle"), entries);
    EXPECT_FALSE(ModuleFixtureFolder::isLoaded(top));
    EXPECT_FALSE(secondRun.getModule(0)->isLoaded());
}

TEST_F(FModuleManagerTest, AModuleWithNewCodeIsDescribedAnew)
{
    const std::string bundle = install(ModuleFixtureFolder::kInstruments);
    install(ModuleFixtureFolder::kShortRecords);
    uint32 before = 0;
    {
        RecordingManager firstRun;
        ASSERT_EQ(firstRun.scanModules(), 2);
        before = firstRun.getModuleDate(firstRun.findModule("Instruments"));
    }
    // A rebuilt executable: the bundle folder keeps its date.
    const std::filesystem::path code = std::filesystem::path(bundle) / "Contents" / "x86_64-linux" / "Instruments.so";
    std::filesystem::last_write_time(code, std::filesystem::last_write_time(code) + std::chrono::seconds(30));

    RecordingManager secondRun;
    EXPECT_EQ(secondRun.scanModules(), 2);
    EXPECT_EQ(secondRun.stored, (std::vector<std::string>{"Instruments"}));
    EXPECT_EQ(secondRun.restored, (std::vector<std::string>{"ShortRecords"}));  // a stale entry is not read
    const uint32 after = secondRun.getModuleDate(secondRun.findModule("Instruments"));
    EXPECT_GE(after, before + 30);
    ASSERT_NE(cacheGroup("TestModules/Instruments"), nullptr);
    EXPECT_EQ(static_cast<uint32>(cacheGroup("TestModules/Instruments")->getInt64("LastModified")), after);
}

TEST_F(FModuleManagerTest, AnUnusableCacheEntryIsRebuilt)
{
    install(ModuleFixtureFolder::kInstruments);
    {
        RecordingManager firstRun;
        ASSERT_EQ(firstRun.scanModules(), 1);
    }
    cacheGroup("TestModules/Instruments")->remove("Vendor");

    RecordingManager secondRun;
    EXPECT_EQ(secondRun.scanModules(), 1);
    EXPECT_EQ(secondRun.restored.size(), 1u);
    EXPECT_EQ(secondRun.stored.size(), 1u);
    ASSERT_NE(cacheGroup("TestModules/Instruments"), nullptr);
    EXPECT_STREQ(cacheGroup("TestModules/Instruments")->getString("Vendor"), "cached");
}

TEST_F(FModuleManagerTest, AModuleThatCannotBeDescribedIsNotListedNorCached)
{
    install(ModuleFixtureFolder::kNoEntryPoint);
    install(ModuleFixtureFolder::kInstruments);
    RecordingManager manager;
    EXPECT_EQ(manager.scanModules(), 1);
    EXPECT_EQ(manager.getModuleCount(), 1);
    EXPECT_EQ(manager.indexOfModule("NoEntryPoint"), -1);
    EXPECT_EQ(cacheGroup("TestModules/NoEntryPoint"), nullptr);
}

TEST_F(FModuleManagerTest, AModuleIsListedOnce)
{
    const std::string bundle = install(ModuleFixtureFolder::kInstruments);
    RecordingManager manager;
    ASSERT_EQ(manager.scanModules(), 1);

    FNPath same(bundle.c_str(), FPath::kPackage);
    EXPECT_FALSE(manager.addModule(&same));
    EXPECT_EQ(manager.rescanModules(), 0);

    install(ModuleFixtureFolder::kShortRecords);
    EXPECT_EQ(manager.rescanModules(), 1);
    EXPECT_EQ(manager.getModuleCount(), 2);

    FNPath elsewhere(folder.install(ModuleFixtureFolder::kUncached, folder.path().string()).c_str(), FPath::kPackage);
    EXPECT_TRUE(manager.addModule(&elsewhere));
    EXPECT_FALSE(manager.addModule(&elsewhere));
    EXPECT_EQ(manager.getModuleCount(), 3);
    EXPECT_EQ(manager.relativeFolders["Uncached"], "");  // outside a scan
    EXPECT_NE(cacheGroup("TestModules\\Uncached"), nullptr);
}

TEST_F(FModuleManagerTest, FoldersThatDoNotExistScanAsNothing)
{
    RecordingManager manager;
    EXPECT_EQ(manager.scanModules(), 0);  // Contents/TestModules is missing
    FNPath missing((folder.path() / "nowhere").string().c_str(), FPath::kFolder);
    EXPECT_EQ(manager.scanFolder(&missing, nullptr), 0);
    EXPECT_EQ(manager.scanFolder(nullptr, nullptr), 0);
}

TEST_F(FModuleManagerTest, AFileTypeSelectsWhatAFolderScanTakes)
{
    install(ModuleFixtureFolder::kInstruments);
    std::ofstream(folder.contents() / kManagerName / "notes.txt") << "not a module";
    FNPath scanned((folder.contents() / kManagerName).string().c_str(), FPath::kFolder);
    FFileType text("Text", "TEXT", "txt", "txt");

    RecordingManager manager;
    EXPECT_EQ(manager.scanFolder(&scanned, &text), 0);  // only notes.txt: no module
    EXPECT_EQ(manager.stored, (std::vector<std::string>{"notes"}));
    EXPECT_EQ(manager.scanFolder(&scanned, manager.getModuleFileType()), 1);
}

TEST_F(FModuleManagerTest, CacheKeysFollowThePlaceOfTheModule)
{
    const std::string contents = folder.contents().string();
    struct Case
    {
        std::string path;
        const char* key;
    };
    const Case cases[] = {
        {contents + "/TestModules/Filter.bundle", "TestModules/Filter"},
        {contents + "/TestModules/Sub/Filter.bundle", "TestModules/Sub/Filter"},
        {contents + "/TestModules/A/B/Filter.bundle", "TestModules/A/B/Filter"},
        {contents + "/Other/Filter.bundle", "TestModules\\Filter"},
        {"/opt/modules/Filter.bundle", "TestModules\\Filter"},
    };
    RecordingManager manager;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FNPath path(c.path.c_str(), FPath::kPackage);
        FModule module(&path);
        FString key;
        manager.getCacheKey(&module, key);
        EXPECT_STREQ(key.text(), c.key);
    }
}

TEST_F(FModuleManagerTest, RelativeFolderIsKnownOnlyDuringAScan)
{
    RecordingManager manager;
    FNPath path("/somewhere/Filter.bundle", FPath::kPackage);
    FString relative("stale");
    EXPECT_FALSE(manager.getRelativeFolder(&path, relative));
    EXPECT_STREQ(relative.text(), "");
}

TEST_F(FModuleManagerTest, ModulesAreFoundByNameAndTakenOut)
{
    install(ModuleFixtureFolder::kInstruments);
    install(ModuleFixtureFolder::kShortRecords);
    RecordingManager manager;
    ASSERT_EQ(manager.scanModules(), 2);

    const int32 index = manager.indexOfModule("ShortRecords");
    ASSERT_GE(index, 0);
    EXPECT_EQ(manager.findModule("ShortRecords"), manager.getModule(index));
    EXPECT_EQ(manager.findModule("Missing"), nullptr);
    EXPECT_EQ(manager.indexOfModule(nullptr), -1);
    EXPECT_EQ(manager.getModule(2), nullptr);
    EXPECT_EQ(manager.getModule(-1), nullptr);
    EXPECT_EQ(manager.removeModule(5), nullptr);

    FModuleBase* removed = manager.removeModule(index);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->getRefCount(), 1);
    EXPECT_EQ(manager.getModuleCount(), 1);
    EXPECT_EQ(manager.indexOfModule("ShortRecords"), -1);
    removed->release();
}

TEST_F(FModuleManagerTest, ModuleFilesArePackagesOrOfTheModuleType)
{
    RecordingManager manager;
    FFileType* type = manager.getModuleFileType();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type, manager.getModuleFileType());
    EXPECT_STREQ(type->getName().text(), "Module");
    EXPECT_EQ(type->getMacType(), fourCharCode("BNDL"));
    EXPECT_STREQ(type->getDosType().text(), "bundle");
    EXPECT_STREQ(type->getUnixType().text(), "bundle");

    FNPath package("/a/Thing.bundle", FPath::kPackage);
    FNPath folderPath("/a/Thing", FPath::kFolder);
    FNPath textFile("/a/notes.txt", FPath::kFile);
    FPath typed("/a/Other.bundle", FPath::kFile);
    typed.setFileType(*type);
    EXPECT_TRUE(manager.isModuleFile(&package));
    EXPECT_FALSE(manager.isModuleFile(&folderPath));
    EXPECT_FALSE(manager.isModuleFile(&textFile));
    EXPECT_TRUE(manager.isModuleFile(&typed));
    EXPECT_FALSE(manager.isModuleFile(nullptr));
}

TEST_F(FModuleManagerTest, APlainManagerListsNothing)
{
    install(ModuleFixtureFolder::kInstruments);
    FModuleManager manager(kManagerName);
    EXPECT_EQ(manager.scanModules(), 0);
    EXPECT_EQ(manager.getModuleCount(), 0);
}

TEST_F(FModuleManagerTest, ModulesWithLivingObjectsOutliveTheManager)
{
    const std::string bundle = install(ModuleFixtureFolder::kInstruments);
    FModuleBase* module = nullptr;
    {
        RecordingManager manager;
        ASSERT_EQ(manager.scanModules(), 1);
        module = manager.getModule(0);
        ASSERT_NE(static_cast<FModule*>(module)->getFactory(true), nullptr);
        module->addUser(nullptr);
    }
    EXPECT_TRUE(ModuleFixtureFolder::isLoaded(bundle));
    EXPECT_EQ(module->removeUser(nullptr), 0);
    EXPECT_FALSE(ModuleFixtureFolder::isLoaded(bundle));
}

TEST_F(FModuleManagerTest, MenusAndListsNameTheModulesInListOrder)
{
    install(ModuleFixtureFolder::kInstruments);
    RecordingManager manager;
    ASSERT_EQ(manager.scanModules(), 1);
    FNPath other(folder.install(ModuleFixtureFolder::kShortRecords, folder.path().string()).c_str(), FPath::kPackage);
    ASSERT_TRUE(manager.addModule(&other));

    FModuleBase target;
    UMenu* menu = manager.createModuleMenu(&target);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getItemCount(), 2);
    EXPECT_STREQ(menu->getItem(0)->getTitle(), "Instruments");
    EXPECT_STREQ(menu->getItem(1)->getTitle(), "ShortRecords");
    EXPECT_EQ(menu->getItem(1)->getTag(), 1);
    EXPECT_EQ(menu->getItem(0)->getTarget(), &target);
    menu->release();

    UStringListValue* plain = manager.createModuleNameList(nullptr);
    ASSERT_EQ(plain->countStrings(), 2);
    EXPECT_STREQ(plain->getStringAt(0), "Instruments");
    plain->release();

    UStringListValue* withFirst = manager.createModuleNameList("None");
    ASSERT_EQ(withFirst->countStrings(), 4);
    EXPECT_STREQ(withFirst->getStringAt(0), "None");
    EXPECT_STREQ(withFirst->getStringAt(1), "~-~");
    EXPECT_STREQ(withFirst->getStringAt(3), "ShortRecords");
    withFirst->release();
}

}  // namespace
