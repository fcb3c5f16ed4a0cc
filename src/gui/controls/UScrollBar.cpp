#include "gui/controls/UScrollBar.h"

UScrollBar::UScrollBar(const URect& frame, int32 style, UValue* value) : UControl(frame, style, value) {}

UScrollBar::~UScrollBar() = default;

CmObject* UScrollBar::clone() const
{
    return new UScrollBar(getFrame(), getStyle(), getValue());
}
