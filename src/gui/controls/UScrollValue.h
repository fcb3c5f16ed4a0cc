#pragma once
#include "gui/values/UIntValue.h"

// The integer value of a scroll position: its range is the scrollable
// extent in the owner's units and its step the amount the page keys move it
// (UScrollView::scrollStep). Main thread.
// TODO: the scroll controls add the optional animation (startAnimation and
// the animation object that gives the value to set now).
class UScrollValue : public UIntValue
{
    CM_CLASS(UScrollValue, UIntValue)

public:
    UScrollValue() = default;
    // The value starts at min; the step is 1.
    UScrollValue(int32 min, int32 max) : UIntValue(min, max) {}
    UScrollValue(const UScrollValue& other) = default;

    int32 getStep() const { return step; }
    void setStep(int32 value) { step = value; }

private:
    int32 step = 1;
};
