#include "gui/controls/URadioButton.h"

URadioButton::URadioButton(const URect& frame, UValue* value, const char* buttonTitle) : UControl(frame, 0, value)
{
    title = buttonTitle ? buttonTitle : "";
}

URadioButton::~URadioButton() = default;

CmObject* URadioButton::clone() const
{
    return new URadioButton(getFrame(), getValue(), title.text());
}
