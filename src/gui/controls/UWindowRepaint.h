#pragma once
#include "core/FTypes.h"

class URect;
class UView;

// The repaint of a view that is never painted alone because what lies
// behind it shows through (bitmap lettering, a round knob, a scrolling
// strip): the area is invalidated and, unless the window defers drawing,
// the window draws itself at once. Main thread.
class UWindowRepaint
{
public:
    // Nothing for a hidden view. whole invalidates all of the view rather
    // than rect (while drawing is deferred only rect is invalidated).
    static bool redrawWithBackground(UView& view, const URect& rect, bool whole);
};
