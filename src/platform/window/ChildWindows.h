#pragma once
#include "platform/window/NativeViews.h"
#include "platform/window/NativeWindows.h"

namespace tw::platform {

// What a view tree placed into a window that somebody else owns needs of the
// window layer: the window's root control (the view that non-compositing
// windows embed their controls in), the instance data of a view made from a
// registered class, and the reshaping of a view's structure after its size
// changed.
//
// Two forms exist. Embedded: the framework's root view becomes a sub-view of
// the host window's content view (compositing host) or of its root control
// (host without compositing); the host window stays the owner's. Own window:
// a plain window of kOverlayWindowClass in a new group with the host (move
// together, layer together, shared activation), its activation scope All.
// A backend maps the embedded form to a server window made as a child of the
// host's server window, and the own-window form to a transient window of the
// host kept above it; both follow the records' bounds. Main thread only.

// The window's root control: the view every other view of the window lies
// in. Null for a handle that is not a valid window.
NativeView* getRootControl(WindowRef window);
// Makes the root control when the window has none; answers it in `out`.
// paramErr for a null `out`, errInvalidWindowRef for an invalid window.
EventStatus createRootControl(WindowRef window, NativeView** out);

// The instance data the class handler of a view's registered class answered
// when the view was made (null for views of no class).
void* getViewInstanceData(NativeView* view);

// The view's structure (its outline) changed with its size: the whole view
// is marked for drawing again (sub-views already follow frames by their
// bindings). A backend that shapes server windows reshapes them here.
void reshapeViewStructure(NativeView* view);

}  // namespace tw::platform
