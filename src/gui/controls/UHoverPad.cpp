/*
 * Keeps at most one pad active at a time and mirrors that in the pads' values. Mouse events and
 * the hesitation timer end in setActivePad, which turns the old pad off before it turns the new
 * one on. The active pad and the watched edit view are static, so all pads share them, and a
 * reference is held on each. Leaving the pad while a UTextEdit is being edited registers with that
 * view instead of deactivating; the view's next update then ends the activity.
 */
#include "gui/controls/UHoverPad.h"

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/values/UValue.h"
#include "gui/views/UWindow.h"

CM_REGISTER_CLASS(UHoverPad, CmObject, 0);

UHoverPad::UHoverPad(const URect& frame, UValue* value, int32 padOptions)
    : UControl(frame, nullptr, value), options(padOptions)
{
}

UHoverPad::~UHoverPad()
{
    // Only this pad leaves: another active pad stays active. An active pad
    // is held by that reference, so this one can only be the active pad
    // when it is destroyed outright.
    if (activePad == this)
        activePad = nullptr;
    if (watchedEditView)
        watchedEditView->removeDependent(this);
    stopHesitating();
}

CmObject* UHoverPad::clone() const
{
    return new UHoverPad(getFrame(), getValue(), options);
}

void UHoverPad::setActivePad(UHoverPad* pad)
{
    if (pad == activePad)
        return;
    if (UHoverPad* previous = activePad)
    {
        // Cleared before the edit, so code that reacts to the 0 and asks for the active pad gets
        // none. The reference taken at activation keeps the old pad alive through the edit and is
        // given back last.
        activePad = nullptr;
        previous->getValue()->edit(0);
        previous->release();
    }
    UController* controller = UController::getController();
    UView* window = pad ? pad->getWindow() : nullptr;
    if (!pad || !controller || !window || window != controller->getActiveWindow())
        return;
    activePad = pad;
    pad->addRef();
    pad->getValue()->edit(1);
}

void UHoverPad::stopHesitating()
{
    if (!hesitateTimer)
        return;
    if (UController* controller = UController::getController())
        controller->destroyTimer(hesitateTimer);
    hesitateTimer = nullptr;
}

void UHoverPad::followModifiers()
{
    setActivePad(UController::getKeyModifiers() != 0 ? this : nullptr);
}

void UHoverPad::update(CmObject* subject, int32 code)
{
    if (subject && subject == watchedEditView)
    {
        UView* watched = watchedEditView;
        // The shared pointer is cleared first and the local one used from here on. The code is not
        // looked at: the first update of any kind from the view ends the watch.
        watchedEditView = nullptr;
        watched->removeDependent(this);
        watched->release();
        setActivePad(nullptr);
    }
    UControl::update(subject, code);
}

int32 UHoverPad::notify(FMessage* message)
{
    if (message && message->is("Wheel"))
        return 0;
    if (message && message->is("Timer"))
    {
        UPoint mouse;
        getMousePosition(mouse);
        // The mouse may have left during the wait, so its position is tested again. The timer is
        // destroyed either way, so it fires once per entry.
        if (containsPoint(mouse))
            setActivePad(this);
        stopHesitating();
        return 1;
    }
    return UControl::notify(message);
}

bool UHoverPad::redraw(const URect& rect)
{
    if (!isVisible())
        return false;
    if (isDrawingDeferred())
    {
        invalidate(rect);
        return true;
    }
    return draw(rect);
}

bool UHoverPad::onMouseDown(const UPoint& point)
{
    if (options & kModified)
        followModifiers();
    return UControl::onMouseDown(point);
}

bool UHoverPad::onMouseMove(const UPoint&)
{
    // Without the edit view test, moving with no modifier held would deactivate a pad whose field
    // is being typed into.
    if ((options & kModified) && !UController::getEditView())
        followModifiers();
    return true;
}

bool UHoverPad::onMouseEnter()
{
    if ((options & kModified) && UController::getKeyModifiers() == 0)
        return true;
    if (options & kHesitate)
    {
        // Entering again restarts the wait; overwriting the pointer alone would lose the handle of
        // the earlier timer.
        stopHesitating();
        if (UController* controller = UController::getController())
            hesitateTimer = controller->createTimer(this, 1, kHesitateMilliseconds);
    }
    else
        setActivePad(this);
    return true;
}

bool UHoverPad::onMouseLeave()
{
    UView* editView = UController::getEditView();
    if (editView && editView->isKindOf("UTextEdit"))
    {
        // The user types into a field, perhaps one the pad showed: it stays
        // active until the field changes.
        if (watchedEditView != editView)
        {
            if (watchedEditView)
            {
                watchedEditView->removeDependent(this);
                watchedEditView->release();
            }
            watchedEditView = editView;
            editView->addRef();
            editView->addDependent(this);
        }
        return true;
    }
    setActivePad(nullptr);
    stopHesitating();
    return true;
}
