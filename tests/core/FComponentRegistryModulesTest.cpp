/*
 * Tests how the component registry finds plug-in modules, describes their classes and creates
 * instances. Test bundles are installed into a folder; a first registry scans it, loads each
 * module and writes what the factory reports into a cache group, and a later registry describes
 * the classes from that group without loading. Creating an instance then loads the module after
 * all. The settings pool, the plug-in wrappers and the init hooks are shared by all registries, so
 * tests must undo what they put there. Load counts come from the modules themselves, by named
 * events.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "archive/FXmlArchive.h"
#include "core/CmDelegatingUnknown.h"
#include "core/CmString.h"
#include "core/FComponentRegistry.h"
#include "core/FModule.h"
#include "core/FPluginComponent.h"
#include "core/IPlugBase.h"
#include "core/IPlugClassPaths.h"
#include "core/IPlugFactory.h"
#include "core/IPluginInitHook.h"
#include "fixtures/ModuleFixtureFolder.h"
#include "io/FMemoryStream.h"
#include "io/FNPath.h"

namespace {

// The classes of the test modules (tests/core/fixtures/ModuleFixture.cpp).
const FUID kLeadSynth(0x5D1C0001, 0x4B7E4A21, 0x9C3D0E5F, 0x11223344);
// The ids differ in their first word alone. In the cache the four words stand as 32 hex digits
// without separators, so this one reads 5D1C00024B7E4A219C3D0E5F11223344.
const FUID kBassSynth(0x5D1C0002, 0x4B7E4A21, 0x9C3D0E5F, 0x11223344);
const FUID kDrumKit(0x5D1C0006, 0x4B7E4A21, 0x9C3D0E5F, 0x11223344);

constexpr int32 kCacheGroupVersion = 1;

// The last argument false means that a missing group is not created: the result is then null,
// which some tests expect as proof that nothing was cached.
FDefaults* cacheGroup(const char* key)
{
    return FDefaultPool::instance()->getGroup(key, kCacheGroupVersion, false);
}

// Writes a cache group as the settings document does (an XML attribute
// archive) and reads it back into a fresh group, as from one run to the next.
void carryOverToNextRun(const char* key)
{
    FDefaults* group = cacheGroup(key);
    // An ASSERT in a helper ends only the helper. The calling test goes on, though it is already
    // marked as failed.
    ASSERT_NE(group, nullptr);
    FMemoryStream written;
    {
        FAttributes saved;
        ASSERT_TRUE(group->storeAttributes(saved));
        FXmlArchive writer(&written, true);
        ASSERT_TRUE(writer.write("Group", saved));
    }
    // Without this the pool would still hold the original group, and the values restored below
    // might not come from the document.
    FDefaultPool::instance()->removeGroup(key, kCacheGroupVersion);
    std::vector<uint8> document(written.getData(), written.getData() + written.getSize());
    FMemoryStream reading(document.data(), static_cast<int32>(document.size()));
    FXmlArchive reader(&reading, false);
    FAttributes loaded;
    ASSERT_TRUE(reader.read("Group", loaded));
    ASSERT_TRUE(FDefaultPool::instance()->getGroup(key, kCacheGroupVersion, true)->restoreAttributes(loaded));
}

// Keeps a missing key apart from an empty text, which matters because an empty class vendor is a
// valid entry. It also keeps null away from std::string, which must not be built from it.
std::string text(const char* value)
{
    return value ? value : "<null>";
}

// The cast is unchecked, so the name has to belong to a real FModule. A name that is not found
// stays null.
FModule* moduleNamed(FComponentRegistry& registry, const char* name)
{
    return static_cast<FModule*>(registry.findModule(name));
}

class ComponentModulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modules.isValid());
        // The pool is one instance for the whole process, so groups cached by an earlier test
        // could otherwise make a first run look like a second one.
        modules.forgetSettings("Components");
    }
    // Wrappers are registered statically, not per registry; one left behind would take part in
    // creating the instances of later tests.
    void TearDown() override { FComponentRegistry::getWrappers().removeAll(); }

    std::string components() const { return (modules.contents() / "Components").string(); }

    ModuleFixtureFolder modules;
};

// ---- the first run: described from the factory ------------------------------------------

TEST_F(ComponentModulesTest, FirstCountScansAndWritesTheExactCacheKeys)
{
    const std::string bundle = modules.install(ModuleFixtureFolder::kInstruments, "Components");
    FComponentRegistry registry;
    // Counting is what starts the scan; constructing the registry does not look at the folder yet.
    EXPECT_EQ(registry.countClasses("Instrument"), 2);
    EXPECT_TRUE(ModuleFixtureFolder::isLoaded(bundle));

    // The key is the folder path followed by the bundle name without its extension. A module in
    // Components/Sub therefore gets Components/Sub/Instruments.
    FDefaults* group = cacheGroup("Components/Instruments");
    ASSERT_NE(group, nullptr);
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"Vendor", "Fixture Vendor"},
        {"Url", "https://modules.example.invalid/"},
        {"Email", "modules@example.invalid"},
        {"Class 00 - CID", "5D1C00014B7E4A219C3D0E5F11223344"},
        {"Class 00 - Category", "Instrument"},
        {"Class 00 - Name", "Lead Synth"},
        {"Class 00 - SubCategories", "Synth|Test"},
        {"Class 00 - Vendor", ""},
        {"Class 00 - Version", "1.2.0"},
        {"Class 00 - SdkVersion", "TW 1.0"},
        {"Class 01 - CID", "5D1C00024B7E4A219C3D0E5F11223344"},
        {"Class 01 - Name", "Bass Synth"},
        {"Class 01 - Vendor", "Bass Maker"},
    };
    for (const auto& [key, expected] : texts)
        EXPECT_EQ(text(group->getString(key)), expected) << key;
    // The group keeps the cardinality as the module states it. The 5 of Bass Synth is cached as 5,
    // although its description answers 0x7FFFFFFF.
    const std::vector<std::pair<const char*, int64>> numbers = {
        {"Flags", 0}, {"NumClasses", 2}, {"Class 00 - Cardinality", 1}, {"Class 00 - ClassFlags", 2},
        {"Class 01 - Cardinality", 5},
    };
    for (const auto& [key, expected] : numbers) {
        // A start value that none of the keys has, so a call that reports success without writing
        // anything is noticed.
        int64 value = -99;
        EXPECT_TRUE(group->getInt64(key, value)) << key;
        EXPECT_EQ(value, expected) << key;
    }
    EXPECT_NE(group->getInt64("LastModified"), 0);
}

TEST_F(ComponentModulesTest, DescriptionsTakeTheRecordsFields)
{
    modules.install(ModuleFixtureFolder::kInstruments, "Components/Sub");
    FComponentRegistry registry;
    ASSERT_EQ(registry.countClasses("Instrument"), 2);

    FComponentDescription* bass = registry.findClassNamed("Instrument", "Bass Synth");
    FComponentDescription* lead = registry.findClassByID(kLeadSynth);
    ASSERT_TRUE(bass && lead);
    EXPECT_TRUE(bass->isKindOf("FPluginComponent"));
    EXPECT_EQ(bass->getCardinality(), 0x7FFFFFFF);
    EXPECT_EQ(lead->getCardinality(), 1);
    EXPECT_EQ(bass->getClassID(), kBassSynth);
    EXPECT_EQ(bass->getClassFlags(), 2u);
    EXPECT_STREQ(bass->getVersion().text(), "1.2.0");
    // The sub path is the part of the folder below Components, without the bundle itself.
    EXPECT_STREQ(bass->getSubPath().text(), "Sub");
    // A class with a vendor of its own answers no web or e-mail address.
    EXPECT_STREQ(bass->getVendor(), "Bass Maker");
    EXPECT_STREQ(bass->getUrl(), "");
    EXPECT_STREQ(bass->getEmail(), "");
    // Lead Synth names no vendor of its own, so all three answers fall back to the factory's. The
    // fallback is all or nothing: Bass Synth has its own vendor and gets no address from the
    // factory.
    EXPECT_STREQ(lead->getVendor(), "Fixture Vendor");
    EXPECT_STREQ(lead->getUrl(), "https://modules.example.invalid/");
    EXPECT_STREQ(lead->getEmail(), "modules@example.invalid");
    EXPECT_STREQ(lead->getFileName(), "Instruments.bundle");
    EXPECT_NE(cacheGroup("Components/Sub/Instruments"), nullptr);
}

TEST_F(ComponentModulesTest, ShortRecordsLeaveTheLongFieldsEmpty)
{
    modules.install(ModuleFixtureFolder::kShortRecords, "Components");
    FComponentRegistry registry;
    // The class is listed although its record supplies only part of the fields; what it lacks must
    // come out empty or 0.
    ASSERT_EQ(registry.countClasses("Instrument"), 1);
    FComponentDescription* synth = registry.findClass("Instrument", 0);
    EXPECT_STREQ(synth->getName(), "Short Synth");
    EXPECT_TRUE(synth->getVersion().isEmpty());
    EXPECT_TRUE(synth->getSubCategories().isEmpty());
    EXPECT_EQ(synth->getClassFlags(), 0u);
}

TEST_F(ComponentModulesTest, TheFolderIsScannedOnlyAtTheFirstCount)
{
    FComponentRegistry registry;
    // Even a scan that finds nothing counts as done. The module installed next stays unseen, since
    // later counts do not look at the folder again.
    EXPECT_EQ(registry.countClasses("Instrument"), 0);
    modules.install(ModuleFixtureFolder::kInstruments, "Components");
    EXPECT_EQ(registry.countClasses("Instrument"), 0);
    EXPECT_EQ(registry.getModuleCount(), 0);
}

TEST_F(ComponentModulesTest, ModulesWithoutAFactoryAreNotListed)
{
    for (const char* name : {ModuleFixtureFolder::kNoEntryPoint, ModuleFixtureFolder::kNoFactoryFunction,
                             ModuleFixtureFolder::kNullFactory})
        modules.install(name, "Components");
    FComponentRegistry registry;
    EXPECT_EQ(registry.countClasses("Instrument"), 0);
    EXPECT_EQ(registry.getModuleCount(), 0);
    // A module that is turned away must not leave a group behind, not even an empty one.
    EXPECT_EQ(cacheGroup("Components/NullFactory"), nullptr);
}

// ---- the second run: described from the cache ------------------------------------------

TEST_F(ComponentModulesTest, SecondRunDescribesWithoutLoadingAndLoadsForAnInstance)
{
    const std::string bundle = modules.install(ModuleFixtureFolder::kInstruments, "Components");
    {
        // The registry has to be destroyed before the second run: that unloads the module, which
        // the check below the scope confirms and the later checks rely on.
        FComponentRegistry firstRun;
        ASSERT_EQ(firstRun.countClasses("Instrument"), 2);
    }
    EXPECT_FALSE(ModuleFixtureFolder::isLoaded(bundle));
    carryOverToNextRun("Components/Instruments");
    // Loads are compared with this number rather than with a fixed one, because the first run has
    // already called the entry point.
    const int entries = modules.count("Instruments entry handle");

    FComponentRegistry secondRun;
    ASSERT_EQ(secondRun.countClasses("Instrument"), 2);
    EXPECT_FALSE(ModuleFixtureFolder::isLoaded(bundle));
    EXPECT_EQ(modules.count("Instruments entry handle"), entries);

    // This index counts in the registry's own list, not in the factory's order: Lead Synth is
    // Class 00 in the cache, yet Bass Synth comes first here.
    FComponentDescription* bass = secondRun.findClass("Instrument", 0);
    EXPECT_STREQ(bass->getName(), "Bass Synth");
    EXPECT_EQ(bass->getCardinality(), 0x7FFFFFFF);
    EXPECT_STREQ(bass->getVendor(), "Bass Maker");
    EXPECT_STREQ(secondRun.findClassByID(kLeadSynth)->getUrl(), "https://modules.example.invalid/");
    EXPECT_STREQ(bass->getSdkVersion().text(), "TW 1.0");
    EXPECT_EQ(bass->getClassFlags(), 2u);

    // The cache holds descriptions only, so the first instance forces the load: the entry count
    // rises by exactly one.
    CmObject* wrapper = secondRun.createInstanceByID(nullptr, kLeadSynth);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_TRUE(ModuleFixtureFolder::isLoaded(bundle));
    EXPECT_EQ(modules.count("Instruments entry handle"), entries + 1);
    ASSERT_TRUE(wrapper->isA("CmDelegatingUnknown"));
    // The wrapper names the module as its owner and counts as one use of it for as long as it
    // lives. Releasing the wrapper destroys the plug-in object behind it.
    EXPECT_EQ(static_cast<CmDelegatingUnknown*>(wrapper)->getOwner(), moduleNamed(secondRun, "Instruments"));
    EXPECT_EQ(moduleNamed(secondRun, "Instruments")->getUseCount(), 1);
    wrapper->release();
    EXPECT_EQ(modules.count("Instruments destroy Lead Synth"), 1);
}

TEST_F(ComponentModulesTest, AChangedModuleIsDescribedAnew)
{
    const std::string bundle = modules.install(ModuleFixtureFolder::kInstruments, "Components");
    {
        FComponentRegistry firstRun;
        ASSERT_EQ(firstRun.countClasses("Instrument"), 2);
    }
    // Has to be read before the second run, which writes a new date into the same group.
    const int64 firstDate = cacheGroup("Components/Instruments")->getInt64("LastModified");
    const std::filesystem::path code = tw::platform::bundleExecutablePath(bundle.c_str());
    // The date that counts is that of the executable inside the bundle, not of the bundle folder.
    // It is kept in seconds, so moving it by 5 raises LastModified by 5.
    std::filesystem::last_write_time(code, std::filesystem::last_write_time(code) + std::chrono::seconds(5));
    const int entries = modules.count("Instruments entry handle");

    FComponentRegistry secondRun;
    EXPECT_EQ(secondRun.countClasses("Instrument"), 2);
    EXPECT_EQ(modules.count("Instruments entry handle"), entries + 1);
    EXPECT_EQ(cacheGroup("Components/Instruments")->getInt64("LastModified"), firstDate + 5);
}

TEST_F(ComponentModulesTest, AnUncachedModuleIsLoadedEveryRun)
{
    modules.install(ModuleFixtureFolder::kUncached, "Components");
    {
        FComponentRegistry firstRun;
        ASSERT_EQ(firstRun.countClasses("Instrument"), 1);
    }
    FDefaults* group = cacheGroup("Components/Uncached");
    ASSERT_NE(group, nullptr);
    // A count of -1 together with flag 1 stands for a module that is not to be described from the
    // cache. No class keys are written, and every run has to load it.
    EXPECT_EQ(group->getInt64("NumClasses"), -1);
    EXPECT_EQ(group->getInt64("Flags"), 1);
    EXPECT_FALSE(group->contains("Class 00 - Name"));

    const int entries = modules.count("Uncached entry handle");
    FComponentRegistry secondRun;
    EXPECT_EQ(secondRun.countClasses("Instrument"), 1);
    EXPECT_EQ(modules.count("Uncached entry handle"), entries + 1);
}

TEST_F(ComponentModulesTest, ABrokenCacheGroupIsRebuilt)
{
    modules.install(ModuleFixtureFolder::kInstruments, "Components");
    {
        FComponentRegistry firstRun;
        ASSERT_EQ(firstRun.countClasses("Instrument"), 2);
    }
    // One missing key spoils the whole group: the module is loaded again and all its entries are
    // rewritten, this name included.
    cacheGroup("Components/Instruments")->remove("Class 01 - Name");
    const int entries = modules.count("Instruments entry handle");

    FComponentRegistry secondRun;
    EXPECT_EQ(secondRun.countClasses("Instrument"), 2);
    EXPECT_EQ(modules.count("Instruments entry handle"), entries + 1);
    EXPECT_STREQ(text(cacheGroup("Components/Instruments")->getString("Class 01 - Name")).c_str(), "Bass Synth");
}

// ---- restoring one group -----------------------------------------------------------------

class CacheRestoreTest : public ComponentModulesTest
{
protected:
    void SetUp() override
    {
        ComponentModulesTest::SetUp();
        bundle = modules.install(ModuleFixtureFolder::kInstruments, "Components");
        {
            // This registry exists only to fill the cache group. The group belongs to the pool and
            // is still there after the scope ends, when the module is unloaded again.
            FComponentRegistry firstRun;
            ASSERT_EQ(firstRun.countClasses("Instrument"), 2);
        }
        group = cacheGroup("Components/Instruments");
        FNPath path(FPath::kPackage);
        path.setPosixPath(bundle.c_str());
        // Made directly from the path, so it is neither loaded nor known to the registry member.
        // Tests can thus call restoreModuleInfo on its own.
        module = new FModule(&path);
    }
    void TearDown() override
    {
        // Gives up the reference that new created in SetUp. The registry member lives longer than
        // this call; it is destroyed with the fixture object.
        module->release();
        ComponentModulesTest::TearDown();
    }

    std::string bundle;
    FDefaults* group = nullptr;
    FModule* module = nullptr;
    FComponentRegistry registry;
};

TEST_F(CacheRestoreTest, RestoresEveryClassWithoutLoading)
{
    EXPECT_TRUE(registry.restoreModuleInfo(group, module));
    EXPECT_EQ(registry.getDescriptions().getCount(), 2);
    EXPECT_FALSE(module->isLoaded());
    // The factory's own texts are restored too, into the module, so asking for them does not need
    // a load.
    EXPECT_EQ(std::string(module->getFactoryInfo().vendor), "Fixture Vendor");
}

TEST_F(CacheRestoreTest, AMissingRequiredKeyDescribesNothing)
{
    for (const char* key : {"Class 01 - Name", "Class 01 - CID", "Class 01 - Cardinality", "Class 01 - Category"}) {
        // Works on a copy, so in each round exactly one key is missing and the shared group stays
        // complete for the next.
        FDefaults broken(*group);
        broken.remove(key);
        EXPECT_FALSE(registry.restoreModuleInfo(&broken, module)) << key;
        // Class 00 is intact in each case, yet it must not be left described: a failed restore
        // leaves no partial result.
        EXPECT_EQ(registry.getDescriptions().getCount(), 0) << key;
    }
}

TEST_F(CacheRestoreTest, OptionalKeysDefault)
{
    // All four are removed together, from the pool's group itself. With the class vendor empty and
    // the factory vendor gone, the vendor answers an empty text.
    for (const char* key : {"Class 00 - ClassFlags", "Class 00 - Version", "Vendor", "Flags"})
        group->remove(key);
    EXPECT_TRUE(registry.restoreModuleInfo(group, module));
    FComponentDescription* lead = registry.findClassByID(kLeadSynth);
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->getClassFlags(), 0u);
    EXPECT_TRUE(lead->getVersion().isEmpty());
    EXPECT_STREQ(lead->getVendor(), "");
}

TEST_F(CacheRestoreTest, BadValuesAreRefused)
{
    // An id needs exactly 32 digits, so one fewer and one more are both tried. Among the counts, 0
    // and -1 describe no class, and the huge one must be refused instead of being used as a loop
    // limit or an allocation size. Flags 1 is what an uncached module stores, so such a group may
    // not be restored even if it is complete.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Class 00 - CID", "5D1C00014B7E4A219C3D0E5F1122334"},    // 31 digits
        {"Class 00 - CID", "5D1C00014B7E4A219C3D0E5F112233445"},  // 33 digits
        {"NumClasses", "0"},
        {"NumClasses", "-1"},
        {"NumClasses", "1000000000000"},  // far more than the group holds
        {"Flags", "1"},
    };
    for (const auto& [key, value] : cases) {
        FDefaults broken(*group);
        broken.setString(key, value);
        EXPECT_FALSE(registry.restoreModuleInfo(&broken, module)) << key << " = " << value;
        EXPECT_EQ(registry.getDescriptions().getCount(), 0) << key;
    }
}

TEST_F(CacheRestoreTest, LongTextsAreCutToTheirFields)
{
    group->setString("Class 00 - Name", std::string(100, 'n').c_str());
    group->setString("Class 00 - Category", std::string(40, 'c').c_str());
    EXPECT_TRUE(registry.restoreModuleInfo(group, module));
    FComponentDescription* lead = registry.findClassByID(kLeadSynth);
    ASSERT_NE(lead, nullptr);
    // The fields take 64 and 32 characters including the closing NUL, so 100 letters shrink to 63
    // and 40 to 31. The restore still succeeds; too long a text is not an error.
    EXPECT_EQ(std::string(lead->getName()), std::string(63, 'n'));
    EXPECT_EQ(std::string(lead->getCategory()), std::string(31, 'c'));
}

TEST_F(CacheRestoreTest, AModuleThatCannotLoadCreatesNothing)
{
    ASSERT_TRUE(registry.restoreModuleInfo(group, module));
    // Removed after the restore, so the description exists while its code is gone: the load fails
    // only when an instance is asked for.
    std::filesystem::remove(tw::platform::bundleExecutablePath(bundle.c_str()));
    FComponentDescription* lead = registry.findClassByID(kLeadSynth);
    // Set to false beforehand to show that a failed creation does not turn it on.
    lead->setAvailable(false);
    EXPECT_EQ(lead->createInstance(nullptr), nullptr);
    EXPECT_FALSE(lead->isAvailable());
    EXPECT_EQ(registry.createPluginInstanceByID(kLeadSynth, true), nullptr);
}

TEST_F(CacheRestoreTest, OnlyModulesAreRestoredOrStored)
{
    // Both functions need more than FModuleBase offers, so a plain base object is refused even
    // with a valid group.
    FModuleBase plain;
    EXPECT_FALSE(registry.restoreModuleInfo(group, &plain));
    EXPECT_FALSE(registry.storeModuleInfo(group, &plain));
}

// ---- duplicates --------------------------------------------------------------------------

TEST_F(ComponentModulesTest, AClassAlreadyDescribedIsSkipped)
{
    modules.install(ModuleFixtureFolder::kInstruments, "Components");
    FComponentRegistry registry;
    ASSERT_EQ(registry.countClasses("Instrument"), 2);
    FNPath path(FPath::kPackage);
    path.setPosixPath(modules.install(ModuleFixtureFolder::kDuplicateClass, "Components").c_str());
    // Added by hand because the folder has been scanned already and a further count would not find
    // the new bundle.
    ASSERT_TRUE(registry.addModule(&path));

    // The module brings two classes, but the id of Lead Synth is taken, so the count goes from 2
    // to 3.
    EXPECT_EQ(registry.countClasses("Instrument"), 3);
    EXPECT_STREQ(registry.getClassNameByID(kLeadSynth), "Lead Synth");
    EXPECT_STREQ(registry.getClassNameByID(kDrumKit), "Drum Kit");
    FDefaults* group = cacheGroup("Components/DuplicateClass");
    ASSERT_NE(group, nullptr);
    // The count and the numbering follow the factory, not what was added: two classes are
    // recorded, the skipped one has no entries, and Drum Kit keeps index 01.
    EXPECT_EQ(group->getInt64("NumClasses"), 2);
    EXPECT_FALSE(group->contains("Class 00 - Name"));
    EXPECT_STREQ(text(group->getString("Class 01 - Name")).c_str(), "Drum Kit");
}

TEST_F(ComponentModulesTest, AModuleWithNothingNewFailsForTheRestOfTheRun)
{
    modules.install(ModuleFixtureFolder::kInstruments, "Components");
    // The same module under a second name brings the same class ids, so nothing in it is new. It
    // is neither listed nor cached.
    modules.install(ModuleFixtureFolder::kInstruments, "Components", "Zcopy");
    FComponentRegistry registry;
    EXPECT_EQ(registry.countClasses("Instrument"), 2);
    EXPECT_EQ(registry.getModuleCount(), 1);
    EXPECT_EQ(cacheGroup("Components/Zcopy"), nullptr);

    // Asked again, it is refused without being loaded.
    const int entries = modules.count("Instruments entry handle");
    FNPath path(FPath::kPackage);
    path.setPosixPath((components() + "/Zcopy.bundle").c_str());
    // A new object for the same path, so the refusal cannot rest on the FModule seen in the scan;
    // the registry has to remember the module itself.
    FModule again(&path);
    FDefaults group("scratch");
    EXPECT_FALSE(registry.storeModuleInfo(&group, &again));
    EXPECT_FALSE(again.isLoaded());
    EXPECT_EQ(modules.count("Instruments entry handle"), entries);
    EXPECT_TRUE(group.isEmpty());
}

// ---- instances -----------------------------------------------------------------------------

TEST_F(ComponentModulesTest, UnwrappedAndWrappedPluginInstances)
{
    modules.install(ModuleFixtureFolder::kInstruments, "Components");
    FComponentRegistry registry;
    ASSERT_EQ(registry.countClasses("Instrument"), 2);
    FModule* module = moduleNamed(registry, "Instruments");

    // Unlike class names in FClassRegistry, component names are matched without regard to case:
    // this finds Bass Synth.
    FUnknown* raw = registry.createInstanceByName("Instrument", "bass synth");
    ASSERT_NE(raw, nullptr);
    void* behind = nullptr;
    EXPECT_NE(raw->queryInterface(FUID().bytes(), &behind), 0);  // not a framework object
    // An unwrapped instance is not counted as a use of its module, so its holder cannot rely on
    // the use count. The wrapped one below is counted until its release.
    EXPECT_EQ(module->getUseCount(), 0);
    EXPECT_EQ(registry.releaseInstance(raw), 0);

    FUnknown* wrapped = registry.createPluginInstanceByID(kBassSynth, true);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(module->getUseCount(), 1);
    void* plugBase = nullptr;
    ASSERT_EQ(wrapped->queryInterface(IPlugBase::iid.bytes(), &plugBase), 0);
    // A successful queryInterface adds a reference, which must be given back; otherwise the
    // plug-in would outlive the wrapper and the destroy count below would stay at 1.
    static_cast<FUnknown*>(plugBase)->release();
    wrapped->release();
    EXPECT_EQ(module->getUseCount(), 0);
    EXPECT_EQ(modules.count("Instruments destroy Bass Synth"), 2);
}

// Plug-in wrappers made by the tests: a CmString holding the wrapper, or none.
CmObject* wrapInString(CmDelegatingUnknown* wrapper, FComponentDescription*)
{
    // A wrapping function that returns an object takes over the reference it was passed. Here it
    // is given up at once, so the plug-in is destroyed and the string carries only its text.
    wrapper->release();
    return new CmString("wrapped");
}

// Returning null leaves the reference with the caller, so the wrapper must not be released here.
CmObject* refuseToWrap(CmDelegatingUnknown*, FComponentDescription*)
{
    return nullptr;
}

TEST_F(ComponentModulesTest, PluginWrappersApplyByCategoryOrInterface)
{
    modules.install(ModuleFixtureFolder::kInstruments, "Components");
    FComponentRegistry registry;
    ASSERT_EQ(registry.countClasses("Instrument"), 2);

    FComponentRegistry::addWrapperForCategory("Effect", refuseToWrap);  // another category: ignored
    // Applies to any object that answers this interface, whatever its category, and so it takes
    // effect for the Instrument created below.
    FComponentRegistry::addWrapperForInterface(IPlugBase::iid, wrapInString);
    CmObject* object = registry.createInstance(nullptr, "Instrument", 0);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->isA("CmString"));
    EXPECT_STREQ(static_cast<CmString*>(object)->text(), "wrapped");
    object->release();
    EXPECT_EQ(modules.count("Instruments destroy Bass Synth"), 1);
}

TEST_F(ComponentModulesTest, AllWrappersRefusingGivesNoInstance)
{
    modules.install(ModuleFixtureFolder::kInstruments, "Components");
    FComponentRegistry registry;
    ASSERT_EQ(registry.countClasses("Instrument"), 2);
    FComponentDescription* bass = registry.findClass("Instrument", 0);
    bass->setAvailable(false);

    FComponentRegistry::addWrapperForCategory("Instrument", refuseToWrap);
    // With a wrapper registered for the category, a bare instance is not handed out as a
    // substitute when it refuses. The plug-in made for the attempt has to be destroyed again,
    // which the counts below check.
    EXPECT_EQ(bass->createInstance(nullptr), nullptr);
    EXPECT_FALSE(bass->isAvailable());
    EXPECT_EQ(modules.count("Instruments destroy Bass Synth"), 1);
    EXPECT_EQ(moduleNamed(registry, "Instruments")->getUseCount(), 0);
}

TEST_F(ComponentModulesTest, WrapObjectUsesInterfaceWrappersOnly)
{
    modules.install(ModuleFixtureFolder::kInstruments, "Components");
    FComponentRegistry registry;
    ASSERT_EQ(registry.countClasses("Instrument"), 2);
    // wrapObject gets only the object and no description, so there is no category to compare and
    // this entry must not take part.
    FComponentRegistry::addWrapperForCategory("Instrument", refuseToWrap);

    FUnknown* raw = registry.createInstanceByName("Instrument", "Lead Synth");
    ASSERT_NE(raw, nullptr);
    // Null means that nothing was consumed: raw is still owned by the test and can be passed again
    // below.
    EXPECT_EQ(FComponentRegistry::wrapObject(raw), nullptr);  // no interface wrapper: the caller keeps it
    FComponentRegistry::addWrapperForInterface(IPlugBase::iid, wrapInString);
    CmObject* wrapped = FComponentRegistry::wrapObject(raw);  // uses up the reference on raw
    ASSERT_NE(wrapped, nullptr);
    wrapped->release();
    // The test has not released raw itself, so one destruction shows that wrapObject took over the
    // reference.
    EXPECT_EQ(modules.count("Instruments destroy Lead Synth"), 1);
}

// ---- init hooks ---------------------------------------------------------------------------

class RecordingHook : public IPluginInitHook
{
public:
    virtual ~RecordingHook() = default;
    void classRestored(FModule*, FPlugClassInfo2* record, int32 index, FDefaults*) override
    {
        events.push_back("restored " + std::to_string(index) + " " + record->name);
    }
    void classStored(FModule*, FPlugClassInfo2* record, int32 index, FDefaults*) override
    {
        events.push_back("stored " + std::to_string(index) + " " + record->name);
    }
    // Both kinds of event go into one list, so the comparison also checks their order across the
    // runs. The index recorded is the factory's.
    std::vector<std::string> events;
};

TEST_F(ComponentModulesTest, InitHooksHearOfEveryDescribedClass)
{
    modules.install(ModuleFixtureFolder::kInstruments, "Components");
    RecordingHook hook;
    FComponentRegistry::addInitHook(&hook);
    {
        FComponentRegistry firstRun;
        firstRun.countClasses("Instrument");
    }
    {
        FComponentRegistry secondRun;
        secondRun.countClasses("Instrument");
    }
    // The hook is a local object in a static list, so it has to be taken out before the test
    // returns. The third run proves the removal, since it adds no event.
    FComponentRegistry::removeInitHook(&hook);
    {
        FComponentRegistry thirdRun;
        thirdRun.countClasses("Instrument");
    }
    // The first run has no cache and stores, the second finds the group and restores: two classes
    // each, hence four events.
    EXPECT_EQ(hook.events, (std::vector<std::string>{"stored 0 Lead Synth", "stored 1 Bass Synth",
                                                     "restored 0 Lead Synth", "restored 1 Bass Synth"}));
}

// ---- factories registered by components ---------------------------------------------------

// A registry whose modules are loaded and listed but whose classes are left
// for registerFactory to describe.
class UndescribingRegistry : public FComponentRegistry
{
public:
    // A false here sends every module on to storeModuleInfo, as if it had no usable cache.
    bool restoreModuleInfo(FDefaults*, FModuleBase*) override { return false; }
    bool storeModuleInfo(FDefaults*, FModuleBase* module) override
    {
        // Obtaining the factory loads the module, and a true result keeps it in the list although
        // no class has been described.
        return static_cast<FModule*>(module)->getFactory(true) != nullptr;
    }
};

class ClassPaths : public IPlugClassPaths
{
public:
    virtual ~ClassPaths() = default;
    int32 queryInterface(const uint8* iid, void** obj) override
    {
        if (!FUnknown::iid.equals(iid) && !IPlugClassPaths::iid.equals(iid)) {
            *obj = nullptr;
            return -1;
        }
        *obj = static_cast<IPlugClassPaths*>(this);
        // The caller receives a reference of its own along with the pointer and has to release it.
        ++references;
        return 0;
    }
    int32 addRef() override { return ++references; }
    // Only counts and does not delete, because the test keeps this object on the stack.
    int32 release() override { return --references; }
    int32 reservedSlot1() override { return 1; }
    int32 reservedSlot2() override { return 1; }
    int32 getClassFilePath(const FPlugClassInfo2* info, char* buffer, int32 size) override
    {
        // A result of 1 means that there is no path for this class; 0 means that the buffer has
        // been filled.
        if (std::string(info->name) != "Bass Synth")
            return 1;
        std::snprintf(buffer, static_cast<size_t>(size), "/opt/sounds/bass.data");
        return 0;
    }
    int32 getClassSubPath(const FPlugClassInfo2*, char* buffer, int32 size) override
    {
        std::memset(buffer, 'x', static_cast<size_t>(size));  // no NUL: must not be read past
        return 0;
    }
    int32 references = 1;
};

TEST_F(ComponentModulesTest, RegisterFactoryDescribesALoadedModulesClasses)
{
    modules.install(ModuleFixtureFolder::kInstruments, "Components");
    UndescribingRegistry registry;
    EXPECT_EQ(registry.countClasses("Instrument"), 0);
    IPlugFactory* factory = moduleNamed(registry, "Instruments")->getFactory(false);
    ASSERT_NE(factory, nullptr);

    ClassPaths paths;
    // Called through the interface, the way a component would reach it, and not through the
    // registry's own type.
    IComponentFactory* face = &registry;
    EXPECT_EQ(face->registerFactory(factory, &paths), 0);
    // Back at the creator's single reference: the registry asked for the interface during the call
    // and kept nothing of it.
    EXPECT_EQ(paths.references, 1);
    EXPECT_EQ(registry.countClasses("Instrument"), 2);
    auto* bass = static_cast<FPluginComponent*>(registry.findClassByID(kBassSynth));
    ASSERT_NE(bass->getClassPath(), nullptr);
    FString full;
    bass->getPath()->getFullPath(full);
    EXPECT_STREQ(full.text(), "/opt/sounds/bass.data");
    // A path given for the class replaces the module's, also for the file name. Lead Synth was
    // given none and goes on answering the bundle name.
    EXPECT_STREQ(bass->getFileName(), "bass.data");
    // The buffer comes back filled with x to its last byte, so the text has to end at a limit set
    // by the registry, which is 1023 characters.
    EXPECT_EQ(bass->getSubPath().length(), 1023);
    auto* lead = static_cast<FPluginComponent*>(registry.findClassByID(kLeadSynth));
    EXPECT_EQ(lead->getClassPath(), nullptr);
    EXPECT_STREQ(lead->getFileName(), "Instruments.bundle");

    // Registering again describes nothing twice.
    EXPECT_EQ(registry.registerFactory(factory, nullptr), 0);
    EXPECT_EQ(registry.countClasses("Instrument"), 2);
}

TEST_F(ComponentModulesTest, RegisterFactoryRefusesAFactoryOfNoLoadedModule)
{
    modules.install(ModuleFixtureFolder::kInstruments, "Components");
    FComponentRegistry owner;
    ASSERT_EQ(owner.countClasses("Instrument"), 2);
    IPlugFactory* factory = moduleNamed(owner, "Instruments")->getFactory(false);

    FComponentRegistry other;
    // The factory is valid but belongs to a module of the other registry. This one knows no
    // modules yet, and registerFactory does not start a scan to look for it.
    EXPECT_EQ(other.registerFactory(factory, nullptr), 2);
    EXPECT_EQ(other.registerFactory(nullptr, nullptr), 2);
    EXPECT_EQ(other.getDescriptions().getCount(), 0);
}

// ---- texts that fill their fields -----------------------------------------------------------

TEST_F(ComponentModulesTest, FullFieldsAreReadToTheirEndOnly)
{
    modules.install(ModuleFixtureFolder::kFullFields, "Components");
    FComponentRegistry registry;
    const std::string category(32, 'C');
    // 32 letters fill the category field and leave no room for a NUL. Reading without a length
    // limit would run into the next field, and this lookup would not match.
    ASSERT_EQ(registry.countClasses(category.c_str()), 1);
    FComponentDescription* description = registry.findClass(category.c_str(), 0);
    EXPECT_EQ(std::string(description->getName()), std::string(64, 'N'));
    EXPECT_EQ(std::string(description->getVendor()), std::string(64, 'W'));
    // The full length survives when the texts come from the module. A restore from the cache cuts
    // them to one character less, as LongTextsAreCutToTheirFields shows.
    EXPECT_EQ(description->getSdkVersion().length(), 64);
    FDefaults* group = cacheGroup("Components/FullFields");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(text(group->getString("Vendor")), std::string(64, 'V'));
    EXPECT_EQ(text(group->getString("Url")), std::string(256, 'U'));
}

// ---- further component folders --------------------------------------------------------------

class ComponentFoldersTest : public ComponentModulesTest
{
protected:
    void SetUp() override
    {
        ComponentModulesTest::SetUp();
        shared = modules.path() / "shared";
        user = modules.path() / "user";
        std::filesystem::create_directories(shared);
        std::filesystem::create_directories(user);
        // The variable is a list separated by colons. Its first entry is not an absolute path and
        // is to be passed over, without stopping the search before the shared folder.
        environment.set("XDG_DATA_DIRS", ("relative:" + shared.string()).c_str());
        environment.set("XDG_DATA_HOME", user.string());
    }

    std::filesystem::path shared;
    std::filesystem::path user;
    EnvironmentScope environment;
};

TEST_F(ComponentFoldersTest, ScansTheSharedAndTheUserFolder)
{
    modules.install(ModuleFixtureFolder::kInstruments, (shared / "Korvalund" / "Components").string());
    modules.install(ModuleFixtureFolder::kDuplicateClass, (user / "Korvalund" / "Components").string());
    FComponentRegistry registry;
    // The result counts modules, not classes. Two bundles bring four classes, but Lead Synth
    // occurs in both, so three descriptions remain.
    EXPECT_EQ(registry.scanComponentFolders(), 2);
    EXPECT_EQ(registry.getDescriptions().getCount(), 3);
    // This scan joins the key with a backslash, while the one started by countClasses uses a
    // slash, so the two have different groups even for bundles of the same name.
    EXPECT_NE(cacheGroup("Components\\Instruments"), nullptr);
}

TEST_F(ComponentFoldersTest, LoadsNothingThatOthersCanChange)
{
    const std::filesystem::path folder = user / "Korvalund" / "Components";
    const std::string bundle = modules.install(ModuleFixtureFolder::kInstruments, folder.string());
    const std::string code = tw::platform::bundleExecutablePath(bundle.c_str());
    // Every level from the Korvalund folder down to the executable is tried in turn, because
    // whoever can write to one of them could exchange the code that gets loaded.
    const std::vector<std::string> unsafe = {
        folder.string(), (user / "Korvalund").string(), bundle, bundle + "/Contents", code};
    for (const std::string& item : unsafe) {
        struct stat status {};
        ASSERT_EQ(::stat(item.c_str(), &status), 0) << item;
        // Each bit is set alone, so a check that looks at only one of them is caught.
        for (mode_t writable : {S_IWGRP, S_IWOTH}) {
            ASSERT_EQ(::chmod(item.c_str(), status.st_mode | writable), 0);
            FComponentRegistry registry;
            EXPECT_EQ(registry.scanComponentFolders(), 0) << item;
            EXPECT_EQ(registry.getDescriptions().getCount(), 0) << item;
            // Refusing the classes afterwards would be too late: loading already runs the module's
            // code, so it must not happen at all.
            EXPECT_FALSE(ModuleFixtureFolder::isLoaded(bundle)) << item;
            // The mask clears the write bits of group and others and keeps the rest: 0775 becomes
            // 0755. Without this step the next item would be refused because of the previous one.
            ASSERT_EQ(::chmod(item.c_str(), status.st_mode & 07755), 0);
        }
    }
    FComponentRegistry registry;
    // With all modes put back, the same bundle is accepted, so the refusals above came from the
    // write bits and not from a broken installation.
    EXPECT_EQ(registry.scanComponentFolders(), 1);
}

}  // namespace
