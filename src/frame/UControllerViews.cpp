#include "containers/CmLinkedList.h"
#include "frame/UController.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/UView.h"
#include "gui/views/UWindow.h"

UView* UController::getFocusView()
{
    UController* controller = getController();
    return controller ? controller->focusView : nullptr;
}

void UController::setFocusView(UView* view)
{
    if (view == focusView)
        return;
    UView* previous = focusView;
    focusView = view;
    if (previous)
        previous->onFocusLost();
    if (!view)
        return;
    UView* window = view->getWindow();
    if (window && window->isKindOf("UWindow"))
        static_cast<UWindow*>(window)->setFocusView(view);
    // TODO: the application frame also activates the view's window here.
    view->onFocusGained();
}

void UController::forgetView(UView* view)
{
    if (!view)
        return;
    if (focusView == view)
        focusView = nullptr;
    if (editView == view)
        editView = nullptr;
    if (cursorOwner == view)
    {
        // TODO: the cursors of the application frame go back to the arrow.
        cursorOwner = nullptr;
        cursorId = -1;
    }
    if (trackingViews)
        trackingViews->remove(view);
}

void UController::setMouseTracking(UView* view, bool state)
{
    if (!view)
        return;
    if (!trackingViews)
    {
        trackingViews = new CmLinkedList;
        trackingViews->setOwnership(CmContainer::kNotOwned);
    }
    if (!state)
        trackingViews->remove(view);
    else if (!trackingViews->contains(view))
        trackingViews->append(view);
}

bool UController::isMouseTracking(const UView* view) const
{
    return trackingViews && trackingViews->contains(view);
}

int32 UController::getEventMouseButtons()
{
    UController* controller = getController();
    return controller ? controller->eventMouseButtons : 0;
}

int32 UController::getCurrentMouseButtons()
{
    UController* controller = getController();
    return controller ? controller->currentMouseButtons : 0;
}

void UController::setMouseButtons(int32 eventButtons, int32 currentButtons)
{
    eventMouseButtons = eventButtons;
    currentMouseButtons = currentButtons;
}

void UController::getMouseLocation(UPoint& point)
{
    // TODO: without a window the event glue asks the platform for the global
    // mouse position; until then the last recorded one stands.
    UController* controller = getController();
    point = controller ? UPoint(controller->mouseH, controller->mouseV) : UPoint(0, 0);
}

void UController::setMouseLocation(const UPoint& point)
{
    mouseH = point.h;
    mouseV = point.v;
}

void UController::setCursor(int32 cursor, UView* owner)
{
    // TODO: the cursors of the application frame show the cursor; the
    // controller records only which view owns which cursor id.
    if (cursor == -1)
    {
        if (owner == cursorOwner)
        {
            cursorOwner = nullptr;
            cursorId = -1;
        }
        return;
    }
    cursorOwner = owner;
    cursorId = cursor;
}

void UController::updateModifiers()
{
    // TODO: the event loop runs the idle step and flushes the pending redraw
    // events (UCarbonEventHandler::flushRedrawEvents) here before the key
    // modifiers are read.
}

// ---- alerts and tool tips ----------------------------------------------------------------------

namespace {
bool idleBlocked = false;
bool busyCursor = false;
}  // namespace

bool UController::blockIdle(bool state)
{
    const bool previous = idleBlocked;
    idleBlocked = state;
    return previous;
}

bool UController::isIdleBlocked()
{
    return idleBlocked;
}

bool UController::isBusyCursor()
{
    return busyCursor;
}

void UController::setBusyCursor(bool state)
{
    busyCursor = state;
}

UView* UController::getEditView()
{
    UController* controller = getController();
    return controller ? controller->editView : nullptr;
}
