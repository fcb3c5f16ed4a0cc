#include <gtest/gtest.h>

#include <string>

#include "../io/FileTestFolder.h"
#include "../platform/EnvironmentScope.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/CmString.h"
#include "core/CmUID.h"
#include "core/FClassRegistry.h"
#include "core/FComponentRegistry.h"
#include "core/FHostClasses.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "gui/values/UStringValue.h"
#include "io/FNPath.h"
#include "platform/system/StandardFolders.h"

namespace {

// Built-in classes made by the tests: a CmString whose text is the class
// name, so a test sees which class was created; counts the live ones.
int liveObjects = 0;

class CountedObject : public CmString
{
public:
    explicit CountedObject(const char* text) : CmString(text) { ++liveObjects; }
    ~CountedObject() override { --liveObjects; }
};

FUnknown* makeCounted(CmObject*, FComponentDescription* description)
{
    return new CountedObject(description->getName());
}

FUnknown* makeNothing(CmObject*, FComponentDescription*)
{
    return nullptr;
}

CmString* asString(CmObject* object)
{
    return object && object->isKindOf("CmString") ? static_cast<CmString*>(object) : nullptr;
}

// A private registry over an empty Contents folder, so that no module is
// found, and with the settings groups the test writes removed afterwards.
class ComponentRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        environment.set(tw::platform::kContentsFolderVariable, folder.path().string());
        liveObjects = 0;
    }
    void TearDown() override
    {
        for (const char* group : {"Components\\Category B\\Available", "Components\\Category A\\Available"})
            FDefaultPool::instance()->removeGroup(group, 0);
        EXPECT_EQ(liveObjects, 0);
    }

    void registerSample()
    {
        ASSERT_TRUE(registry.registerClass("B", "x", 1, makeCounted, nullptr));
        ASSERT_TRUE(registry.registerClass("A", "y", 0x7FFFFFFF, makeCounted, nullptr));
        ASSERT_TRUE(registry.registerClass("B", "a", 3, makeCounted, nullptr));
    }

    FileTestFolder folder;
    EnvironmentScope environment;
    FComponentRegistry registry;
};

TEST_F(ComponentRegistryTest, EmptyRegistryAnswersNothing)
{
    EXPECT_EQ(registry.countClasses("Compression Engine"), 0);
    EXPECT_EQ(registry.createInstance(nullptr, "ScriptEngine", 0), nullptr);
    EXPECT_EQ(registry.getClassName("ScriptEngine", 0), nullptr);
    EXPECT_EQ(registry.getCardinality("ScriptEngine", 0), 1);
    EXPECT_EQ(registry.findClassByID(FUID(1, 2, 3, 4)), nullptr);
    EXPECT_EQ(registry.getClassNameByID(FUID(1, 2, 3, 4)), nullptr);
    EXPECT_FALSE(registry.isClassUsed(FUID(1, 2, 3, 4)));
}

TEST_F(ComponentRegistryTest, StaticRegistryWithoutModulesAnswersNothing)
{
    FComponentRegistry* global = FComponentRegistry::instance();
    ASSERT_NE(global, nullptr);
    EXPECT_NE(global, &registry);
    EXPECT_EQ(global->countClasses("Compression Engine"), 0);
    EXPECT_EQ(global->createInstance(nullptr, "ScriptEngine", 0), nullptr);
}

TEST_F(ComponentRegistryTest, ClassesOfACategoryAreSortedByName)
{
    registerSample();
    EXPECT_EQ(registry.countClasses("B"), 2);
    EXPECT_EQ(registry.countClasses("A"), 1);
    EXPECT_STREQ(registry.findClass("B", 0)->getName(), "a");
    EXPECT_STREQ(registry.findClass("B", 1)->getName(), "x");
    EXPECT_EQ(registry.findClass("B", 2), nullptr);
    EXPECT_EQ(registry.findClass("B", -1), nullptr);
    EXPECT_STREQ(registry.getClassName("A", 0), "y");
    EXPECT_EQ(registry.getCardinality("B", 0), 3);
    EXPECT_EQ(registry.getCardinality("B", 1), 1);
}

TEST_F(ComponentRegistryTest, NamesMatchWithoutCaseButCategoriesWithCase)
{
    registerSample();
    ASSERT_NE(registry.findClassNamed("A", "Y"), nullptr);
    EXPECT_STREQ(registry.findClassNamed("A", "Y")->getName(), "y");
    EXPECT_EQ(registry.findClassNamed("a", "y"), nullptr);
    EXPECT_EQ(registry.countClasses("b"), 0);
}

TEST_F(ComponentRegistryTest, EmptyCategorySortsAfterTheOthers)
{
    registerSample();
    ASSERT_TRUE(registry.registerClass("", "e", 1, makeCounted, nullptr));
    ASSERT_TRUE(registry.registerClass("C", "c", 1, makeCounted, nullptr));
    const CmLinkedList& list = registry.getDescriptions();
    ASSERT_EQ(list.getCount(), 5);
    EXPECT_STREQ(static_cast<FComponentDescription*>(list.at(4))->getCategory(), "");
    EXPECT_STREQ(static_cast<FComponentDescription*>(list.at(3))->getCategory(), "C");
    EXPECT_EQ(registry.countClasses(""), 1);
}

TEST_F(ComponentRegistryTest, AvailabilityComesFromTheSettings)
{
    FDefaultPool::instance()->getGroup("Components\\Category B\\Available", 0, true)->setInt("x", 0);
    registerSample();
    EXPECT_FALSE(registry.findClassNamed("B", "x")->isAvailable());
    EXPECT_TRUE(registry.findClassNamed("B", "a")->isAvailable());

    // A successful creation makes the class available again.
    CmObject* object = registry.createInstanceNamed(nullptr, "B", "x");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(registry.findClassNamed("B", "x")->isAvailable());
    object->release();
}

TEST_F(ComponentRegistryTest, SavedAvailabilityIsReadByTheNextRegistry)
{
    registerSample();
    registry.findClassNamed("B", "a")->setAvailable(false);
    registry.saveAvailability("B");
    FComponentRegistry nextRun;
    ASSERT_TRUE(nextRun.registerClass("B", "a", 1, makeCounted, nullptr));
    ASSERT_TRUE(nextRun.registerClass("B", "x", 1, makeCounted, nullptr));
    EXPECT_FALSE(nextRun.findClassNamed("B", "a")->isAvailable());
    EXPECT_TRUE(nextRun.findClassNamed("B", "x")->isAvailable());
}

TEST_F(ComponentRegistryTest, ReadingAvailabilityMakesNoSettingsGroup)
{
    registerSample();
    EXPECT_EQ(FDefaultPool::instance()->getGroup("Components\\Category A\\Available", 0, false), nullptr);
}

TEST_F(ComponentRegistryTest, CreatesByIndexNameAndIdentifier)
{
    const FUID id(0x11111111, 0x22222222, 0x33333333, 0x44444444);
    ASSERT_TRUE(registry.registerClass("Engines", "Fast", 1, makeCounted, &id));

    CmObject* byIndex = registry.createInstance(nullptr, "Engines", 0);
    CmObject* byName = registry.createInstanceNamed(nullptr, "Engines", "FAST");
    CmObject* byId = registry.createInstanceByID(nullptr, id);
    ASSERT_TRUE(byIndex && byName && byId);
    EXPECT_STREQ(asString(byId)->text(), "Fast");
    EXPECT_EQ(liveObjects, 3);
    EXPECT_EQ(registry.releaseInstance(byIndex), 0);
    byName->release();
    byId->release();

    EXPECT_STREQ(registry.getClassNameByID(id), "Fast");
    EXPECT_TRUE(registry.isClassUsed(id));
    // Built-in classes are not module classes.
    EXPECT_EQ(registry.createInstanceByName("Engines", "Fast"), nullptr);
    EXPECT_EQ(registry.createPluginInstanceByID(id, true), nullptr);
}

TEST_F(ComponentRegistryTest, FailedCreationLeavesAvailabilityAlone)
{
    ASSERT_TRUE(registry.registerClass("B", "x", 1, makeNothing, nullptr));
    registry.findClass("B", 0)->setAvailable(false);
    EXPECT_EQ(registry.createInstance(nullptr, "B", 0), nullptr);
    EXPECT_FALSE(registry.findClass("B", 0)->isAvailable());
}

TEST_F(ComponentRegistryTest, TypedCreationReleasesAnObjectOfAnotherClass)
{
    registerSample();
    EXPECT_EQ(registry.createTypedInstance("CmUID", nullptr, "B", 0), nullptr);
    EXPECT_EQ(liveObjects, 0);
    CmObject* object = registry.createTypedInstanceNamed("CmString", nullptr, "B", "x");
    ASSERT_NE(object, nullptr);
    object->release();
    EXPECT_EQ(registry.createTypedInstanceByID("CmString", nullptr, FUID(9, 9, 9, 9)), nullptr);
}

TEST_F(ComponentRegistryTest, NumbersAreGivenOnFirstRequestAndFound)
{
    registerSample();
    FComponentDescription* a = registry.findClass("B", 0);
    FComponentDescription* x = registry.findClass("B", 1);
    const int32 first = x->getNumber();
    EXPECT_GT(first, 0);
    EXPECT_EQ(a->getNumber(), first + 1);
    EXPECT_EQ(x->getNumber(), first);
    EXPECT_EQ(registry.findClassByNumber("B", first + 1), a);
    EXPECT_EQ(registry.findClassByNumber("A", first + 1), nullptr);
}

TEST_F(ComponentRegistryTest, ClassForObjectPrefersTheExactClass)
{
    ASSERT_TRUE(registry.registerClass("Editors", "CmObject", 1, makeCounted, nullptr));
    ASSERT_TRUE(registry.registerClass("Editors", "CmString", 1, makeCounted, nullptr));
    CmString text("t");
    CmUID id;
    EXPECT_STREQ(registry.findClassForObject(&text, "Editors")->getName(), "CmString");
    EXPECT_STREQ(registry.findClassForObject(&id, "Editors")->getName(), "CmObject");
    EXPECT_EQ(registry.findClassForObject(&text, "Other"), nullptr);
    CmObject* made = registry.createInstanceForObject(&text, "Editors");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(asString(made)->text(), "CmString");
    made->release();
}

TEST_F(ComponentRegistryTest, FactoryFaceAnswersItsIdentifiersOnly)
{
    IComponentFactory* face = &registry;
    void* answer = nullptr;
    EXPECT_EQ(face->queryInterface(FUnknown::iid.bytes(), &answer), 0);
    EXPECT_EQ(answer, face);
    EXPECT_EQ(face->queryInterface(IComponentFactory::iid.bytes(), &answer), 0);
    EXPECT_EQ(answer, face);
    EXPECT_EQ(face->queryInterface(FUID(1, 2, 3, 4).bytes(), &answer), -1);
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(face->addRef(), 1);
    EXPECT_EQ(face->release(), 1);
}

TEST_F(ComponentRegistryTest, HostClassTableOffersTheStaticRegistry)
{
    runStartupFunctions();
    EXPECT_EQ(FHostClasses::findClass(IComponentFactory::iid.bytes()),
              static_cast<IComponentFactory*>(FComponentRegistry::instance()));
}

TEST_F(ComponentRegistryTest, BuiltInDescriptionAnswersTheMakersTexts)
{
    registerSample();
    FComponentDescription* a = registry.findClass("B", 0);
    EXPECT_STREQ(a->getVendor(), FComponentRegistry::kVendor);
    EXPECT_STREQ(a->getUrl(), FComponentRegistry::kUrl);
    EXPECT_STREQ(a->getEmail(), FComponentRegistry::kEmail);
    EXPECT_EQ(a->getClassFlags(), 0u);
    // The application's file inside the Contents folder, one object for all.
    const std::string previousName = UController::getApplicationName().text();
    UController::setApplicationName("ToneWright");
    EXPECT_STREQ(a->getFileName(), "ToneWright");
    FPath* path = a->getPath();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path, registry.findClass("A", 0)->getPath());
    FString full;
    path->getFullPath(full);
    FString contents;
    UController::getContentsFolder().getFullPath(contents);
    EXPECT_EQ(std::string(full.text()), std::string(contents.text()) + "ToneWright");
    UController::setApplicationName(previousName.c_str());
}

TEST_F(ComponentRegistryTest, CloneCopiesNumberAndAvailability)
{
    registerSample();
    FComponentDescription* x = registry.findClass("B", 1);
    x->setAvailable(false);
    const int32 number = x->getNumber();
    auto* copy = static_cast<FComponentDescription*>(x->clone());
    EXPECT_EQ(copy->getNumber(), number);
    EXPECT_FALSE(copy->isAvailable());
    EXPECT_STREQ(copy->getName(), "x");
    EXPECT_EQ(copy->compare(x), 0);
    copy->release();
}

// ---- view components ----------------------------------------------------------------

UView* viewMarker(int which)
{
    static char markers[4];
    return reinterpret_cast<UView*>(&markers[which]);
}

UView* exactView(CmObject*, int32) { return viewMarker(0); }
UView* baseView(CmObject*, int32) { return viewMarker(1); }
UView* noView(CmObject*, int32) { return nullptr; }

TEST_F(ComponentRegistryTest, ViewsComeFromTheExactClassFirst)
{
    ASSERT_TRUE(registry.registerView("CmObject", "Setup", "Generic", baseView));
    ASSERT_TRUE(registry.registerView("CmString", "Setup", "Text", exactView));
    ASSERT_TRUE(registry.registerView("CmString", "Other", "Elsewhere", exactView));
    CmString text("t");
    CmUID id;
    EXPECT_EQ(registry.createView(&text, 0, "Setup", 0), viewMarker(0));
    EXPECT_EQ(registry.createView(&id, 0, "Setup", 0), viewMarker(1));
    EXPECT_EQ(registry.createView(&id, 0, "Missing", 0), nullptr);
    EXPECT_EQ(registry.countViews(&text, "Setup"), 2);
    EXPECT_EQ(registry.countViews(&id, "Setup"), 1);
    EXPECT_STREQ(registry.getViewName(&text, "Setup", 0), "Generic");
    EXPECT_STREQ(registry.getViewName(&text, "Setup", 1), "Text");
    EXPECT_EQ(registry.getViewName(&text, "Setup", 2), nullptr);
}

TEST_F(ComponentRegistryTest, AnExactViewThatGivesNothingIsAskedAgainAsABase)
{
    ASSERT_TRUE(registry.registerView("CmString", "Setup", "Empty", noView));
    ASSERT_TRUE(registry.registerView("CmObject", "Setup", "Generic", baseView));
    CmString text("t");
    // Index 0 picks the empty exact view; the second pass walks the kinds
    // and picks it again, so no view results.
    EXPECT_EQ(registry.createView(&text, 0, "Setup", 0), nullptr);
    // Index 1 passes over the exact entry in the first pass; the second
    // pass then picks the empty entry again. Index 2 passes over it twice.
    EXPECT_EQ(registry.createView(&text, 0, "Setup", 1), nullptr);
    EXPECT_EQ(registry.createView(&text, 0, "Setup", 2), viewMarker(1));
}

TEST_F(ComponentRegistryTest, ClassMenuAndListHoldTheCategory)
{
    const FUID id(0x11111111, 0x22222222, 0x33333333, 0x44444444);
    ASSERT_TRUE(registry.registerClass("B", "x", 1, makeCounted, &id));
    ASSERT_TRUE(registry.registerClass("B", "a", 1, makeCounted, nullptr));
    CmString target("target");
    UMenu* menu = registry.createClassMenu("B", &target);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getItemCount(), 2);
    EXPECT_STREQ(menu->getItem(0)->getTitle(), "a");
    EXPECT_STREQ(menu->getItem(1)->getTitle(), "x");
    EXPECT_EQ(menu->getItem(1)->getTag(), 1);
    EXPECT_EQ(menu->getItem(1)->getTarget(), &target);
    EXPECT_STREQ(menu->getItem(1)->getName(), "11111111222222223333333344444444");
    menu->release();
    EXPECT_EQ(registry.createClassMenu("Missing", &target), nullptr);

    UStringListValue* list = registry.createClassList("B");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->countStrings(), 2);
    EXPECT_STREQ(list->getStringAt(0), "a");
    EXPECT_STREQ(list->getStringAt(1), "x");
    list->release();
    EXPECT_EQ(registry.createClassList("Missing"), nullptr);
}

TEST(ViewComponent, IsCreatedByName)
{
    CmObject* made = FClassRegistry::instance()->createInstance("FViewComponent");
    ASSERT_NE(made, nullptr);
    auto* component = static_cast<FViewComponent*>(made);
    EXPECT_TRUE(component->getName().isEmpty());
    EXPECT_EQ(component->getCreateFunction(), nullptr);
    made->release();
}

}  // namespace
