/*
 * The constructor fits the size to the title, so a clone is fitted first and then given the
 * original's settings.
 */
#include "gui/controls/URadioButton.h"

URadioButton::URadioButton(const URect& frame, UValue* value, const char* buttonTitle)
    : UCustomRadioButton(frame, value, buttonTitle)
{
    sizeToContent();
}

URadioButton::~URadioButton() = default;

CmObject* URadioButton::clone() const
{
    return copySettingsInto(new URadioButton(getFrame(), getValue(), getTitle()));
}
