/*
 * Sets up a window with a forced collapse box, hands it to the application controller, and on
 * activation brings it to the front of the desktop's panel plane. The destructor disposes of the
 * native window only after UView::detached has run.
 */
#include "gui/views/UPanel.h"

#include <cstring>

#include "frame/UController.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

UPanel::UPanel(const URect& frameRect, uint32 styleFlags, const char* windowName)
    : UWindow(frameRect, styleFlags, windowName)
{
    initIdealBounds();
    if (name.isEmpty())
        setName("Panel");
    style |= kCollapseBox;
    // Inside a constructor this virtual call reaches UPanel::createWindow, not an override in a
    // subclass.
    createWindow();
    syncFrame();
    if (UController* app = UController::getController())
        app->showPanel(this);
    syncFrame();
    syncBounds();
}

UPanel::UPanel() = default;

UPanel::~UPanel()
{
    UView::detached(this);
    if (windowRef)
        tp::disposeWindow(windowRef);
    windowRef = nullptr;
}

bool UPanel::isA(const char* className) const
{
    return className && std::strcmp(className, "UPanel") == 0;
}

bool UPanel::isKindOf(const char* className) const
{
    return UPanel::isA(className) || UWindow::isKindOf(className);
}

UScheme* UPanel::getScheme()
{
    return UScheme::getDefaultScheme();
}

bool UPanel::activate()
{
    UDesktop* desktop = UDesktop::getDesktop();
    // A panel already in front is neither reordered nor reported to the controller, yet
    // onActivate(true) still runs.
    if (desktop && desktop->getFrontPanel() != this)
    {
        desktop->getPanelPlane()->bringSubViewToFront(this);
        if (UController* app = UController::getController())
            app->activateWindow(this);
    }
    onActivate(true);
    return true;
}

bool UPanel::deactivate()
{
    onActivate(false);
    return true;
}

bool UPanel::createWindow()
{
    style |= kCollapseBox;
    const bool created = UWindow::createWindow();
    syncFrame();
    return created;
}
