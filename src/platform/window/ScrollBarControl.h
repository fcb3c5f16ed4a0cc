#pragma once
#include "platform/window/EventManager.h"
#include "platform/window/NativeViews.h"

namespace tw::platform {

class DrawContext;

// The window layer's own scroll-bar control: a native view of a class of
// ours holding a value within a range and a view size (the part of the
// range one page shows, which sizes the thumb), drawn by the layer and
// tracked by the layer when pressed. Vertical when taller than wide.
//
// Its view class handles, as the standard handler below any handler the
// program installs on the view's target:
// - kEventControlDraw: draws the bar on the event's context;
// - kEventControlTrack (kEventParamMouseLocation, global): the tracking loop
//   below; the part pressed comes back as kEventParamControlPart;
// - kEventControlGetClickActivation: activates the window, ignores the click;
// - kEventControlHitTest (kEventParamMouseLocation, local): the part there.
// A press in a window reaches the bar as kEventControlTrack through the
// window's standard handler, a wheel turned over it as the mouse event.
//
// The tracking loop runs while a mouse button is held: an arrow or page
// part fires at once, after kFirstRepeatSeconds again and then every
// kRepeatSeconds while the pointer stays on that part (highlighted only
// then); the thumb follows the pointer and, with live tracking, sets the
// value as it goes. Each pass calls the action procedure for the part when
// it fires (the thumb: when the value changed), the tracking idle hook,
// and waits a few milliseconds on the event clock (timers fire, the
// display server's input comes in). Main thread only.

inline constexpr int16 kScrollBarNoPart = 0;
inline constexpr int16 kScrollBarUpButton = 20;     // up or left arrow
inline constexpr int16 kScrollBarDownButton = 21;   // down or right arrow
inline constexpr int16 kScrollBarPageUp = 22;       // track before the thumb
inline constexpr int16 kScrollBarPageDown = 23;     // track after the thumb
inline constexpr int16 kScrollBarThumb = 129;

inline constexpr EventTime kFirstRepeatSeconds = 0.4;
inline constexpr EventTime kRepeatSeconds = 0.05;

// Whether a dragged thumb sets the value as it goes or once at the release.
enum class ScrollBarTracking
{
    Live,
    OnRelease,
};

enum class ScrollBarSize
{
    Normal = 0,
    Small = 1,
};

// The theme's scroll-bar widths: a bar thinner than the normal width looks
// better as the small variant.
inline constexpr int32 kScrollBarWidth = 15;
inline constexpr int32 kSmallScrollBarWidth = 11;
// The thumb never gets shorter than this.
inline constexpr int32 kMinimumThumbLength = 12;

using ScrollBarActionProc = void (*)(NativeView* bar, int16 part);
using ScrollBarIdleProc = void (*)();

// A new bar (count 1) at the frame (its parent's coordinates), or null when
// the class cannot be made. The action procedure may be null.
NativeView* createScrollBarControl(const FloatRect& frame, int32 value, int32 minimum, int32 maximum,
                                   int32 viewSize, ScrollBarTracking tracking, ScrollBarActionProc action);
bool isScrollBarControl(NativeView* view);

// The setters store, redraw and count a change only when the number differs
// (the value is kept within the range).
void setScrollBarValue(NativeView* bar, int32 value);
int32 getScrollBarValue(NativeView* bar);
void setScrollBarMinimum(NativeView* bar, int32 minimum);
int32 getScrollBarMinimum(NativeView* bar);
void setScrollBarMaximum(NativeView* bar, int32 maximum);
int32 getScrollBarMaximum(NativeView* bar);
void setScrollBarViewSize(NativeView* bar, int32 size);
int32 getScrollBarViewSize(NativeView* bar);
void setScrollBarSize(NativeView* bar, ScrollBarSize size);
ScrollBarSize getScrollBarSize(NativeView* bar);
// Changes made by the setters since the bar was made (for tests).
int32 countScrollBarChanges(NativeView* bar);
// The program's object behind the bar, a full pointer (null by default).
void setScrollBarOwner(NativeView* bar, void* owner);
void* getScrollBarOwner(NativeView* bar);
// The part under a point of the bar's coordinates; kScrollBarNoPart
// outside, and for the track and thumb when the range is empty.
int16 hitTestScrollBar(NativeView* bar, FloatPoint local);
// Where the parts lie, in the bar's coordinates: the two arrows at the ends
// (squares of the bar's thickness, halved when the bar is too short for
// both), the track between them and the thumb in it; no thumb (an empty
// rectangle) when the range is empty or the track too short for one.
struct ScrollBarParts
{
    bool vertical = true;
    IntRect upArrow;
    IntRect downArrow;
    IntRect track;
    IntRect thumb;
};
ScrollBarParts getScrollBarParts(NativeView* bar);
// The part drawn pressed (kScrollBarNoPart when none).
int16 getScrollBarHilite(NativeView* bar);
// The loop of a press at a point of the bar's coordinates; answers the part
// pressed (kScrollBarNoPart: nothing there, no loop).
int16 trackScrollBar(NativeView* bar, FloatPoint local);
// Called once per pass of every tracking loop (the program's idle step);
// null for none.
void setScrollBarIdleProc(ScrollBarIdleProc proc);
// Draws the bar at the context's origin (v downward), its size its frame's.
void drawScrollBar(NativeView* bar, DrawContext& context);

}  // namespace tw::platform
