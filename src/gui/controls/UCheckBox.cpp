/*
 * Gives the themed check box a width fitted to its title as soon as it is built.
 */
#include "gui/controls/UCheckBox.h"

CmObject* UCheckBox::clone() const
{
    return copySettingsInto(new UCheckBox(getFrame(), getValue(), getTitle()));
}

UCheckBox::UCheckBox(const URect& frame, UValue* value, const char* boxTitle) : UCustomCheckBox(frame, value, boxTitle)
{
    sizeToContent();
}

UCheckBox::~UCheckBox() = default;
