// The controller's side of the platform events: key dispatch, mouse events
// that no window took, click and drag questions, and timers.
#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UTimer.h"
#include "gui/views/UView.h"
#include "gui/views/UWindow.h"

bool UController::dispatchKeyDown(const UKeyCode& key)
{
    if (focusView && focusView->onKeyDown(key))
        return true;
    return activeWindow && activeWindow != focusView && activeWindow->onKeyDown(key);
}

bool UController::dispatchKeyUp(const UKeyCode& key)
{
    if (focusView && focusView->onKeyUp(key))
        return true;
    return activeWindow && activeWindow != focusView && activeWindow->onKeyUp(key);
}

bool UController::onGlobalMouseUp(const UPoint&)
{
    return false;
}

bool UController::onGlobalMouseMove(const UPoint&)
{
    return false;
}

int32 UController::getClickCount()
{
    UController* controller = getController();
    return controller ? controller->clickCount : 0;
}

bool UController::isDoubleClick()
{
    if (doubleClickAnswer < 0)
    {
        UCarbonEventHandler* handler = UCarbonEventHandler::getHandler();
        const int32 count = handler ? handler->waitForDoubleClick() : clickCount;
        clickCount = count;
        doubleClickAnswer = count == 2 ? 1 : 0;
    }
    return doubleClickAnswer == 1;
}

bool UController::isDragStarted()
{
    UCarbonEventHandler* handler = UCarbonEventHandler::getHandler();
    return handler && handler->isDragStarted();
}

UTimer* UController::createTimer(CmObject* target, int32 timerId, uint32 periodMilliseconds)
{
    return new UTimer(target, timerId, periodMilliseconds);
}

void UController::destroyTimer(UTimer* timer)
{
    if (timer)
        timer->CmObject::release();
}

void UController::onTimer(UTimer* timer)
{
    if (!timer || !timer->getTarget())
        return;
    auto* message = new FMessage("Timer");
    message->setObjectAttr("Timer", timer, 0);
    timer->getTarget()->notify(message);
    message->release();
}
