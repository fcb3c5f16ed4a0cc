#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../io/FileTestFolder.h"
#include "../platform/EnvironmentScope.h"
#include "archive/FDefaultPool.h"
#include "containers/CmArray.h"
#include "core/FComponentDescription.h"
#include "core/FComponentRegistry.h"
#include "core/FServiceManager.h"
#include "core/IPlugBase.h"
#include "core/UPluginContext.h"
#include "core/UServicesMatrixDef.h"
#include "frame/GHTMLBrowser.h"
#include "gui/graphics/URect.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixView.h"
#include "gui/views/UAlert.h"
#include "platform/system/StandardFolders.h"

namespace {

// What one test service class does and what was done to it.
struct Behaviour
{
    bool hasPlugBase = true;
    int32 initializeResult = 0;
    int32 terminateResult = 0;
    int initializeCalls = 0;
    int terminateCalls = 0;
    int live = 0;
    FUnknown* context = nullptr;
};

std::map<std::string, Behaviour> behaviours;

class TestService : public CmObject, public IPlugBase
{
public:
    explicit TestService(Behaviour& behaviour) : behaviour(behaviour) { ++behaviour.live; }
    ~TestService() override { --behaviour.live; }

    int32 queryInterface(const uint8* iid, void** obj) override
    {
        if (obj && behaviour.hasPlugBase && IPlugBase::iid.equals(iid)) {
            addRef();
            *obj = static_cast<IPlugBase*>(this);
            return 0;
        }
        return CmObject::queryInterface(iid, obj);
    }
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    int32 initialize(FUnknown* context) override
    {
        ++behaviour.initializeCalls;
        behaviour.context = context;
        return behaviour.initializeResult;
    }
    int32 terminate() override
    {
        ++behaviour.terminateCalls;
        return behaviour.terminateResult;
    }

private:
    Behaviour& behaviour;
};

FUnknown* makeService(CmObject*, FComponentDescription* description)
{
    return static_cast<CmObject*>(new TestService(behaviours[description->getName()]));
}

// A description with the details the table shows.
class DetailedDescription : public FComponentDescription
{
public:
    DetailedDescription(const char* category, const char* name, const FUID& id, const char* url, const char* email)
        : FComponentDescription(category, name, 1, makeService, &id), url(url), email(email)
    {
        setVersion("1.2");
    }
    const char* getUrl() const override { return url; }
    const char* getEmail() const override { return email; }
    const char* getVendor() const override { return "Korvalund"; }

private:
    const char* url;
    const char* email;
};

// Each test uses categories and class names of its own in the global
// registry, a fresh global manager and a Contents folder without modules.
class ServiceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        environment.set(tw::platform::kContentsFolderVariable, folder.path().string());
        behaviours.clear();
        category = std::string("Test Services ") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        FServiceManager::create();
        manager()->addCategory(category.c_str(), &context);
    }
    void TearDown() override
    {
        FServiceManager::destroy();
        FDefaultPool::instance()->removeGroup(availableGroup().c_str(), 0);
        for (const auto& [name, behaviour] : behaviours)
            EXPECT_EQ(behaviour.live, 0) << name;
    }

    static FServiceManager* manager() { return FServiceManager::getInstance(); }
    std::string availableGroup() const { return "Components\\Category " + category + "\\Available"; }

    FComponentDescription* add(const char* name, uint32 number, const char* url = "", const char* email = "")
    {
        const std::string unique = category + " " + name;
        behaviours[unique];
        auto* description = new DetailedDescription(category.c_str(), unique.c_str(), FUID(number, 0, 0, 1), url, email);
        EXPECT_TRUE(FComponentRegistry::instance()->addDescription(description));
        return description;
    }
    Behaviour& of(const FComponentDescription* description) { return behaviours[description->getName()]; }

    FileTestFolder folder;
    EnvironmentScope environment;
    std::string category;
    CmObject context;
};

TEST_F(ServiceManagerTest, StartsAvailableClassesWithTheirCategoryContext)
{
    FComponentDescription* good = add("good", 0x5E0001);
    FComponentDescription* failing = add("failing", 0x5E0002);
    of(failing).initializeResult = 1;

    EXPECT_EQ(manager()->startServices(), 1);

    EXPECT_EQ(of(good).context, static_cast<FUnknown*>(&context));
    EXPECT_NE(manager()->getServiceObject(good->getClassID()), nullptr);
    // A failed start is terminated, released and marks the class unavailable.
    EXPECT_EQ(manager()->getServiceObject(failing->getClassID()), nullptr);
    EXPECT_EQ(of(failing).terminateCalls, 1);
    EXPECT_EQ(of(failing).live, 0);
    EXPECT_FALSE(failing->isAvailable());
    EXPECT_TRUE(good->isAvailable());
}

TEST_F(ServiceManagerTest, DefaultCategoryUsesTheHostContext)
{
    FServiceManager own;
    const auto* first = static_cast<FServiceCategory*>(own.getCategories().at(0));
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->getName(), "Service");
    EXPECT_EQ(first->getContext(), pluginContext->asUnknown());

    own.addCategory("Service", nullptr);  // an existing category keeps its context
    EXPECT_EQ(own.getCategories().getCount(), 1);
    EXPECT_EQ(first->getContext(), pluginContext->asUnknown());
    own.addCategory("Extra", nullptr);  // a new one without context gets the host's
    EXPECT_EQ(static_cast<FServiceCategory*>(own.getCategories().at(1))->getContext(), pluginContext->asUnknown());
}

TEST_F(ServiceManagerTest, InstanceWithoutPlugBaseIsReleasedAndNotKept)
{
    FComponentDescription* plain = add("plain", 0x5E0003);
    of(plain).hasPlugBase = false;

    EXPECT_FALSE(manager()->startService(plain, &context));
    EXPECT_EQ(of(plain).live, 0);
    EXPECT_EQ(manager()->countRunning(), 0);
}

TEST_F(ServiceManagerTest, ActivateStartsOnceAndRefusesUnknownClasses)
{
    FComponentDescription* service = add("once", 0x5E0004);

    EXPECT_TRUE(manager()->activateService(service->getClassID()));
    EXPECT_FALSE(manager()->activateService(service->getClassID()));
    EXPECT_EQ(of(service).initializeCalls, 1);
    EXPECT_EQ(of(service).live, 1);
    EXPECT_FALSE(manager()->activateService(FUID(0x5E0FFF, 0, 0, 1)));
}

TEST_F(ServiceManagerTest, DeactivateKeepsAServiceWhoseTerminateFails)
{
    FComponentDescription* service = add("stubborn", 0x5E0005);
    ASSERT_TRUE(manager()->activateService(service->getClassID()));

    of(service).terminateResult = 1;
    EXPECT_FALSE(manager()->deactivateService(service->getClassID()));
    EXPECT_NE(manager()->getServiceObject(service->getClassID()), nullptr);

    of(service).terminateResult = 0;
    EXPECT_TRUE(manager()->deactivateService(service->getClassID()));
    EXPECT_EQ(manager()->getServiceObject(service->getClassID()), nullptr);
    EXPECT_EQ(of(service).live, 0);
    // Terminated once by the failed and once by the successful attempt,
    // never again when the plug goes.
    EXPECT_EQ(of(service).terminateCalls, 2);
    EXPECT_FALSE(manager()->deactivateService(service->getClassID()));
}

TEST_F(ServiceManagerTest, StoppingAndReleasingTerminateEveryService)
{
    FComponentDescription* first = add("first", 0x5E0006);
    FComponentDescription* second = add("second", 0x5E0007);
    ASSERT_EQ(manager()->startServices(), 2);

    EXPECT_TRUE(manager()->stopServices());
    EXPECT_EQ(manager()->countRunning(), 0);
    EXPECT_EQ(of(first).terminateCalls, 1);
    EXPECT_EQ(of(second).live, 0);

    ASSERT_TRUE(manager()->activateService(first->getClassID()));
    FServiceManager::destroy();
    EXPECT_EQ(FServiceManager::getInstance(), nullptr);
    EXPECT_EQ(of(first).terminateCalls, 2);
    EXPECT_EQ(of(first).live, 0);
}

TEST_F(ServiceManagerTest, CollectsClassesOfEveryCategoryInOrder)
{
    FComponentDescription* b = add("b", 0x5E0008);
    FComponentDescription* a = add("a", 0x5E0009);
    CmArray collected;
    manager()->collectServices(collected);
    EXPECT_GE(collected.indexOf(a), 0);
    EXPECT_EQ(collected.indexOf(b), collected.indexOf(a) + 1);
}

// --- the services table ------------------------------------------------------

TEST_F(ServiceManagerTest, TableShowsOneRowPerClassWithItsTexts)
{
    FComponentDescription* service = add("shown", 0x5E000A, "http://www.example.com/tools", "mailto:help@example.com");
    UServicesMatrixDef table;
    int32 row = -1;
    for (int32 i = 0; i < table.countRows(); ++i)
        if (table.getDescription(i) == service)
            row = i;
    ASSERT_GE(row, 0);

    const struct
    {
        int32 column;
        const char* text;
    } cells[] = {
        {0, ""},
        {1, service->getName()},
        {2, "Korvalund"},
        {5, "www.example.com/tools"},
        {6, "help@example.com"},
        {7, "1.2"},
        {8, ""},
        {-1, ""},
    };
    for (const auto& cell : cells) {
        FString text;
        table.getCellText(cell.column, row, text);
        EXPECT_STREQ(text.text(), cell.text) << "column " << cell.column;
    }
    FString outside;
    table.getCellText(1, table.countRows(), outside);
    EXPECT_STREQ(outside.text(), "");
    EXPECT_STREQ(UServicesMatrixDef::getColumnTitle(0), "Active");
    EXPECT_STREQ(UServicesMatrixDef::getColumnTitle(7), "Version");
}

TEST_F(ServiceManagerTest, TableIsEmptyWithoutManager)
{
    FServiceManager::destroy();
    UServicesMatrixDef table;
    EXPECT_EQ(table.countRows(), 0);
    EXPECT_FALSE(table.onCellAction(URect(), 0, 0, false));
}

class ServicesTableTest : public ServiceManagerTest
{
protected:
    int32 rowOf(UServicesMatrixDef& table, FComponentDescription* description)
    {
        for (int32 i = 0; i < table.countRows(); ++i)
            if (table.getDescription(i) == description)
                return i;
        return -1;
    }
    int32 storedAvailability(FComponentDescription* description)
    {
        int32 value = -1;
        FDefaultPool::instance()->getInt(availableGroup().c_str(), description->getName(), &value);
        return value;
    }
};

TEST_F(ServicesTableTest, SwitchingOffAServiceWhoseTerminateFailsLeavesItOn)
{
    FComponentDescription* service = add("stays", 0x5E000B);
    ASSERT_EQ(manager()->startServices(), 1);
    of(service).terminateResult = 1;
    UServicesMatrixDef table;

    EXPECT_FALSE(table.onCellAction(URect(), 0, rowOf(table, service), false));
    EXPECT_TRUE(service->isAvailable());
    EXPECT_NE(manager()->getServiceObject(service->getClassID()), nullptr);
    EXPECT_EQ(storedAvailability(service), 1);

    of(service).terminateResult = 0;
    table.onCellAction(URect(), 0, rowOf(table, service), false);
    EXPECT_FALSE(service->isAvailable());
    EXPECT_EQ(storedAvailability(service), 0);
}

TEST_F(ServicesTableTest, SwitchingOnAServiceThatFailsShowsTheAlertAndStaysOff)
{
    FComponentDescription* service = add("broken", 0x5E000C);
    of(service).initializeResult = 2;
    service->setAvailable(false);
    UAlert::show("");
    UServicesMatrixDef table;

    table.onCellAction(URect(), 0, rowOf(table, service), false);
    EXPECT_STREQ(UAlert::getLastMessage(), "The Component failed to initialize!");
    EXPECT_FALSE(service->isAvailable());
    EXPECT_EQ(storedAvailability(service), 0);
    EXPECT_EQ(of(service).live, 0);

    of(service).initializeResult = 0;
    table.onCellAction(URect(), 0, rowOf(table, service), false);
    EXPECT_TRUE(service->isAvailable());
    EXPECT_NE(manager()->getServiceObject(service->getClassID()), nullptr);
}

TEST_F(ServicesTableTest, TheViewListsEveryServiceAndKnowsItsLinks)
{
    FComponentDescription* linked = add("viewed", 0x5E000F, "http://www.example.com", "help@example.com");
    FComponentDescription* unlinked = add("plain", 0x5E0010, "no address", "nobody");
    UMatrixView* view = manager()->createServicesView(URect(0, 0, 600, 300));
    ASSERT_NE(view, nullptr);
    auto* table = static_cast<UServicesMatrixDef*>(view->getMatrixDef());
    EXPECT_EQ(view->getRowCount(), table->countRows());
    EXPECT_EQ(view->getColumnList()->getCount(), UServicesMatrixDef::kColumnCount);
    EXPECT_STREQ(view->getColumnList()->getColumn(7)->title.text(), "Version");
    EXPECT_TRUE(table->isLinkCell(5, rowOf(*table, linked)));
    EXPECT_TRUE(table->isLinkCell(6, rowOf(*table, linked)));
    EXPECT_FALSE(table->isLinkCell(5, rowOf(*table, unlinked)));
    EXPECT_FALSE(table->isLinkCell(1, rowOf(*table, linked)));
    view->release();
}

TEST_F(ServicesTableTest, ClickingAddressesOpensThemThroughTheBrowser)
{
    FComponentDescription* linked = add("linked", 0x5E000D, "http://www.example.com", "help@example.com");
    FComponentDescription* unlinked = add("unlinked", 0x5E000E, "no address", "nobody");
    GHTMLBrowser browser;
    std::vector<std::string> opened;
    browser.setURLHandler(
        [](const char* url, void* context) {
            static_cast<std::vector<std::string>*>(context)->push_back(url);
            return true;
        },
        &opened);
    UServicesMatrixDef table;

    table.onCellAction(URect(), 5, rowOf(table, linked), false);
    table.onCellAction(URect(), 6, rowOf(table, linked), false);
    table.onCellAction(URect(), 5, rowOf(table, unlinked), false);
    table.onCellAction(URect(), 6, rowOf(table, unlinked), false);

    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "http://www.example.com");
    // The subject is percent-encoded: no character of it can end the field.
    EXPECT_EQ(opened[1],
              std::string("mailto:help@example.com?subject=") + GHTMLBrowser::percentEncode(linked->getName()).text());
}

}  // namespace
