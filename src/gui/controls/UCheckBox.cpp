#include "gui/controls/UCheckBox.h"

UCheckBox::UCheckBox(const URect& frame, UValue* value, const char* boxTitle) : UControl(frame, 0, value)
{
    title = boxTitle ? boxTitle : "";
}

UCheckBox::~UCheckBox() = default;

CmObject* UCheckBox::clone() const
{
    return new UCheckBox(getFrame(), getValue(), title.text());
}
