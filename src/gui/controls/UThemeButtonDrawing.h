#pragma once
#include "gui/graphics/URect.h"
#include "platform/draw/DrawTheme.h"

class UDrawPort;

// Draws one of the theme's buttons (push button, check box, radio button)
// into a rectangle of the port's view: the rectangle goes to device
// coordinates through the port's transform and the device's clip applies.
// False when the port draws on no context (a view outside any window).
bool drawThemeButtonInPort(UDrawPort& port, const URect& rect, const tw::platform::ThemeButtonInfo& info);

// A theme metric, or fallback when the theme does not know the number.
int32 getThemeMetricOr(int metric, int32 fallback);
