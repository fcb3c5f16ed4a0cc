#include <vector>

#include "containers/CmLinkedList.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

void UController::setActiveWindow(UWindow* window, bool state)
{
    if (!window)
        return;
    if (state)
    {
        if (!window->isKindOf("UPopupWindow") && !window->isKindOf("UFullScreenWindow"))
            activeWindow = window;
    }
    else if (activeWindow == window)
        activeWindow = nullptr;
}

void UController::activateWindow(UWindow* window)
{
    if (!window)
        return;
    UView* view = window->getFocusView();
    if (view && view != focusView)
        setFocusView(view);
}

void UController::bringWindowToFront(UWindow* window)
{
    UDesktop* desktop = UDesktop::getDesktop();
    if (!window || window->isKindOf("UModalDialog"))
        return;
    WindowRef native = window->getWindowRef();
    if (native && tp::isWindowCollapsed(native))
        tp::collapseWindow(native, false);
    if (desktop && window->isKindOf("UPanel"))
    {
        UWindow* front = desktop->getFrontPanel();
        if (front != window)
        {
            if (front)
                front->onFocusLost();
            if (native)
                tp::bringToFront(native);
            desktop->getPanelPlane()->bringSubViewToFront(window);
        }
    }
    else if (desktop && (window->isKindOf("UDocWindow") || window->isKindOf("UDialog")))
    {
        UWindow* front = desktop->getFrontDocumentWindow();
        if (front != window)
        {
            if (front)
            {
                front->onFocusLost();
                front->deactivate();
            }
            if (native)
                tp::activateWindow(native, true);
            desktop->getDocumentPlane()->bringSubViewToFront(window);
            window->activate();
        }
        else if (activeWindow != window)
            window->activate();
    }
    if ((window->getStyle() & UWindow::kNoFocusOnFront) == 0)
        activateWindow(window);
}

bool UController::isFrontWindow(UWindow* window)
{
    if (modalLoopRunning)
        return true;
    UDesktop* desktop = UDesktop::getDesktop();
    if (!desktop || !window)
        return false;
    if (window->isKindOf("UPanel"))
        return desktop->getFrontPanel() == window;
    if (window->isKindOf("UFullScreenWindow"))
        return desktop->getFrontFullScreenWindow() == window;
    return desktop->getFrontDocumentWindow() == window;
}

bool UController::showDocumentWindow(UWindow* window)
{
    UDesktop* desktop = UDesktop::getDesktop();
    if (!desktop || !window)
        return true;
    if (UWindow* front = desktop->getFrontDocumentWindow())
    {
        // TODO: the tool tips of the application frame are hidden here.
        front->setHilite(false);
        front->onFocusLost();
    }
    desktop->getDocumentPlane()->addSubView(window);
    window->setHilite(true);
    return true;
}

bool UController::showDialog(UWindow* window)
{
    return showDocumentWindow(window);
}

bool UController::addPanel(UWindow* window)
{
    UDesktop* desktop = UDesktop::getDesktop();
    if (desktop && window)
        desktop->getPanelPlane()->addSubView(window);
    return true;
}

bool UController::removeWindow(UWindow* window)
{
    UDesktop* desktop = UDesktop::getDesktop();
    if (!desktop || !window)
        return true;
    UWindowPlane* plane = nullptr;
    if (window->isKindOf("UDocWindow") || window->isKindOf("UDialog"))
        plane = desktop->getDocumentPlane();
    else if (window->isKindOf("UPanel"))
        plane = desktop->getPanelPlane();
    else if (window->isKindOf("UFullScreenWindow"))
        plane = desktop->getFullScreenPlane();
    else if (window->isKindOf("UPopupWindow"))
        plane = desktop->getPopupPlane();
    if (!plane || !plane->hasSubView(window))
    {
        plane = nullptr;
        for (int32 index : {UDesktop::kPanelPlane, UDesktop::kDocumentPlane, UDesktop::kModalPlane,
                            UDesktop::kPopupPlane, UDesktop::kFullScreenPlane})
        {
            if (desktop->getPlane(index)->hasSubView(window))
            {
                plane = desktop->getPlane(index);
                break;
            }
        }
    }
    if (plane)
        plane->removeSubView(window);
    window->onFocusLost();
    if (activeWindow == window)
        activeWindow = nullptr;
    if (focusView && focusView->isDescendantOf(window))
        focusView = nullptr;
    return true;
}

void UController::installMenuBar(UMenuBar* bar)
{
    // TODO: the application frame installs the queued menu bar on its next pass.
    pendingMenuBar = bar ? bar : menuBar;
}

void UController::onIdle(bool)
{
    if (isIdleBlocked() || !idleHandlers || idleHandlers->isEmpty())
        return;
    std::vector<CmObject*> handlers;
    for (int32 i = 0; i < idleHandlers->getCount(); ++i)
        handlers.push_back(idleHandlers->at(i));
    // Cleared however the handlers end: one that throws to the loop's guard
    // must not leave every later command waiting.
    struct Running
    {
        bool& flag;
        explicit Running(bool& running) : flag(running) { flag = true; }
        ~Running() { flag = false; }
    } running(runningIdleHandlers);
    for (CmObject* handler : handlers)
    {
        if (!idleHandlers->contains(handler))
            continue;  // removed by an earlier handler of this step
        auto* message = new FMessage("Idle");
        message->setIntAttr("CurrentTicks", getCurrentTicks());
        handler->notify(message);
        message->release();
    }
}

int64 UController::getCurrentTicks()
{
    const int64 ticks = int64(tp::getCurrentEventTime() * 60.0);
    return ticks * 1000 / 60;
}
