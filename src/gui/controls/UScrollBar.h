#pragma once
#include "gui/controls/UControl.h"

// A scroll bar over a value; without a value it makes its own. Main thread.
// TODO: the knobs, sliders and boxes add drawing and tracking.
class UScrollBar : public UControl
{
    CM_CLASS(UScrollBar, UControl)

public:
    UScrollBar(const URect& frame, int32 style, UValue* value);
    UScrollBar(const UScrollBar&) = delete;
    UScrollBar& operator=(const UScrollBar&) = delete;
    ~UScrollBar() override;
};
