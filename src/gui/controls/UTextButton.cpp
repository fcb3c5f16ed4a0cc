#include "gui/controls/UTextButton.h"

UTextButton::UTextButton(const URect& frame, int32 style, UValue* value, const char* buttonTitle)
    : UControl(frame, style, value)
{
    title = buttonTitle ? buttonTitle : "";
}

UTextButton::~UTextButton() = default;

CmObject* UTextButton::clone() const
{
    return new UTextButton(getFrame(), getStyle(), getValue(), title.text());
}
