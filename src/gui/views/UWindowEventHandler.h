#pragma once
#include <span>

#include "core/FTypes.h"
#include "platform/window/EventManager.h"
#include "platform/window/NativeViews.h"

class UHIView;
class UScreen;
class URect;
class UWindow;

// The handlers on each framework window's event target. A normal window gets
// a root native view (UHIView) whose handler also receives the window, mouse
// and key events of the window; a window of style 0x80000 (old style) gets one
// handler for its window events, the draw-content event included. Both turn
// platform events into the window's virtual operations (activate, requestClose,
// onMouseDown, ...), into key dispatch and into the "Wheel" message ("Distance",
// and "Axis" 1 vertical or 2 horizontal from root-view windows). Installing
// twice on one window changes nothing. Main thread only.
class UWindowEventHandler
{
public:
    // The private event parameter that native text controls set on key
    // events they have processed already.
    static constexpr tw::platform::EventParamName kTextControlKeyMark = fourCharCode("TXKB");
    // The initialisation parameter that carries the window (a UWindow*).
    static constexpr tw::platform::EventParamName kWindowParam = fourCharCode("STUW");

    static void installWindowHandler(UWindow* window);
    static void addWindowDragEvents(UWindow* window);
    static void removeWindowDragEvents(UWindow* window);
    // Builds and places the root view of a window; null without a native
    // window or when it cannot be made.
    static tw::platform::NativeView* installRootView(UWindow* window);
    // The window-target events of root-view windows.
    static tw::platform::EventStatus onRootViewEvent(UHIView* view, tw::platform::EventHandlerCallRef next,
                                                     tw::platform::EventRef event);
    // The control events of a root view.
    static tw::platform::EventStatus onRootControlEvent(UHIView* view, tw::platform::EventHandlerCallRef next,
                                                        tw::platform::EventRef event);
    // The events of old-style windows.
    static tw::platform::EventStatus onWindowEvent(tw::platform::EventHandlerCallRef next,
                                                   tw::platform::EventRef event, void* window);
    // Draws one rectangle of an update region through a screen.
    static void drawRegionRect(UScreen* screen, UWindow* window, const URect& rect);

    // The window list of the handlers (the short list for child windows).
    static std::span<const tw::platform::EventTypeSpec> getRootWindowEvents(bool childWindow);

    // True between resize started and resize completed of any window.
    static bool isResizing();
    // The pop-up window capturing input while its loop runs (null: none).
    static void setCapturingPopup(UWindow* window);
    static UWindow* getCapturingPopup();
};
