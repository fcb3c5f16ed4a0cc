#pragma once
#include "gui/controls/UCustomCheckBox.h"

// The standard check box the colour scheme hands out: the theme's check box
// whose width always follows its title. Main thread.
class UCheckBox : public UCustomCheckBox
{
    CM_CLASS(UCheckBox, UCustomCheckBox)

public:
    UCheckBox(const URect& frame, UValue* value, const char* title);
    UCheckBox(const UCheckBox&) = delete;
    UCheckBox& operator=(const UCheckBox&) = delete;
    ~UCheckBox() override;
};
