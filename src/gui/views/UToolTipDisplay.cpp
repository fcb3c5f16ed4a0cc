/*
 * Publishes the tip of the view under the mouse as the text of one string value. showToolTip drops
 * the previous tip, becomes a dependent of the new view and joins the controller's idle handlers;
 * onMessage then refreshes the text when the mouse has left the stored global position.
 * hideToolTip leaves the view and the idle handlers and empties the text.
 */
#include "gui/views/UToolTipDisplay.h"

#include <cstring>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UView.h"

UToolTipDisplay::UToolTipDisplay() : tipValue(new UStringValue)
{
    UToolTipCollection::instance().addDisplay(this);
}

UToolTipDisplay::~UToolTipDisplay()
{
    UToolTipCollection::instance().removeDisplay(this);
    if (idleRegistered)
        if (UController* app = UController::getController())
            app->removeIdleHandler(this);
    if (view)
        view->removeDependent(this);
    tipValue->release();
}

CmObject* UToolTipDisplay::clone() const
{
    auto* copy = new UToolTipDisplay;
    copy->owner = owner;
    copy->tipValue->setText(tipValue->getString().text());
    // The copy needs a dependency of its own, as its destructor and hideToolTip remove one for
    // themselves.
    copy->view = view;
    if (view)
        view->addDependent(copy);
    copy->position = position;
    if (idleRegistered)
        if (UController* app = UController::getController())
        {
            app->addIdleHandler(copy);
            copy->idleRegistered = 1;
        }
    return copy;
}

void UToolTipDisplay::showToolTip(UView* window, const UPoint& point, UView* tipView)
{
    if (owner && owner != window)
        return;
    // Must run while view still names the old view, which loses this dependent here. It also ends
    // the idle registration, so that is made anew below.
    hideToolTip(owner, view);
    view = tipView;
    if (view)
        view->addDependent(this);
    if (!idleRegistered)
        if (UController* app = UController::getController())
        {
            app->addIdleHandler(this);
            idleRegistered = 1;
        }
    // The point comes in window coordinates; position is global because onMessage compares it with
    // the global mouse.
    UPoint global(point);
    if (window)
        window->localToGlobal(global);
    position = global;
    UPoint local(point);
    if (view)
        view->windowToLocal(local);
    updateTipText(local);
}

void UToolTipDisplay::hideToolTip(UView*, UView*)
{
    if (!view)
        return;
    view->removeDependent(this);
    view = nullptr;
    if (idleRegistered)
        if (UController* app = UController::getController())
            app->removeIdleHandler(this);
    idleRegistered = 0;
    tipValue->setText("");
}

int32 UToolTipDisplay::notify(FMessage* message)
{
    return onMessage(message);
}

void UToolTipDisplay::update(CmObject* changedObject, int32 message)
{
    onViewChanged(changedObject, message);
}

UValue* UToolTipDisplay::findValue(const char* name)
{
    return name && std::strcmp(name, "tipValue") == 0 ? tipValue : nullptr;
}

int32 UToolTipDisplay::onMessage(FMessage* message)
{
    if (!message || !message->is("Idle"))
        return 0;
    UPoint mouse;
    UController::getMouseLocation(mouse);
    if (mouse.h == position.h && mouse.v == position.v)
        return 1;
    position = mouse;
    if (view)
    {
        UPoint local(mouse);
        view->globalToLocal(local);
        updateTipText(local);
    }
    return 1;
}

void UToolTipDisplay::onViewChanged(CmObject* changedObject, int32 message)
{
    // UView's destructor ends with changed(2), so the pointer is dropped while the view is going
    // away.
    if (view && changedObject == view && message == 2)
        hideToolTip(owner, view);
}

// The point is not used, as getToolTip takes none. Without a view the text becomes empty.
void UToolTipDisplay::updateTipText(const UPoint&)
{
    FString text;
    if (view)
        view->getToolTip(text);
    tipValue->setText(text.text());
}
