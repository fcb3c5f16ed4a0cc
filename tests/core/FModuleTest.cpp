#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/FClassRegistry.h"
#include "core/FModule.h"
#include "core/IPlugFactory2.h"
#include "fixtures/ModuleFixtureFolder.h"
#include "io/FNPath.h"

namespace {

using LiveObjectsFunction = int (*)();

// Holds one reference to a framework object for the length of a test.
template <typename T>
class Held
{
public:
    explicit Held(T* object) : object(object) {}
    ~Held()
    {
        if (object)
            object->release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* operator->() const { return object; }
    T* get() const { return object; }
    T* take()
    {
        T* taken = object;
        object = nullptr;
        return taken;
    }

private:
    T* object;
};

class FModuleTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // A module for a bundle installed in the test's Components folder.
    FModule* moduleFor(const std::string& name, std::string* bundle = nullptr)
    {
        const std::string installed = folder.install(name, "Components");
        if (bundle)
            *bundle = installed;
        FNPath path(installed.c_str(), FPath::kPackage);
        return new FModule(&path);
    }

    ModuleFixtureFolder folder;
};

TEST_F(FModuleTest, LoadCallsEntryAndFetchesTheFactoryUnloadCallsExit)
{
    std::string bundle;
    Held<FModule> module(moduleFor(ModuleFixtureFolder::kInstruments, &bundle));
    EXPECT_FALSE(module->isLoaded());
    EXPECT_EQ(module->getFactory(false), nullptr);  // never loads without the flag

    ASSERT_TRUE(module->load());
    EXPECT_TRUE(module->isLoaded());
    EXPECT_TRUE(ModuleFixtureFolder::isLoaded(bundle));
    EXPECT_NE(module->getFactory(false), nullptr);
    EXPECT_EQ(module->getResourceMap(), 0);
    EXPECT_EQ(folder.log(), (std::vector<std::string>{"Instruments entry handle", "Instruments factory"}));

    module->unload();
    EXPECT_FALSE(module->isLoaded());
    EXPECT_FALSE(ModuleFixtureFolder::isLoaded(bundle));
    EXPECT_EQ(module->getFactory(false), nullptr);
    EXPECT_EQ(folder.count("Instruments exit"), 1);

    // Each load runs the entry again.
    EXPECT_NE(module->getFactory(true), nullptr);
    EXPECT_EQ(folder.count("Instruments entry handle"), 2);
}

TEST_F(FModuleTest, ModulesThatCannotWorkAreUnloadedAgain)
{
    struct Case
    {
        const char* module;
        bool entryRuns;
    };
    const Case cases[] = {
        {ModuleFixtureFolder::kNoEntryPoint, false},
        {ModuleFixtureFolder::kNoFactoryFunction, true},
        {ModuleFixtureFolder::kNullFactory, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        std::string bundle;
        Held<FModule> module(moduleFor(c.module, &bundle));
        EXPECT_FALSE(module->load());
        EXPECT_FALSE(module->isLoaded());
        EXPECT_FALSE(ModuleFixtureFolder::isLoaded(bundle));
        EXPECT_EQ(module->getFactory(true), nullptr);
        EXPECT_EQ(folder.count(std::string(c.module) + " entry handle") > 0, c.entryRuns);
        // Whatever ran bundleEntry ran bundleExit too.
        EXPECT_EQ(folder.count(std::string(c.module) + " exit"), folder.count(std::string(c.module) + " entry handle"));
    }
}

TEST_F(FModuleTest, LoadFailsWithoutANativeBundlePath)
{
    Held<FModule> none(new FModule);
    EXPECT_FALSE(none->load());

    FPath plain((folder.contents() / "Components" / "Instruments.bundle").string().c_str(), FPath::kPackage);
    folder.install(ModuleFixtureFolder::kInstruments, "Components");
    Held<FModule> notNative(new FModule(&plain));
    EXPECT_FALSE(notNative->load());

    FNPath missing((folder.path() / "Missing.bundle").string().c_str(), FPath::kPackage);
    Held<FModule> absent(new FModule(&missing));
    EXPECT_FALSE(absent->load());
    EXPECT_TRUE(folder.log().empty());
}

TEST_F(FModuleTest, UnloadOfAModuleNotLoadedChangesNothing)
{
    Held<FModule> module(moduleFor(ModuleFixtureFolder::kInstruments));
    module->unload();
    EXPECT_FALSE(module->isLoaded());
    EXPECT_TRUE(folder.log().empty());
}

TEST_F(FModuleTest, LoadOfALoadedModuleThatLostItsFactoryFetchesItAgain)
{
    Held<FModule> module(moduleFor(ModuleFixtureFolder::kInstruments));
    ASSERT_TRUE(module->load());
    module->onUnload();  // gives the factory back, the code stays
    EXPECT_EQ(module->getFactory(false), nullptr);
    EXPECT_NE(module->getFactory(true), nullptr);
    EXPECT_EQ(folder.count("Instruments entry handle"), 1);
    EXPECT_EQ(folder.count("Instruments factory"), 2);
}

TEST_F(FModuleTest, FunctionsAreFoundOnlyWhileLoaded)
{
    Held<FModule> module(moduleFor(ModuleFixtureFolder::kInstruments));
    EXPECT_EQ(module->getFunctionPointer("GetPluginFactory"), nullptr);
    ASSERT_TRUE(module->load());
    EXPECT_NE(module->getFunctionPointer("GetPluginFactory"), nullptr);
    EXPECT_EQ(module->getFunctionPointer("NotExported"), nullptr);
    EXPECT_EQ(module->getFunctionPointer(nullptr), nullptr);
}

TEST_F(FModuleTest, NameIsThePathsNameWithoutExtension)
{
    Held<FModule> module(moduleFor(ModuleFixtureFolder::kInstruments));
    FString name;
    module->getName(name);
    EXPECT_STREQ(name.text(), "Instruments");

    Held<FModuleBase> none(new FModuleBase);
    none->getName(name);
    EXPECT_STREQ(name.text(), "");
}

TEST_F(FModuleTest, ModulesAreEqualByPath)
{
    FNPath first("/modules/One.bundle", FPath::kPackage);
    FNPath second("/modules/Two.bundle", FPath::kPackage);
    Held<FModule> a(new FModule(&first));
    Held<FModuleBase> sameAsA(new FModuleBase(&first));
    Held<FModule> b(new FModule(&second));
    Held<FModule> noPath(new FModule);
    Held<FModule> otherNoPath(new FModule);

    EXPECT_TRUE(a->isEqual(sameAsA.get()));
    EXPECT_FALSE(a->isEqual(b.get()));
    EXPECT_FALSE(a->isEqual(noPath.get()));
    EXPECT_TRUE(noPath->isEqual(otherNoPath.get()));
    EXPECT_FALSE(a->isEqual(&first));  // not a module: identity
}

TEST_F(FModuleTest, UserCountNeverGoesBelowZero)
{
    Held<FModule> module(moduleFor(ModuleFixtureFolder::kInstruments));
    EXPECT_EQ(module->removeUser(nullptr), 0);
    EXPECT_EQ(module->getUseCount(), 0);
    EXPECT_EQ(module->addUser(nullptr), 1);
    EXPECT_EQ(module->addUser(nullptr), 2);
    EXPECT_EQ(module->removeUser(nullptr), 1);
    EXPECT_EQ(module->removeUser(nullptr), 0);
    EXPECT_EQ(module->getUseCount(), 0);
}

TEST_F(FModuleTest, CodeStaysMappedWhileObjectsOfTheModuleLive)
{
    std::string bundle;
    FModule* module = moduleFor(ModuleFixtureFolder::kInstruments, &bundle);
    IPlugFactory* factory = module->getFactory(true);
    ASSERT_NE(factory, nullptr);
    FPlugClassInfo record{};
    ASSERT_EQ(factory->getClassRecord(0, &record), 0);
    FUnknown* instance = nullptr;
    ASSERT_EQ(factory->createInstance(record.cid, FUnknown::iid.bytes(), reinterpret_cast<void**>(&instance)), 0);
    ASSERT_NE(instance, nullptr);
    module->addUser(nullptr);  // as the object's wrapper does

    module->unload();
    EXPECT_TRUE(module->isLoaded());
    EXPECT_EQ(folder.count("Instruments exit"), 0);

    // The owner lets go of the module (as at exit): the object still holds it.
    module->release();
    EXPECT_TRUE(ModuleFixtureFolder::isLoaded(bundle));

    instance->release();  // runs the module's code
    EXPECT_EQ(folder.count("Instruments destroy Lead Synth"), 1);
    EXPECT_TRUE(ModuleFixtureFolder::isLoaded(bundle));

    module->removeUser(nullptr);  // the last user: the module goes, and its code
    EXPECT_FALSE(ModuleFixtureFolder::isLoaded(bundle));
    EXPECT_EQ(folder.count("Instruments exit"), 1);
}

TEST_F(FModuleTest, ACloneSharesNeitherCodeNorFactory)
{
    std::string bundle;
    Held<FModule> module(moduleFor(ModuleFixtureFolder::kFullFields, &bundle));
    ASSERT_TRUE(module->load());
    FPlugFactoryInfo info{};
    ASSERT_EQ(module->getFactory(false)->getFactoryRecord(&info), 0);
    module->setFactoryInfo(info);

    {
        Held<FModule> copy(static_cast<FModule*>(module->clone()));
        EXPECT_TRUE(copy->isA("FModule"));
        EXPECT_TRUE(copy->isEqual(module.get()));
        EXPECT_FALSE(copy->isLoaded());
        EXPECT_EQ(copy->getFactory(false), nullptr);
        EXPECT_EQ(copy->getUseCount(), 0);
        EXPECT_EQ(std::memcmp(&copy->getFactoryInfo(), &info, sizeof info), 0);

        // Loading and unloading the clone leaves the original working.
        ASSERT_NE(copy->getFactory(true), nullptr);
        EXPECT_NE(copy->getFactory(false), module->getFactory(false));
        copy->unload();
    }
    EXPECT_TRUE(ModuleFixtureFolder::isLoaded(bundle));
    FPlugFactoryInfo again{};
    EXPECT_EQ(module->getFactory(false)->getFactoryRecord(&again), 0);
}

TEST_F(FModuleTest, FactoryTextsAreReadWithinTheirFields)
{
    Held<FModule> module(moduleFor(ModuleFixtureFolder::kFullFields));
    ASSERT_TRUE(module->load());
    FPlugFactoryInfo info{};
    ASSERT_EQ(module->getFactory(false)->getFactoryRecord(&info), 0);
    module->setFactoryInfo(info);

    FString vendor, url, email;
    module->getVendor(vendor);
    module->getUrl(url);
    module->getEmail(email);
    EXPECT_EQ(std::string(vendor.text()), std::string(64, 'V'));
    EXPECT_EQ(std::string(url.text()), std::string(256, 'U'));
    EXPECT_EQ(std::string(email.text()), std::string(128, 'E'));

    FString text;
    const char field[4] = {'a', 0, 'b', 'c'};
    FModule::readRecordText(text, field);
    EXPECT_STREQ(text.text(), "a");
}

TEST_F(FModuleTest, ModulesAreCreatedByClassName)
{
    for (const char* name : {"FModule", "FModuleBase"}) {
        SCOPED_TRACE(name);
        Held<CmObject> made(FClassRegistry::instance()->createInstance(name));
        ASSERT_NE(made.get(), nullptr);
        EXPECT_TRUE(made->isA(name));
        EXPECT_TRUE(made->isKindOf("FModuleBase"));
        EXPECT_EQ(static_cast<FModuleBase*>(made.get())->getPath(), nullptr);
    }
}

}  // namespace
