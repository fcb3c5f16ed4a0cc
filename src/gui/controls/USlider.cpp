#include "gui/controls/USlider.h"

USlider::USlider(const URect& frame, int32 style, UValue* value) : UControl(frame, style, value) {}

USlider::~USlider() = default;

CmObject* USlider::clone() const
{
    return new USlider(getFrame(), getStyle(), getValue());
}
