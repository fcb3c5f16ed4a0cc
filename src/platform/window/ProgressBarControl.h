#pragma once
#include "platform/window/EventManager.h"
#include "platform/window/NativeViews.h"

namespace tw::platform {

class DrawContext;

// The window layer's own progress bar: a native view of a class of ours
// holding a value within a range, drawn by the layer with Cairo on every
// backend. Determinate, it fills the part of the track the value reaches;
// indeterminate, it shows a barber pole whose stripes move on an event-loop
// timer (every kBarberPoleSeconds, kBarberPoleStep pixels) while the bar is
// in a window. An inactive bar (or one with an empty range) draws its track
// only, greyed. Its whole state is readable, so tests read it headless.
// Main thread only.

// The theme metrics of the bar's thickness: the large bar (metric 32) is
// the normal height of a dialog's bar, the normal bar (metric 58) the one
// used where less than that is available.
inline constexpr int32 kLargeProgressBarThickness = 18;
inline constexpr int32 kNormalProgressBarThickness = 12;
inline constexpr int32 kProgressBarThicknessMetric = 32;
inline constexpr int32 kNormalProgressBarThicknessMetric = 58;
// The theme metric by number (32 or 58); 0 for another.
int32 getProgressBarThemeMetric(int32 metric);

inline constexpr EventTime kBarberPoleSeconds = 0.05;
inline constexpr int32 kBarberPoleStep = 2;
inline constexpr int32 kBarberPolePeriod = 16;

enum class ProgressBarSize
{
    Normal = 0,
    Large = 2,
};

// A new bar (count 1) at the frame (its parent's coordinates), or null when
// the class cannot be made.
NativeView* createProgressBarControl(const FloatRect& frame, int32 value, int32 minimum, int32 maximum,
                                     bool indeterminate);
bool isProgressBarControl(NativeView* view);

// The setters store and redraw only when something changes; the value is
// kept within the range.
void setProgressBarValue(NativeView* bar, int32 value);
int32 getProgressBarValue(NativeView* bar);
void setProgressBarRange(NativeView* bar, int32 minimum, int32 maximum);
int32 getProgressBarMinimum(NativeView* bar);
int32 getProgressBarMaximum(NativeView* bar);
void setProgressBarIndeterminate(NativeView* bar, bool indeterminate);
bool isProgressBarIndeterminate(NativeView* bar);
void setProgressBarActive(NativeView* bar, bool active);
bool isProgressBarActive(NativeView* bar);
void setProgressBarSize(NativeView* bar, ProgressBarSize size);
ProgressBarSize getProgressBarSize(NativeView* bar);
// The barber pole's offset in pixels (0 to kBarberPolePeriod - 1).
int32 getProgressBarPhase(NativeView* bar);
// Redraws counted since the bar was made (each change marks it once).
int32 countProgressBarChanges(NativeView* bar);
// The pixels the value fills, from the left edge of the track.
int32 getProgressBarFillWidth(NativeView* bar);

// Draws the bar on a context whose origin is the bar's top-left corner.
void drawProgressBar(NativeView* bar, DrawContext& context);

}  // namespace tw::platform
