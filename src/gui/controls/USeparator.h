#pragma once
#include "gui/views/UView.h"

// A line between groups of a form: draws its colour scheme's separator over
// its whole rectangle, so it follows the look of the window it is in. Set
// to a new frame with redraw, it is drawn anew whole. Main thread.
class USeparator : public UView
{
    CM_CLASS(USeparator, UView)

public:
    explicit USeparator(const URect& frame);

    bool setFrame(const URect& rect, bool redraw = true) override;
    bool drawBackground(const URect& rect) override;
};
