#pragma once
#include "gui/graphics/UPoint.h"

class UControl;
class UValue;

// A slider that pops up at a point for a coarse change of a value and
// follows the mouse until the button is released: horizontal (style 8,
// centred on the point horizontally) or vertical (style 1, centred
// vertically), kept on the screen. The change is one user edit bracketed by
// beginEdit and endEdit. Main thread.
// TODO: the sliders add the slider's own look, its skin and hiding the
// cursor while it tracks; until then it draws a plain track and handle.
class UPopupSlider
{
public:
    static constexpr int32 kHorizontal = 8;
    static constexpr int32 kVertical = 1;
    // The pixels of travel from minimum to maximum.
    static constexpr int32 kTravel = 128;

    static void popup(UControl* control, const UPoint& global, UValue* value, int32 style);
    // The normalised position for a pointer offset from the popping point.
    static float positionFor(float start, int32 offset);
};
