#pragma once
#include "gui/controls/UControl.h"

// A slider over a value; without a value it makes its own. Main thread.
// TODO: the knobs, sliders and boxes add drawing and tracking.
class USlider : public UControl
{
    CM_CLASS(USlider, UControl)

public:
    USlider(const URect& frame, int32 style, UValue* value);
    USlider(const USlider&) = delete;
    USlider& operator=(const USlider&) = delete;
    ~USlider() override;
};
