// The controller's windows: nested modal loops, the window that disables
// the application, the active document window, the desktop planes and the
// application's activation.
#include <atomic>

#include "core/FException.h"
#include "core/FMessage.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "frame/UMenuBar.h"
#include "frame/UTranslatableString.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/dialogs/UProgressDialog.h"
#include "gui/graphics/UPoint.h"
#include "gui/values/IController.h"
#include "gui/views/UAlert.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UToolTipCollection.h"
#include "gui/views/UWindow.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/ModalLoops.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

namespace {

// Titles the progress dialog of disableApplication and is also its message when the caller gives
// no text.
UTranslatableString kTextApplicationDisabled("Application Disabled");

// The window that disables the application, and the cancel flag its
// progress dialog sets.
UWindow* disablingWindow = nullptr;
// Must outlive the dialog: disableApplication hands UProgressDialog the address of this flag, not
// a copy.
bool disablingCancelled = false;

// Popups and full-screen windows never become activeDocumentWindow; showFrontDocumentWindowActive
// and setActiveDocumentWindow both ask here before they set it.
bool isPopupOrFullScreen(UWindow* window)
{
    return window->isKindOf("UPopupWindow") || window->isKindOf("UFullScreenWindow");
}

// What a nested loop does between events besides them: the window's own
// pass (a modal dialog's), the deferred work, the menu-bar rebuilds.
struct ModalPass
{
    // Both pointers are borrowed. The struct lives on runModal's stack for as long as the loop,
    // and runModal holds a reference to the window meanwhile.
    UController* controller;
    UWindow* window;
};

bool runModalPass(void* userData)
{
    // A modal dialog is asked first: when its onModalPass answers false, the pass stops there and
    // this round delivers no deferred work.
    auto* pass = static_cast<ModalPass*>(userData);
    if (pass->window->isKindOf("UModalDialog") && !static_cast<UModalDialog*>(pass->window)->onModalPass())
        return false;
    UController::deliverDeferredWork();
    // A quit nobody may refuse ends every loop; a plain one waits its turn.
    return !pass->controller->isForcedQuit();
}

}  // namespace

// ---- modal loops -------------------------------------------------------------------------------

int32 UController::runModal(UWindow* window)
{
    // The result is 1 on every path, null included, so it says nothing about how the dialog was
    // answered.
    if (!window)
        return 1;
    // Suspended tracking is resumed before the window appears, so the views under the pointer are
    // brought up to date first.
    if (mouseTrackingSuspended) {
        mouseTrackingSuspended = false;
        trackMouseAtCurrentPosition();
    }
    UToolTipCollection::hideToolTip();
    UDesktop* theDesktop = UDesktop::getDesktop();
    // The front document window is dimmed and loses the focus while it is still the front one.
    // showFrontDocumentWindowActive gives the highlight back after the loop.
    if (UWindow* front = theDesktop ? theDesktop->getFrontDocumentWindow() : nullptr) {
        front->setHilite(false);
        front->onFocusLost();
    }
    setCursor(nullptr, nullptr);
    if (UWindow* panel = theDesktop ? theDesktop->getFrontPanel() : nullptr)
        panel->setHilite(false);
    if (menuBar)
        menuBar->setModal(true);

    // Remembered so that loops can nest. If dialog A opens dialog B, B saves true and puts true
    // back, so the menu bar stays modal; A saved false, and only its return frees the bar.
    const bool outerModal = modalLoopActive;
    window->addRef();  // the loop's own: closing must not delete the window mid-pass
    // The window may be in the modal plane already, for example through beginBlockingWindow, and
    // must not be added twice.
    if (theDesktop && !theDesktop->getModalPlane()->hasSubView(window))
        theDesktop->getModalPlane()->addSubView(window);
    window->show();
    trackMouseAtCurrentPosition();
    modalLoopActive = true;

    activateWindow(window);
    // The window's own controller hears of the start before the loop blocks this call, so it can
    // still prepare the window.
    if (IController* owner = window->getController()) {
        FMessage message("Window beginModal");
        message.setObjectAttr("UWindow", window, 0);
        owner->notify(&message);
    }
    // Without a native window there is nothing to loop on: the call goes straight to the clean-up
    // below and returns.
    if (WindowRef native = window->getWindowRef()) {
        tp::selectWindow(native);
        ModalPass pass{this, window};
        // An exception in a handler is shown and the loop goes on, as the
        // main loop's guard does.
        for (bool running = true; running;) {
            // Cleared before each try, so a normal return of the loop ends it. Only a caught
            // exception sets it again and asks for another round.
            running = false;
            try {
                tp::runAppModalLoopForWindow(native, runModalPass, &pass);
            } catch (const FException& exception) {
                reportException(&exception);
                running = true;
            } catch (...) {
                reportException(nullptr);
                running = true;
            }
            // After an exception the loop starts again only while there is still something to run:
            // a valid native window, still visible, and no forced quit. A handler that closed the
            // window and then threw therefore ends the loop.
            running = running && tp::isValidWindow(native) && window->isVisible() && !forcedQuit;
        }
    }

    // From here on the steps above are undone: the window gives up the focus while still in its
    // plane, then leaves it, and only then does the front document window light up again.
    UToolTipCollection::hideToolTip();
    window->onFocusLost();
    if (theDesktop)
        theDesktop->getModalPlane()->removeSubView(window);
    // endModal cleared the flag to end this loop; the saved value makes it true again if an outer
    // loop is still running.
    modalLoopActive = outerModal;
    if (!modalLoopActive && menuBar)
        menuBar->setModal(false);
    showFrontDocumentWindowActive();
    if (UWindow* panel = theDesktop ? theDesktop->getFrontPanel() : nullptr)
        panel->setHilite(true);
    // The last use of the window: this may be the reference that keeps it alive.
    window->release();
    return 1;
}

// Only asks the loop to stop. The window leaves the modal plane, and the menu bar is freed, in
// runModal once its loop has returned.
void UController::endModal(UWindow* window)
{
    if (!window)
        return;
    // A closing window must not stay the active document window; runModal picks a new one from the
    // document plane afterwards.
    if (activeDocumentWindow == window)
        activeDocumentWindow = nullptr;
    modalLoopActive = false;
    if (WindowRef native = window->getWindowRef())
        tp::quitAppModalLoopForWindow(native);
}

// True for both ways of blocking the application: a nested loop in runModal, and a blocking
// window, which has no loop of its own.
bool UController::isModal() const
{
    return modalLoopActive || blockingWindow != nullptr;
}

// Restores the look of the document windows after something modal. With no document window in
// front, activeDocumentWindow stays as it was.
void UController::showFrontDocumentWindowActive()
{
    UDesktop* theDesktop = UDesktop::getDesktop();
    UWindow* front = theDesktop ? theDesktop->getFrontDocumentWindow() : nullptr;
    if (!front)
        return;
    front->setHilite(true);
    if (!isPopupOrFullScreen(front))
        activeDocumentWindow = front;
}

// ---- disabling the application -----------------------------------------------------------------

int32 UController::disableApplication(const char* text)
{
    // Only one window can disable the application at a time. A second request gets 4 and leaves
    // the first window in place; 0 means it was done.
    if (disablingWindow)
        return 4;
    // Reset before the dialog gets the flag's address, so a cancel from an earlier dialog does not
    // count for this one.
    disablingCancelled = false;
    auto* dialog = new UProgressDialog(kTextApplicationDisabled.getText(), &disablingCancelled, 4);
    dialog->setText(text ? text : kTextApplicationDisabled.getText());
    dialog->open();
    disablingWindow = dialog;
    return 0;
}

// Returns at once, unlike runModal: the window stays up as the blocking window until
// enableApplication closes it. The answer is 4 if the application is already disabled, 2 if the
// object is not a window, 0 on success.
int32 UController::runModalDialog(FUnknown* object)
{
    if (disablingWindow)
        return 4;
    // The caller hands in an interface; the framework object behind it is needed before its kind
    // can be checked.
    void* behind = nullptr;
    if (!object || object->queryInterface(FUID().bytes(), &behind) != 0 || !behind)
        return 2;
    auto* framework = static_cast<CmObject*>(behind);
    if (!framework->isKindOf("UWindow"))
        return 2;
    auto* window = static_cast<UWindow*>(framework);
    window->show();
    beginBlockingWindow(window);
    // Recorded last, so every refusal above leaves the application enabled.
    disablingWindow = window;
    return 0;
}

// Undoes either way of disabling. The kind of the window tells them apart: a progress dialog is
// just closed, while a window from runModalDialog must also stop blocking first. With nothing
// disabled the answer is 4.
int32 UController::enableApplication()
{
    UWindow* window = disablingWindow;
    if (!window)
        return 4;
    // Cleared before close(), so whatever runs during the closing already finds the application
    // enabled.
    disablingWindow = nullptr;
    if (window->isKindOf("UProgressDialog")) {
        disablingCancelled = false;
        window->close();
        return 0;
    }
    endBlockingWindow(window);
    window->close();
    return 0;
}

bool UController::isDisableDialogShown() const
{
    return disablingWindow != nullptr;
}

// The flag counts only while a disabling window is up; after enableApplication the answer is
// false.
bool UController::isDisablingCancelled()
{
    return disablingWindow && disablingCancelled;
}

// Blocks the other windows without a nested loop: isModal sees blockingWindow, and the main loop
// goes on. Must be paired with endBlockingWindow.
void UController::beginBlockingWindow(UWindow* window)
{
    if (!window)
        return;
    if (UDesktop* theDesktop = UDesktop::getDesktop())
        if (!theDesktop->getModalPlane()->hasSubView(window))
            theDesktop->getModalPlane()->addSubView(window);
    blockingWindow = window;
    if (mouseTrackingSuspended) {
        mouseTrackingSuspended = false;
        trackMouseAtCurrentPosition();
    }
    UToolTipCollection::hideToolTip();
    setCursor(nullptr, nullptr);
    if (WindowRef native = window->getWindowRef())
        tp::bringToFront(native);
    // Runs again now that the window is in front, because the view under the pointer may have
    // changed.
    trackMouseAtCurrentPosition();
}

void UController::endBlockingWindow(UWindow* window)
{
    if (!window)
        return;
    // A different window may have taken over the blocking since; then that one stays.
    if (blockingWindow == window)
        blockingWindow = nullptr;
    UToolTipCollection::hideToolTip();
    window->onFocusLost();
    showFrontDocumentWindowActive();
    if (UDesktop* theDesktop = UDesktop::getDesktop())
        theDesktop->getModalPlane()->removeSubView(window);
    // Comes last, when the window has left the modal plane, so that tracking looks at the windows
    // that remain.
    trackMouseAtCurrentPosition();
}

// ---- window bookkeeping --------------------------------------------------------------------------

UWindowPlane* UController::takeDeferredActivation()
{
    // Kept as the plane's index: the desktop (and its planes) may have gone.
    const int32 index = deferredActivationPlane;
    // Taking clears it, so one removal leads to at most one activation: a second call finds -1 and
    // answers null.
    deferredActivationPlane = -1;
    UDesktop* theDesktop = UDesktop::getDesktop();
    return theDesktop && index >= 0 ? theDesktop->getPlane(index) : nullptr;
}

// Brings a window to the front of its plane and moves the focus there. Modal dialogs are refused,
// since runModal and the modal plane look after them.
void UController::selectWindow(UWindow* window)
{
    UDesktop* theDesktop = UDesktop::getDesktop();
    if (!window || window->isKindOf("UModalDialog"))
        return;
    WindowRef native = window->getWindowRef();
    // A collapsed window is opened first, or it would be selected without being seen.
    if (native && tp::isWindowCollapsed(native))
        tp::collapseWindow(native, false);
    if (theDesktop && window->isKindOf("UPanel")) {
        UWindow* front = theDesktop->getFrontPanel();
        // A panel already in front is not moved, and no other panel loses the focus.
        if (front != window) {
            if (front)
                front->onFocusLost();
            if (native)
                tp::bringToFront(native);
            theDesktop->getPanelPlane()->bringSubViewToFront(window);
        }
    } else if (theDesktop && (window->isKindOf("UDocWindow") || window->isKindOf("UDialog"))) {
        UWindow* front = theDesktop->getFrontDocumentWindow();
        // The old front window gives up focus and activation before the order changes, and the new
        // one is activated after it. The reverse would leave two windows active for a moment.
        if (front != window) {
            if (front) {
                front->onFocusLost();
                front->deactivate();
            }
            if (native)
                tp::activateWindow(native, true);
            theDesktop->getDocumentPlane()->bringSubViewToFront(window);
            window->activate();
        } else if (activeDocumentWindow != window) {
            // Already in front but not the active one, for example after removeWindow or endModal
            // cleared activeDocumentWindow: it needs activating but no reordering.
            window->activate();
        }
    }
    // Windows with kNoFocusOnFront come to the front without taking the focus.
    if ((window->getStyle() & UWindow::kNoFocusOnFront) == 0)
        activateWindow(window);
}

void UController::showMainWindow()
{
    UDesktop* theDesktop = UDesktop::getDesktop();
    UWindow* main = theDesktop ? theDesktop->getFrontDocumentWindow() : nullptr;
    // No document window is in front, so the last active one is used, if there is one.
    if (!main)
        main = activeDocumentWindow;
    UWindow* modal = theDesktop ? theDesktop->getModalWindow() : nullptr;
    if (main && !modal) {
        // Selected only when nothing modal is up. Otherwise the main window is at most expanded,
        // and the modal window is the one presented below.
        selectWindow(main);  // out of the dock, in front and active among ours
    } else if (WindowRef native = main ? main->getWindowRef() : nullptr; native && tp::isWindowCollapsed(native)) {
        tp::collapseWindow(native, false);
    }
    // In front of the other programs' windows too, with the keyboard: the
    // window system decides that (a window manager is asked).
    UWindow* shown = modal ? modal : main;
    if (WindowRef native = shown ? shown->getWindowRef() : nullptr)
        tp::presentWindow(native);
}

// Takes a closing window out of all the controller's bookkeeping. Every path answers true, also
// for a null window or one that is in no plane.
bool UController::removeWindow(UWindow* window)
{
    UDesktop* theDesktop = UDesktop::getDesktop();
    if (!window)
        return true;
    // Only the window whose loop is running now has a loop to end.
    if (WindowRef native = window->getWindowRef(); native && tp::appModalLoopWindow() == native)
        endModal(window);
    if (blockingWindow == window)
        blockingWindow = nullptr;
    if (disablingWindow == window)
        disablingWindow = nullptr;
    if (activeDocumentWindow == window)
        activeDocumentWindow = nullptr;
    if (!theDesktop)
        return true;
    UWindowPlane* plane = nullptr;
    // The kind gives the plane where a window normally lives. It is only a first guess: a dialog
    // run by runModal sits in the modal plane.
    if (window->isKindOf("UDocWindow") || window->isKindOf("UDialog"))
        plane = theDesktop->getDocumentPlane();
    else if (window->isKindOf("UPanel"))
        plane = theDesktop->getPanelPlane();
    else if (window->isKindOf("UFullScreenWindow"))
        plane = theDesktop->getFullScreenPlane();
    else if (window->isKindOf("UPopupWindow"))
        plane = theDesktop->getPopupPlane();
    if (!plane || !plane->hasSubView(window)) {
        plane = nullptr;
        for (int32 index : {UDesktop::kPanelPlane, UDesktop::kDocumentPlane, UDesktop::kModalPlane,
                            UDesktop::kPopupPlane, UDesktop::kFullScreenPlane}) {
            // All five planes are searched when the guess fails; a window found in none leaves
            // plane null, and nothing is removed or deferred.
            if (theDesktop->getPlane(index)->hasSubView(window)) {
                plane = theDesktop->getPlane(index);
                break;
            }
        }
    }
    window->onFocusLost();
    if (plane)
        plane->removeSubView(window);
    if (isClosingAllWindows())
        return true;
    // Notes the plane that lost a window. takeDeferredActivation later turns the index back into a
    // plane, so activating the next window does not happen inside this removal.
    for (int32 index = 0; plane && index < UDesktop::kPlaneCount; ++index)
        if (theDesktop->getPlane(index) == plane)
            deferredActivationPlane = index;
    // Views inside the window go with it, so the controller must not keep pointing at them.
    if (focusView && focusView->isDescendantOf(window))
        focusView = nullptr;
    if (mouseOverView && mouseOverView->isDescendantOf(window))
        mouseOverView = nullptr;
    if (editView && editView->isDescendantOf(window))
        editView = nullptr;
    return true;
}

bool UController::showDocumentWindow(UWindow* window)
{
    UDesktop* theDesktop = UDesktop::getDesktop();
    if (!theDesktop || !window)
        return true;
    // Asked before the new window is added, while the old front window is still the one found.
    if (UWindow* front = theDesktop->getFrontDocumentWindow()) {
        UToolTipCollection::hideToolTip();
        front->setHilite(false);
        front->onFocusLost();
    }
    theDesktop->getDocumentPlane()->addSubView(window);
    window->setHilite(true);
    return true;
}

bool UController::showPanel(UWindow* window)
{
    UDesktop* theDesktop = UDesktop::getDesktop();
    if (theDesktop && window)
        theDesktop->getPanelPlane()->addSubView(window);
    return true;
}

bool UController::showPopupWindow(UWindow* window)
{
    UDesktop* theDesktop = UDesktop::getDesktop();
    if (theDesktop && window)
        theDesktop->getPopupPlane()->addSubView(window);
    return true;
}

// A false clears the pointer only for the window that holds it. If B becomes active before A
// reports that it is not, A's late call leaves B in place.
void UController::setActiveDocumentWindow(UWindow* window, bool state)
{
    if (!window || isPopupOrFullScreen(window))
        return;
    if (state)
        activeDocumentWindow = window;
    else if (activeDocumentWindow == window)
        activeDocumentWindow = nullptr;
}

bool UController::isWindowActive(UWindow* window)
{
    // During a modal loop each window counts as active; plane order is compared only outside one.
    if (modalLoopActive)
        return true;
    UDesktop* theDesktop = UDesktop::getDesktop();
    if (!theDesktop || !window)
        return false;
    if (window->isKindOf("UPanel"))
        return theDesktop->getFrontPanel() == window;
    if (window->isKindOf("UFullScreenWindow"))
        return theDesktop->getFrontFullScreenWindow() == window;
    return theDesktop->getFrontDocumentWindow() == window;
}

// ---- the application's activation -----------------------------------------------------------------

void UController::setActive(bool state)
{
    if (state == active)
        return;
    // The view under the pointer gets a leave and a release, so it does not stay highlighted or
    // pressed while the application is in the background. A UBmpTextButton gets only the leave.
    if (mouseOverView) {
        const UPoint origin(0, 0);
        // Held in a local so both calls reach the same view, even if the leave changes
        // mouseOverView.
        UView* view = mouseOverView;
        view->onMouseLeave();
        if (!view->isKindOf("UBmpTextButton"))
            view->onMouseUp(origin);
    }
    active = state;
    if (application)
        application->setActive(state);
    if (state) {
        restoreFocus();
        return;
    }
    if (focusView) {
        UView* view = focusView;
        // Kept so the focus can return later; viewDestroyed clears it if the view goes away
        // meanwhile.
        previousFocusView = view;
        // The window's own record of its focus view is cleared too, so that it agrees with the
        // controller.
        if (UView* window = view->getWindow(); window && window->isKindOf("UWindow"))
            static_cast<UWindow*>(window)->setFocusView(nullptr);
        view->drawFocus(false);
        view->onFocusLost();
        focusView = nullptr;
    }
}

// Drops each pointer the controller may hold to a dying view. The view is only compared, never
// called, since it may be half destroyed.
void UController::viewDestroyed(UView* view)
{
    if (!view)
        return;
    if (mouseOverView == view)
        mouseOverView = nullptr;
    // The owner is cleared before the cursor is reset, so setCursor no longer finds the dying view
    // as owner.
    if (cursorOwner == view) {
        cursorOwner = nullptr;
        setCursor(nullptr, nullptr);
    }
    if (focusView == view)
        focusView = nullptr;
    if (previousFocusView == view)
        previousFocusView = nullptr;
    if (editView == view)
        editView = nullptr;
    idleViews.remove(view);
    trackingViews.remove(view);
}
