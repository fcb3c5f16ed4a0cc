// Window messages, the close protocol with its vetoes, and child windows.
#include <vector>

#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "gui/values/IController.h"
#include "gui/views/UBaseView.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

namespace {

int32 askController(IController* controller, const char* id, UWindow* window)
{
    if (!controller)
        return 0;
    auto* message = new FMessage(id);
    message->setObjectAttr("Window", window, 0);
    const int32 result = controller->notify(message);
    message->release();
    return result;
}

}  // namespace

// ---- messages ----------------------------------------------------------------------------

int32 UWindow::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("MenuSelect"))
    {
        // The Window menu's entries have negative tags and name their window.
        auto* item = dynamic_cast<UMenuItem*>(message->getObjectAttr("MenuItem"));
        if (item && item->getTag() < 0 && item->getTarget() == static_cast<CmObject*>(this))
        {
            bringToFront();
            return 1;
        }
        return -1;
    }
    if (message->is("Activate"))
    {
        bringToFront();
        return 1;
    }
    if (message->is("closeWindow"))
    {
        requestClose();
        return 1;
    }
    if (message->is("redrawWindow"))
    {
        redrawWindow(true);
        return 1;
    }
    if (focusController)
        if (int32 result = focusController->notify(message))
            return result;
    if (controller)
        return controller->notify(message);
    if (!message->is("ContextMenu"))
        if (UView* content = getContentBaseView())
            return content->notify(message);
    return UView::notify(message);
}

// ---- closing -------------------------------------------------------------------------------

bool UWindow::canClose()
{
    if (UController* app = UController::getController())
    {
        if (app->isModalLoopRunning() && !isCloseDuringModal())
            return false;
        if (app->isDisableDialogShown())
            return false;
    }
    return true;
}

bool UWindow::canCloseAll()
{
    if (!canClose())
        return false;
    for (int32 i = 0; i < childWindows.getCount(); ++i)
        if (!static_cast<UWindow*>(childWindows.at(i))->canCloseAll())
            return false;
    return true;
}

bool UWindow::requestClose()
{
    if (closed || !canClose())
        return false;
    if (askController(controller, "MsgCloseRequest", this) == -1)
        return false;
    // Each child is asked in turn; one that closes leaves the list. A child
    // that refuses, or stays listed after agreeing, keeps this window open.
    UWindow* asked = nullptr;
    while (!childWindows.isEmpty())
    {
        auto* child = static_cast<UWindow*>(childWindows.at(0));
        if (child == asked || !child->requestClose())
            return false;
        asked = child;
    }
    // A content base view closes its window itself: a derived view may
    // have more to do when its window goes.
    if (UView* content = getContentBaseView())
        static_cast<UBaseView*>(content)->closeWindow();
    else
        close();
    return true;
}

void UWindow::close()
{
    // A second close finds the window already closed and does nothing: it
    // must not give back the window's own reference twice.
    if (closed)
        return;
    closed = true;
    state |= kDrawingDeferred;
    const bool opened = (state & kOpened) != 0;

    // Each notification is told once, even when one of them adds or removes
    // others meanwhile.
    CmTLinkedList<ICloseWindowNotification*> notifications(closeNotifications);
    closeNotifications.removeAll();
    for (int32 i = 0; i < notifications.getCount(); ++i)
        notifications.at(i)->onWindowClosed(asIWindow());
    if (opened)
        storeState();
    if (parentWindow)
        parentWindow->removeChildWindow(this);
    closeChildWindows();
    std::vector<UView*> views;
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
        views.push_back(view);
    for (UView* view : views)
        if (indexOfSubView(view) >= 0 && view->isVisible())
            view->detached(this);
    setFlag(kShown, false);
    if (opened)
    {
        if (FDependencies* dependencies = FDependencies::instance())
            dependencies->deliverDeferredChanges(nullptr);
        onFocusLost();
        if (UController* app = UController::getController())
            if (UView* edited = UController::getEditView(); edited && edited->isDescendantOf(this))
                app->suspendFocus();
    }
    if (UController* app = UController::getController())
        app->removeWindow(this);
    else if (UDesktop* desktop = UDesktop::getDesktop())
        for (int32 index = 0; index < UDesktop::kPlaneCount; ++index)
            desktop->getPlane(index)->removeSubView(this);
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(static_cast<UView*>(this));
    removeOldStyleHandler();
    dropDrawDevice();
    if (windowRef)
        tp::hideWindow(windowRef);
    decRef();
}

void UWindow::closeChildWindows()
{
    while (!childWindows.isEmpty())
    {
        auto* child = static_cast<UWindow*>(childWindows.at(0));
        // The child removes itself from the list as it closes; one closed
        // before (still listed) is only unlisted.
        if (child->closed)
            removeChildWindow(child);
        else
            child->close();
        childWindows.remove(child);
    }
}

bool UWindow::postClose(UWindow* window)
{
    FMessenger* messenger = FMessenger::instance();
    if (window && messenger)
        messenger->post(static_cast<UView*>(window), new FMessage("closeWindow"));
    return true;
}

void UWindow::addCloseNotification(ICloseWindowNotification* notification)
{
    if (notification)
        closeNotifications.append(notification);
}

void UWindow::removeCloseNotification(ICloseWindowNotification* notification)
{
    closeNotifications.remove(notification);
}

// ---- child windows ----------------------------------------------------------------------------

void UWindow::tellMenuBars(UWindow* window, void (UMenuBar::*report)(UWindow*))
{
    UController* app = UController::getController();
    if (app && app->getKind() != 1) {
        if (UMenuBar* bar = UController::getMenuBar())
            (bar->*report)(window);
        return;
    }
    for (UWindow* above = this; above; above = above->getParentWindow())
        if (UMenuBar* bar = above->getMenuBar())
            (bar->*report)(window);
}
// The list holds no references: a child keeps its own place on its plane and
// gives it back when it closes, so neither the list nor the destructor
// releases a child.

void UWindow::addChildWindow(UWindow* window)
{
    if (!window || window == this || window->parentWindow == this)
        return;
    if (window->parentWindow)
        window->parentWindow->removeChildWindow(window);
    if (childWindows.contains(window))
        return;
    childWindows.append(window);
    window->parentWindow = this;
    tellMenuBars(window, &UMenuBar::addWindow);
    if (UDesktop* desktop = UDesktop::getDesktop())
        desktop->changed(1);
}

bool UWindow::removeChildWindow(UWindow* window)
{
    if (!window || !childWindows.remove(window))
        return false;
    window->parentWindow = nullptr;
    tellMenuBars(window, &UMenuBar::removeWindow);
    if (UDesktop* desktop = UDesktop::getDesktop())
        desktop->changed(1);
    return true;
}
