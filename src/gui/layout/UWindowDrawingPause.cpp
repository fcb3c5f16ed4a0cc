/*
 * Two scope guards: each constructor reads a state and forces it on, and the destructor writes the
 * old value back, so guards can nest on one window or view.
 */
#include "gui/layout/UWindowDrawingPause.h"

#include "gui/views/UWindow.h"

UWindowDrawingPause::UWindowDrawingPause(UView* view) : window(windowOf(view))
{
    if (!window)
        return;
    wasDeferred = window->isDrawingDeferred();
    window->setDrawingDeferred(true);
}

UWindowDrawingPause::~UWindowDrawingPause()
{
    if (!window)
        return;
    window->setDrawingDeferred(wasDeferred);
    // A pause inside another finds drawing already deferred and leaves the redraw to the outer
    // one.
    if (!wasDeferred)
        window->redrawWindow(true);
}

UWindow* UWindowDrawingPause::windowOf(UView* view)
{
    UView* top = view ? view->getWindow() : nullptr;
    return top && top->isKindOf("UWindow") ? static_cast<UWindow*>(top) : nullptr;
}

USubViewLayoutHold::USubViewLayoutHold(UView* view)
    : view(view), wasHeld(view && (view->getFlags() & UView::kLayoutSuspended) != 0)
{
    if (view)
        view->suspendSubViewLayout(true);
}

USubViewLayoutHold::~USubViewLayoutHold()
{
    if (view)
        view->suspendSubViewLayout(wasHeld);
}
