// Root controls, view instance data and structure reshaping for view trees
// placed into windows of somebody else.
#include "platform/window/ChildWindows.h"

#include "platform/window/WindowInternals.h"

namespace tw::platform {

NativeView* getRootControl(WindowRef window)
{
    return getRootView(window);
}

EventStatus createRootControl(WindowRef window, NativeView** out)
{
    if (out == nullptr)
        return paramErr;
    *out = nullptr;
    if (!isValidWindow(window))
        return errInvalidWindowRef;
    if (window->rootView == nullptr)
        createWindowViews(window);
    *out = window->rootView;
    return noErr;
}

void* getViewInstanceData(NativeView* view)
{
    return view != nullptr ? view->instanceData : nullptr;
}

void reshapeViewStructure(NativeView* view)
{
    setViewNeedsDisplay(view, true);
}

}  // namespace tw::platform
