#pragma once
#include <span>
#include <string>

#include "platform/window/EventManager.h"
#include "platform/window/WindowGeometry.h"

namespace tw::platform {

// The small tree of native views inside each window: a root view, under it
// the content view that fills the content area (found by kViewWindowContentId),
// and the views the program adds. A view has a frame in its parent's
// coordinates, a visibility, layout bindings that keep its edges at a
// distance from its parent's edges when the parent resizes, a dirty region
// that render() hands to kEventControlDraw handlers and clears, feature bits,
// and an event target (parent: the parent view, then the window). Foreign
// views stand for windows of another program embedded here (a plug-in
// editor): the window layer reports their size changes and never draws them.
// Views made from a registered class get the object events (construct,
// initialize, destruct) with the class handler, which also stays installed
// on the view's target. Main thread only.

struct ViewId
{
    uint32 signature = 0;
    int32 id = 0;
    bool operator==(const ViewId&) const = default;
};
inline constexpr ViewId kViewWindowContentId{fourCharCode("wind"), 1};
inline constexpr ViewId kViewWindowGrowBoxId{fourCharCode("grow"), 1};

struct LayoutBindings
{
    uint16 top = kHILayoutBindNone;
    uint16 left = kHILayoutBindNone;
    uint16 bottom = kHILayoutBindNone;
    uint16 right = kHILayoutBindNone;
    bool operator==(const LayoutBindings&) const = default;
};

class NativeViewClass;
using NativeViewClassRef = NativeViewClass*;

NativeView* getRootView(WindowRef window);
NativeView* findViewById(NativeView* start, ViewId id);  // start itself or below
WindowRef getViewWindow(NativeView* view);

// A plain view of no class (count 1; the parent holds its own reference).
NativeView* createView();
// `classId` must be unique; false when taken.
EventStatus registerViewClass(const std::string& classId, EventHandlerProc proc, std::span<const EventTypeSpec> types,
                              NativeViewClassRef* out);
EventStatus unregisterViewClass(NativeViewClassRef viewClass);
// Sends construct (kEventParamHIObjectInstance, typeHIObjectRef, the new view;
// the handler answers its instance data there as typeVoidPtr), then
// initialize with the parameters of `initEvent` (may be null). The handler's
// user data is that instance data from then on.
EventStatus createViewOfClass(const std::string& classId, EventRef initEvent, NativeView** out);
// The grow box (kViewWindowGrowBoxId) of a framed resizable window: a
// transparent one draws nothing over the content beneath it.
void setGrowBoxTransparent(NativeView* growBox, bool transparent);
bool isGrowBoxTransparent(NativeView* growBox);
// A foreign child view for a handle of another program.
NativeView* createForeignView(uint64 foreignHandle, const FloatRect& frame);
bool isForeignView(NativeView* view);
uint64 getForeignHandle(NativeView* view);
// The handle to give another program that makes its window in this one (a
// plug-in's editor), so that its window becomes a foreign view of the
// content: on X11 the content's own server window, made at once, which
// stays below a strip of menu titles however late the strip comes; the
// native window handle elsewhere. 0 for no window.
uint64 getEmbeddingHandle(WindowRef window);
// Code of another program that was handed such a window (a plug-in's
// editor) ran on the main thread and returned. It may have taken
// process-wide state the window layer relies on (on X11 the error handlers,
// which an editor's toolkit may replace by ones that end the process on any
// error): that state is taken back. Cheap enough for every call.
void foreignCodeReturned();

void retainView(NativeView* view);
void releaseView(NativeView* view);  // the last release sends destruct

// On top of its siblings; the parent is told (kEventControlAddedSubControl).
EventStatus addSubview(NativeView* parent, NativeView* child);
// The parent is told first (kEventControlRemovingSubControl), then lets go of it.
EventStatus removeFromSuperview(NativeView* view);
NativeView* getSuperview(NativeView* view);
std::vector<NativeView*> getSubviews(NativeView* view);  // back to front

void setViewId(NativeView* view, ViewId id);
ViewId getViewId(NativeView* view);
// Sends kEventControlBoundsChanged (previous and current bounds) when the
// size or origin changed, and lays out the sub-views by their bindings.
EventStatus setViewFrame(NativeView* view, const FloatRect& frame);
FloatRect getViewFrame(NativeView* view);
FloatRect getViewBounds(NativeView* view);  // 0, 0, width, height
void setViewVisible(NativeView* view, bool visible);
bool isViewVisible(NativeView* view);  // itself and every ancestor
void setLayoutBindings(NativeView* view, const LayoutBindings& bindings);
LayoutBindings getLayoutBindings(NativeView* view);
void changeViewFeatures(NativeView* view, uint64 set, uint64 clear);
uint64 getViewFeatures(NativeView* view);

// Dirty region, in the view's own coordinates.
void setViewNeedsDisplayInRect(NativeView* view, const FloatRect& rect, bool needsDisplay);
void setViewNeedsDisplay(NativeView* view, bool needsDisplay);
PixelRegion getViewDirtyRegion(NativeView* view);
// Draws every visible view with a dirty region, parents before children:
// kEventControlDraw with kEventParamRgnHandle (typeQDRgnHandle, the region in
// the view's coordinates) to the view's target; the regions are cleared.
// When the window has pixels, the event carries kEventParamCGContextRef
// (typeCGContextRef, a tw::platform::DrawContext*): a context on the window's
// port with its origin at the view's top-left, v downward, clipped to the
// view's bounds, good for the event only (its state is put back after it).
void renderView(NativeView* view);

// Conversions between the coordinates of two views of one window; null
// stands for global coordinates.
FloatPoint convertPoint(FloatPoint point, NativeView* from, NativeView* to);
FloatRect convertRect(FloatRect rect, NativeView* from, NativeView* to);
// The deepest visible view under a global point inside `root`, or null.
NativeView* getViewAt(NativeView* root, FloatPoint global);
// The deepest view under kEventParamMouseLocation of a mouse event.
NativeView* getViewForMouseEvent(NativeView* root, EventRef event);

void setKeyboardFocus(WindowRef window, NativeView* view);
NativeView* getKeyboardFocus(WindowRef window);

}  // namespace tw::platform
