#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/FHostClasses.h"
#include "gui/dialogs/UPlugWindowManager.h"
#include "gui/dialogs/WindowManagerTestSupport.h"

namespace {

// A component's window factory: it makes document windows whose state key
// is its name and answers 0 for its layout windows.
class ComponentFactory : public IWindowFactory
{
public:
    explicit ComponentFactory(const char* factoryName) : name(factoryName) {}
    virtual ~ComponentFactory() = default;
    int32 queryInterface(const uint8* iid, void** obj) override
    {
        if (!obj)
            return -1;
        *obj = nullptr;
        if (answersFactory && iid && IWindowFactory::iid.equals(iid)) {
            addRef();
            *obj = static_cast<IWindowFactory*>(this);
            return 0;
        }
        return -1;
    }
    int32 addRef() override { return ++references; }
    int32 release() override { return --references; }
    const char* getName() override { return name.c_str(); }
    int32 isLayoutWindow(IWindow* window, int32) override { return window && window == excluded ? 1 : 0; }
    FUnknown* createWindow(int32) override
    {
        if (foreign)
            return foreign;
        auto* window = new DocWindow(URect(10, 10, 310, 210), UWindow::kCloseBox, name.c_str());
        window->setStateKeyForTest(name.c_str());
        UDesktop::getDesktop()->getDocumentPlane()->addSubView(window);
        last = window;
        return window->asIWindow();
    }

    std::string name;
    int32 references = 1;
    bool answersFactory = true;
    FUnknown* foreign = nullptr;
    IWindow* excluded = nullptr;
    DocWindow* last = nullptr;
};

// An interface object that is no window of ours.
class NotAWindow : public FUnknown
{
public:
    virtual ~NotAWindow() = default;
    int32 queryInterface(const uint8*, void** obj) override
    {
        if (obj)
            *obj = this;  // claims to be anything
        return 0;
    }
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
};

IWindowManager* askHost()
{
    return static_cast<IWindowManager*>(FHostClasses::findClass(IWindowManager::iid.bytes()));
}

}  // namespace

class UPlugWindowManagerTest : public WindowManagerFixture
{
protected:
    void SetUp() override
    {
        WindowManagerFixture::SetUp();
        UPlugWindowManager::offerService();
    }
};

TEST_F(UPlugWindowManagerTest, TwoAsksGiveTwoObjectsOnOneManager)
{
    IWindowManager* first = askHost();
    IWindowManager* second = askHost();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    ComponentFactory component("Scope");
    const int32 before = manager->countFactories();
    EXPECT_EQ(first->registerFactory(&component), 0);
    EXPECT_EQ(manager->countFactories(), before + 1);
    EXPECT_EQ(component.references, 2);  // the wrapper's
    EXPECT_EQ(second->unregisterFactory(&component), 0);
    EXPECT_EQ(manager->countFactories(), before);
    EXPECT_EQ(component.references, 1);
    EXPECT_EQ(second->unregisterFactory(&component), 1);
    first->release();
    second->release();
}

TEST_F(UPlugWindowManagerTest, RegisteringTwiceMakesTwoWrappers)
{
    IWindowManager* host = askHost();
    ComponentFactory component("Scope");
    const int32 before = manager->countFactories();
    EXPECT_EQ(host->registerFactory(&component), 0);
    EXPECT_EQ(host->registerFactory(&component), 0);
    EXPECT_EQ(manager->countFactories(), before + 2);
    EXPECT_EQ(host->unregisterFactory(&component), 0);
    EXPECT_EQ(host->unregisterFactory(&component), 0);
    EXPECT_EQ(manager->countFactories(), before);
    EXPECT_EQ(component.references, 1);
    host->release();
}

TEST_F(UPlugWindowManagerTest, AnObjectThatIsNoFactoryIsRefused)
{
    IWindowManager* host = askHost();
    ComponentFactory component("Scope");
    component.answersFactory = false;
    const int32 before = manager->countFactories();
    EXPECT_EQ(host->registerFactory(&component), 1);
    EXPECT_EQ(host->registerFactory(nullptr), 1);
    EXPECT_EQ(manager->countFactories(), before);
    EXPECT_EQ(component.references, 1);
    host->release();
}

TEST_F(UPlugWindowManagerTest, ComponentWindowsTakePartInLayouts)
{
    IWindowManager* host = askHost();
    ComponentFactory component("Scope");
    ASSERT_EQ(host->registerFactory(&component), 0);
    UWindowFactory* wrapper = manager->findFactory("Scope");
    ASSERT_NE(wrapper, nullptr);

    UWindow* window = wrapper->createWindow(0);
    ASSERT_EQ(window, component.last);
    EXPECT_TRUE(wrapper->isFactoryOf(window));
    window->setPosition(UPoint(200, 150));
    window->show();
    UWindowLayout* layout = manager->captureLayout(0);
    ASSERT_EQ(layout->countStates(), 1);
    ASSERT_TRUE(manager->applyLayout(0, layout));
    ASSERT_NE(component.last, window);
    EXPECT_EQ(positionOf(component.last), UPoint(200, 150));

    // A window the component keeps out stays open and is not captured.
    component.excluded = component.last->asIWindow();
    UWindow* kept = component.last;
    UWindowLayout* none = manager->captureLayout(0);
    EXPECT_EQ(none->countStates(), 0);
    ASSERT_TRUE(manager->applyLayout(0, none));
    EXPECT_TRUE(TestWindowFactory::isOpen(kept));

    // Something that is not one of our windows is no window.
    NotAWindow stranger;
    component.foreign = &stranger;
    EXPECT_EQ(wrapper->createWindow(0), nullptr);

    EXPECT_FALSE(manager->applyLayout(0, nullptr));
    EXPECT_EQ(host->unregisterFactory(&component), 0);
    none->release();
    layout->release();
    host->release();
}
