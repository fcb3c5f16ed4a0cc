#pragma once
#include "gui/controls/UCustomCheckBox.h"

// The standard radio button the colour scheme hands out: the theme's radio
// button, sized to its title when built. Main thread.
class URadioButton : public UCustomRadioButton
{
    CM_CLASS(URadioButton, UCustomRadioButton)

public:
    URadioButton(const URect& frame, UValue* value, const char* title);
    URadioButton(const URadioButton&) = delete;
    URadioButton& operator=(const URadioButton&) = delete;
    ~URadioButton() override;
};
