#pragma once
#include "platform/window/NativeWindows.h"
#include "platform/window/WindowGeometry.h"

namespace tw::platform {

// What overlay windows and windows grouped with a host need of the window
// layer beyond plain records: activation scopes, counted window groups with
// their parents, a safe test whether a handle still names a window, and the
// drawn (not fully transparent) part of a window's pixels.
//
// An overlay is a window of kOverlayWindowClass created with
// kWindowIgnoreClicksAttribute | kWindowNoActivatesAttribute |
// kWindowDoesNotCycleAttribute and put into one group with its host window
// (kWindowGroupAttrMoveTogether | kWindowGroupAttrLayerTogether, ...). The
// layer itself keeps these promises in every backend:
// - clicks pass through: findWindow (and so the routing of mouse events)
//   never answers a window with kWindowIgnoreClicksAttribute;
// - a window whose activation scope is None never becomes active;
// - moving one window of a move-together group moves the others, raising one
//   of a layer-together group raises the group keeping its order;
// - collapsing a window sends kEventWindowCollapsing before the change and
//   kEventWindowCollapsed after it; expanding sends kEventWindowExpanded.
// A backend that mirrors records onto a display server maps them so:
// - kOverlayWindowClass with kWindowIgnoreClicksAttribute: an unmanaged
//   (override-redirect) window with an alpha channel, whose input region is
//   empty so the server hands clicks to the window below;
// - without a compositing manager such a window cannot blend: it is shaped to
//   getWindowOpaqueRegion() after every presentation, so undrawn pixels show
//   the window below instead of black;
// - activation scope None: the window never asks for input focus;
// - group moves and order: the records already say where every window is and
//   in which order; the backend restacks and moves its server windows to match.
// Main thread only, like the rest of the window layer.

enum class WindowActivationScope : uint32
{
    None = 0,         // never activated
    Independent = 1,  // activated on its own (every window starts so)
    All = 2,          // activated together with the windows of its group
};

EventStatus setWindowActivationScope(WindowRef window, WindowActivationScope scope);
// Independent for a handle that is not a valid window.
WindowActivationScope getWindowActivationScope(WindowRef window);

// Groups made by the program are counted: createWindowGroup answers a count
// of 1, retainWindowGroup adds one, releaseWindowGroup (NativeWindows.h)
// drops one and the last release ends the group, its members going back to
// the groups of their classes. Class groups are never counted or ended.
void retainWindowGroup(WindowGroupRef group);
// 0 for null; class groups answer 1.
int32 getWindowGroupRetainCount(WindowGroupRef group);
// Null for null or the root.
WindowGroupRef getWindowGroupParent(WindowGroupRef group);

// True when the handle names a window that exists and is valid. Unlike
// isValidWindow it never reads through the handle, so it may be asked about a
// window that was disposed of and freed long ago (a host that vanished).
bool isLiveWindow(WindowRef window);

// The part of a window's pixels that is not fully transparent, in the
// window's port coordinates (0, 0 at the content's top left); empty without
// pixels. The shape a backend without compositing gives an overlay.
PixelRegion getWindowOpaqueRegion(WindowRef window);

}  // namespace tw::platform
