/*
 * Hosts one custom view in a window object whose native window is lent by an owner. A file-level
 * pointer records the latest instance, and the destructor clears it. Messages go to the custom
 * view first and fall back to UWindow, while show works only after a native window has been lent.
 */
#include "gui/dialogs/UAddedWindow.h"

#include <cstring>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UDialog.h"

namespace {
UAddedWindow* currentAddedWindow = nullptr;
}

UAddedWindow::UAddedWindow(UView* view)
    : UWindow(view ? view->getFrame() : URect(), 0, "AddedWindow"), customView(view)
{
    if (customView) {
        // One reference for the window's life, one the sub-view list holds.
        customView->addRef();
        customView->addRef();
        customView->setSizeMode(kAttachAll);
        addSubView(customView);
    }
    currentAddedWindow = this;
    setDrawingDeferred(true);
    style |= kTransparent;
}

UAddedWindow::~UAddedWindow()
{
    // The check keeps a window that is no longer current from clearing another's entry.
    if (currentAddedWindow == this)
        currentAddedWindow = nullptr;
    UView::detached(this);
    // The native window is the owner's.
    windowRef = nullptr;
    if (customView)
        customView->release();
    customView = nullptr;
}

bool UAddedWindow::isA(const char* className) const
{
    return className && std::strcmp(className, "UAddedWindow") == 0;
}

bool UAddedWindow::isKindOf(const char* className) const
{
    // The qualified call bypasses virtual dispatch, so a subclass's isA cannot change the answer.
    return UAddedWindow::isA(className) || UWindow::isKindOf(className);
}

UAddedWindow* UAddedWindow::getCurrent()
{
    return currentAddedWindow;
}

UScheme* UAddedWindow::getScheme()
{
    return UDialog::getDialogScheme();
}

int32 UAddedWindow::notify(FMessage* message)
{
    if (customView) {
        UScheme* previous = UScheme::getCurrentScheme();
        UScheme::setCurrentScheme(getScheme());
        const int32 result = customView->notify(message);
        // Restored before the result is tested, so both ways out leave the caller's scheme in
        // place.
        UScheme::setCurrentScheme(previous);
        if (result == 1)
            return 1;
    }
    return UWindow::notify(message);
}

bool UAddedWindow::show()
{
    if (!windowRef)
        return false;
    // A repeated call stops here, before mouse tracking and bounds are touched again.
    if (isVisible())
        return true;
    if (UController* app = UController::getController())
        app->suspendMouseTracking(false);
    UView::show();
    syncBounds();
    syncFrame();
    return true;
}
