#pragma once
// Window factories of test windows on the headless window system, and a
// fixture that gives each test an enabled window manager with clean lists.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "gui/WindowTestSupport.h"
#include "gui/dialogs/UWindowFactory.h"
#include "gui/dialogs/UWindowLayout.h"
#include "gui/dialogs/UWindowManager.h"
#include "gui/dialogs/UWindowState.h"
#include "platform/window/WindowSystem.h"

// Makes document windows (or panels) of one kind and knows them by address.
// single: createWindow hands back the one window it made while it is open.
class TestWindowFactory : public UWindowFactory
{
public:
    TestWindowFactory(const char* factoryID, bool makesPanels = false, bool singleWindow = false)
        : id(factoryID), panels(makesPanels), single(singleWindow)
    {
    }
    const char* getClassName() const override { return "TestWindowFactory"; }

    const char* getFactoryID() override { return id.empty() ? nullptr : id.c_str(); }
    bool isFactoryOf(UWindow* window) override { return windows.count(window) != 0; }
    bool isLayoutWindow(UWindow* window, int32) override { return excluded.count(window) == 0; }
    UWindow* createWindow(int32) override
    {
        ++created;
        if (single && last && isOpen(last))
            return last;
        UDesktop* desktop = UDesktop::getDesktop();
        UWindow* window = nullptr;
        const uint32 style = UWindow::kResizable | UWindow::kCloseBox | UWindow::kZoomBox | UWindow::kCollapseBox;
        if (panels)
            window = new PanelWindow(URect(10, 10, 210, 110), style, id.c_str());
        else
            window = new DocWindow(URect(10, 10, 310, 210), style, id.c_str());
        desktop->getPlane(panels ? UDesktop::kPanelPlane : UDesktop::kDocumentPlane)->addSubView(window);
        windows.insert(window);
        last = window;
        return window;
    }
    // A window of this kind as the user would have opened it.
    UWindow* open(const URect& frame)
    {
        UWindow* window = createWindow(0);
        window->setPosition(UPoint(frame.left, frame.top));
        window->setSize(UPoint(frame.getWidth(), frame.getHeight()));
        window->show();
        return window;
    }
    static bool isOpen(UWindow* window)
    {
        UDesktop* desktop = UDesktop::getDesktop();
        return desktop && (desktop->getDocumentPlane()->hasSubView(window) ||
                           desktop->getPanelPlane()->hasSubView(window));
    }

    std::string id;
    bool panels;
    bool single;
    int created = 0;
    UWindow* last = nullptr;
    std::set<UWindow*> windows;
    std::set<UWindow*> excluded;
};

inline UPoint positionOf(UWindow* window)
{
    UPoint position;
    window->getPosition(position);
    return position;
}

inline UPoint sizeOf(UWindow* window)
{
    UPoint size;
    window->getSize(size);
    return size;
}

// An enabled manager whose lists are emptied before and after each test;
// factories made with makeFactory are unregistered and released after it.
class WindowManagerFixture : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        tw::platform::HeadlessWindowing::setScreens({{{0, 0, 1920, 1200}, {0, 0, 1920, 1200}}});
        desktop->updateScreenCount();
        UWindowManager::enable();
        manager = UWindowManager::instance();
        clearManager();
    }
    void TearDown() override
    {
        clearManager();
        for (TestWindowFactory* factory : factories) {
            manager->removeFactory(factory);
            factory->release();
        }
        WindowFixture::TearDown();
    }
    // No layouts, no workspaces, default options.
    void clearManager()
    {
        UWindowLayout::clearPendingRestore();
        manager->setUseProjectLayouts(false);
        manager->setUseLayoutIDs(false);
        manager->getGlobalLayouts().removeAll();
        manager->setAutoInstantiate(false);
        manager->resetWorkspaces(nullptr);
        manager->setAutoInstantiate(true);
        auto* project = new FAttributes;
        project->setObject("Workspaces", new FAttributes, true);
        manager->restoreProjectAttributes(*project);
        project->release();
        manager->disableMenus();
        manager->clearModified();
    }
    TestWindowFactory* makeFactory(const char* id, bool panels = false, bool single = false)
    {
        auto* factory = new TestWindowFactory(id, panels, single);
        factories.push_back(factory);
        return factory;
    }
    // A captured layout with the windows open now.
    UWindowLayout* capture(int16 flags = 0)
    {
        auto* layout = new UWindowLayout;
        layout->setFlags(flags);
        layout->capture(0);
        return layout;
    }

    UWindowManager* manager = nullptr;
    std::vector<TestWindowFactory*> factories;
};
