/*
 * Marks a view's area as stale and then has the whole window paint, so that the background comes
 * with it; while drawing is deferred it stops after the marking.
 */
#include "gui/controls/UWindowRepaint.h"

#include "gui/views/UView.h"
#include "gui/views/UWindow.h"

bool UWindowRepaint::redrawWithBackground(UView& view, const URect& rect, bool whole)
{
    if (!view.isVisible())
        return true;
    const bool deferred = view.isDrawingDeferred();
    if (whole && !deferred)
        view.invalidateAll();
    else
        view.invalidate(rect);
    if (deferred)
        return true;
    UView* window = view.getWindow();
    if (window && window->isKindOf("UWindow"))
        static_cast<UWindow*>(window)->redrawWindow(true);
    return true;
}
