// The controller's views: the keyboard focus and the edit view, cursors and
// the busy cursor, and the mouse state and clicks the event glue hands over.
#include <cstdint>

#include "frame/UController.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/dialogs/UWindowManager.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UToolTipCollection.h"
#include "gui/views/UView.h"
#include "gui/views/UWindow.h"
#include "platform/window/Cursors.h"

namespace tp = tw::platform;

// Both markers are the address -1, told apart from real objects by comparison alone and never
// dereferenced. Null could not serve: setFocusView ignores it, and setCursor takes it as a request
// for the arrow.
UView* const UController::kClearFocus = reinterpret_cast<UView*>(intptr_t(-1));
UCursor* const UController::kRestoreCursor = reinterpret_cast<UCursor*>(intptr_t(-1));

namespace {

bool busyCursorShown = false;
// Kept outside the controller, so getLastMousePosition answers even when there is none, where
// getMouseLocation falls back to 0, 0.
FTypes::Point lastMousePosition{0, 0};

// The view no longer shows that it has the focus, unless it draws later.
void dropFocusRing(UView* view)
{
    if (!view->isDrawingDeferred())
        view->drawFocus(false);
    // Sent even when the drawing was skipped: the view's own state has to follow the focus either
    // way.
    view->onFocusLost();
}

}  // namespace

// ---- focus -------------------------------------------------------------------------------------

UView* UController::getFocusView()
{
    UController* controller = getController();
    return controller ? controller->focusView : nullptr;
}

// Null is ignored; kClearFocus takes the focus away. For a view in a UWindow this only records the
// wish in the window and leaves the switch to activateWindow.
void UController::setFocusView(UView* view)
{
    if (!view)
        return;
    if (view == kClearFocus) {
        // Only an edit view that holds the focus ends with it; one elsewhere stays set.
        if (editView && editView == focusView)
            editView = nullptr;
        if (UView* old = focusView) {
            // Cleared before the old view is told, so code run from its onFocusLost already finds
            // no focus and a nested clear has nothing left to do.
            focusView = nullptr;
            if (old->isAttached())
                dropFocusRing(old);
        }
        return;
    }
    UView* window = view->getWindow();
    if (!window || !window->isKindOf("UWindow")) {
        // A view tree outside any window (an offscreen form) still moves
        // its focus.
        if (view == focusView)
            return;
        UView* old = focusView;
        // Switched before either view is told, so both callbacks see the new focus view.
        focusView = view;
        if (old)
            old->onFocusLost();
        view->onFocusGained();
        return;
    }
    auto* owner = static_cast<UWindow*>(window);
    // The order matters: activateWindow asks the window for its focus view and moves the focus
    // there. While the window manager is busy that call returns early, and the focus stays where
    // it was.
    owner->setFocusView(view);
    activateWindow(owner);
}

// Moves the keyboard focus to the view the window names, or clears it when the window names none.
void UController::activateWindow(UWindow* window)
{
    if (!window)
        return;
    if (UWindowManager* manager = UWindowManager::findInstance(); manager && manager->isBusy())
        return;
    window->onFocusGained();
    UView* wanted = window->getFocusView();
    if (wanted) {
        // The view has the focus already: no second lost and gained pair, no redraw.
        if (wanted == focusView)
            return;
        if (UView* old = focusView; old && old->isAttached() && old->getWindow())
            dropFocusRing(old);
        focusView = wanted;
        wanted->onFocusGained();
        if (!wanted->isDrawingDeferred())
            wanted->drawFocus(true);
        return;
    }
    if (UView* old = focusView) {
        focusView = nullptr;
        if (old->isAttached())
            dropFocusRing(old);
    }
}

// Takes the focus away for a while; restoreFocus gives it back. There is one saved view, not a
// stack: a second call before the restore would save null over it.
void UController::suspendFocus()
{
    previousFocusView = focusView;
    if (UView* view = focusView) {
        // The window must forget the view too, or an activateWindow in the meantime would hand the
        // focus straight back.
        if (UView* window = view->getWindow(); window && window->isKindOf("UWindow"))
            static_cast<UWindow*>(window)->setFocusView(nullptr);
        view->drawFocus(false);
        view->onFocusLost();
    }
    focusView = nullptr;
}

void UController::restoreFocus()
{
    focusView = previousFocusView;
    UView* view = focusView;
    // A hidden view becomes the focus view again, but it is neither told nor drawn.
    if (!view || !view->isVisible())
        return;
    view->onFocusGained();
    if (UView* window = view->getWindow(); window && window->isKindOf("UWindow"))
        static_cast<UWindow*>(window)->setFocusView(view);
    view->drawFocus(true);
}

UView* UController::getEditView()
{
    UController* controller = getController();
    return controller ? controller->editView : nullptr;
}

void UController::setEditView(UView* view)
{
    if (!view) {
        // These comparisons need the old edit view, so editView is assigned last. Without them the
        // focus fields would go on pointing at the view being given up.
        if (previousFocusView == editView)
            previousFocusView = nullptr;
        if (focusView == editView)
            focusView = nullptr;
    }
    editView = view;
}

// Ends editing in the given window, or anywhere for null. Unlike setEditView(nullptr), it tells
// the view and leaves the focus fields alone.
void UController::endEditView(UWindow* window)
{
    UView* view = editView;
    if (!view || (window && !view->isDescendantOf(window)))
        return;
    view->onFocusLost();
    editView = nullptr;
}

void UController::setMouseTracking(UView* view, bool state)
{
    if (!view)
        return;
    // A view is in the list at most once, so a single remove undoes any number of requests.
    if (!state)
        trackingViews.remove(view);
    else if (!trackingViews.contains(view))
        trackingViews.append(view);
}

bool UController::isMouseTracking(const UView* view) const
{
    return trackingViews.contains(view);
}

// ---- cursors -----------------------------------------------------------------------------------

int32 UController::setCursor(UCursor* newCursor, UView* owner)
{
    // The call takes over the caller's reference to newCursor: each path below either stores it in
    // cursor or releases it. The result is 0 only when the new cursor could not be shown.
    const bool restore = newCursor == kRestoreCursor;
    UCursor* given = restore ? nullptr : newCursor;
    // A cursor the desktop owns is not taken away by a view.
    if (given && owner && cursorOwner && cursorOwner == UDesktop::getDesktop()) {
        given->release();
        return 1;
    }
    // While the busy cursor is up, a new cursor is dropped and the stored one stays, ready for
    // setBusyCursor(false) to show again.
    if (busyCursorShown) {
        if (restore) {
            busyCursorShown = false;
            UCursor(UCursor::kWatch).show();
        } else if (given) {
            given->release();
        }
        return 1;
    }
    if (restore) {
        if (!cursor || !cursor->show())
            UCursor::showArrow();
        return 1;
    }
    // The owner must match as well: an equal cursor from another view goes on, so that cursorOwner
    // changes hands.
    if (given && cursor && owner == cursorOwner && given->isEqual(cursor)) {
        given->release();
        return 1;
    }
    if (!given) {
        UCursor::showArrow();
        if (cursor)
            cursor->release();
        cursor = nullptr;
        cursorOwner = owner;
        return 1;
    }
    // Shown before the old cursor is released, so a failure leaves the stored cursor and its owner
    // as they were.
    if (!given->show()) {
        given->release();
        return 0;
    }
    if (cursor)
        cursor->release();
    cursor = given;
    cursorOwner = owner;
    return 1;
}

int32 UController::getCursor() const
{
    return cursor ? cursor->getIndex() : -1;
}

void UController::setBusyCursor(bool state)
{
    // A plain flag, not a count: two calls with true are ended by one with false. UBusyCursor is
    // what makes nesting work.
    if (state == busyCursorShown)
        return;
    busyCursorShown = state;
    if (state) {
        UCursor(UCursor::kWatch).show();
        return;
    }
    UController* controller = getController();
    UCursor* current = controller ? controller->cursor : nullptr;
    if (!current || !current->show())
        UCursor::showArrow();
}

bool UController::isBusyCursor()
{
    return busyCursorShown;
}

void UController::showCursor(bool state)
{
    tp::setCursorVisible(state);
}

// Sets the busy state for a scope. With two nested objects that want true, the outer one turns it
// on; the inner finds it on and changes nothing, so its end leaves the cursor busy until the outer
// one ends. Off the main thread it does nothing.
UBusyCursor::UBusyCursor(bool wanted)
{
    if (!UController::isMainThread())
        return;
    previous = UController::isBusyCursor();
    if (previous != wanted) {
        UController::setBusyCursor(wanted);
        changed = true;
    }
}

UBusyCursor::~UBusyCursor()
{
    if (changed && UController::isMainThread())
        UController::setBusyCursor(previous);
}

// ---- the mouse ---------------------------------------------------------------------------------

void UController::getMouseLocation(UPoint& point)
{
    UController* controller = getController();
    point = controller ? UPoint(controller->mouseLocation) : UPoint(0, 0);
}

void UController::getLastMousePosition(UPoint& point)
{
    point = UPoint(lastMousePosition);
}

void UController::setMouseLocation(const UPoint& point)
{
    mouseLocation = point;
    lastMousePosition = point;
}

void UController::setMousePosition(const UPoint& point)
{
    tp::warpPointer({int16(point.v), int16(point.h)});
    // Recorded at once, so a caller that asks for the location next gets the new one without
    // waiting for an event.
    setMouseLocation(point);
}

int32 UController::getMouseButtons()
{
    return getCurrentMouseButtons();
}

int32 UController::getCurrentMouseButtons()
{
    UController* controller = getController();
    return controller ? controller->currentMouseButtons : 0;
}

int32 UController::getEventMouseButtons()
{
    UController* controller = getController();
    return controller ? controller->eventMouseButtons : 0;
}

void UController::setMouseButtons(int32 eventButtons, int32 currentButtons)
{
    eventMouseButtons = eventButtons;
    currentMouseButtons = currentButtons;
}

int32 UController::updateMouseButtons()
{
    // Asks the platform for the state now, so the result is right without a controller too. The
    // buttons stored for the event are left alone.
    const int32 buttons = UCarbonEventHandler::translateButtonState(tp::getCurrentButtonState());
    if (UController* controller = getController())
        controller->currentMouseButtons = buttons;
    return buttons;
}

int32 UController::getClickCount()
{
    UController* controller = getController();
    return controller ? controller->clickCount : 0;
}

bool UController::isDoubleClick()
{
    // The answer is -1 while not yet asked, 1 during the wait, then 2 for yes or 0 for no. Later
    // calls reuse it instead of waiting again, and a call made during the wait gets false. Exactly
    // two clicks count: a count of 3 gives 0.
    if (doubleClickAnswer == -1) {
        doubleClickAnswer = 1;
        UCarbonEventHandler* handler = UCarbonEventHandler::getHandler();
        const int32 count = handler ? handler->waitForDoubleClick() : clickCount;
        clickCount = count;
        doubleClickAnswer = count == 2 ? 2 : 0;
    }
    return doubleClickAnswer == 2;
}

bool UController::isDragStarted()
{
    UCarbonEventHandler* handler = UCarbonEventHandler::getHandler();
    return handler && handler->isDragStarted();
}

bool UController::dispatchMouseDown(const UPoint& where)
{
    // Comes before the refusals below, so the location is current even when no window gets the
    // click.
    setMouseLocation(where);
    if (mouseTrackingSuspended)
        return false;
    UToolTipCollection::hideToolTip();
    UDesktop* theDesktop = UDesktop::getDesktop();
    UWindow* target = theDesktop ? theDesktop->findWindowAt(where) : nullptr;
    if (!target)
        return false;
    // A modal window, and after it a blocking window, swallows clicks meant for other windows:
    // they are neither activated nor told.
    if (UWindow* modal = theDesktop->getModalWindow(); modal && modal != target)
        return false;
    if (blockingWindow && blockingWindow != target)
        return false;
    // The window is activated before it gets the click, so its onMouseDown runs with the focus
    // already moved.
    if (!isWindowActive(target))
        selectWindow(target);
    UPoint local(where);
    target->globalToLocal(local);
    return target->onMouseDown(local);
}

bool UController::dispatchMouseUp(const UPoint& where)
{
    if (mouseTrackingSuspended)
        return false;
    UDesktop* theDesktop = UDesktop::getDesktop();
    // A blocking window gets the release wherever the pointer is; otherwise it goes to the window
    // under the pointer.
    UWindow* target = blockingWindow;
    if (!target && theDesktop)
        target = theDesktop->findWindowAt(where);
    if (!target)
        return false;
    // A copy, since globalToLocal changes the point in place and the caller's is const.
    UPoint local(where);
    target->globalToLocal(local);
    return target->onMouseUp(local);
}
