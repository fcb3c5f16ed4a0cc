/*
 * Creates the native window during construction, brings the stored geometry into line with it and
 * only then hands the object to the controller. Activation first brings the window to the front of
 * the document plane if another one is there, then runs the ordinary window activation.
 * Destruction runs the detach step, then drops the menu bar and last the native window.
 */
#include "gui/views/UDocWindow.h"

#include <cstring>

#include "frame/UController.h"
#include "frame/UMenuBar.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

namespace {

// A frame without width or height gets the standard place and size.
URect usableFrame(const URect& frame)
{
    // One missing side replaces the whole frame: 300 by 0 loses its position too, while 1 by 1 is
    // kept.
    if (frame.getWidth() < 1 || frame.getHeight() < 1)
        return URect(50, 50, 500, 400);
    return frame;
}

}  // namespace

UDocWindow::UDocWindow(const URect& frameRect, uint32 styleFlags, const char* windowName)
    : UWindow(usableFrame(frameRect), styleFlags, windowName)
{
    initIdealBounds();
    // Called from a constructor, this reaches UDocWindow::createWindow even when a subclass
    // overrides it.
    createWindow();
    syncBounds();
    syncFrame();
    syncBounds();
    UScheme::setCurrentScheme(UScheme::getDefaultScheme());
    // Comes last, so the controller receives a window whose creation and geometry steps have
    // already run.
    if (UController* app = UController::getController())
        app->showDocumentWindow(this);
}

UDocWindow::UDocWindow() = default;

UDocWindow::~UDocWindow()
{
    UView::detached(this);
    if (menuBar)
    {
        menuBar->uninstall();
        menuBar->release();
        menuBar = nullptr;
    }
    if (windowRef)
        tp::releaseWindow(windowRef);
    windowRef = nullptr;
}

bool UDocWindow::isA(const char* className) const
{
    return className && std::strcmp(className, "UDocWindow") == 0;
}

bool UDocWindow::isKindOf(const char* className) const
{
    return UDocWindow::isA(className) || UWindow::isKindOf(className);
}

bool UDocWindow::activate()
{
    UDesktop* desktop = UDesktop::getDesktop();
    if (desktop && desktop->getFrontDocumentWindow() != this)
    {
        desktop->getDocumentPlane()->bringSubViewToFront(this);
        if (UController* app = UController::getController())
            app->activateWindow(this);
    }
    return UWindow::activate();
}

bool UDocWindow::deactivate()
{
    return UWindow::deactivate();
}

bool UDocWindow::createWindow()
{
    const bool created = UWindow::createWindow();
    syncBounds();
    return created;
}
