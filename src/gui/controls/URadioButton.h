#pragma once
#include "core/FString.h"
#include "gui/controls/UControl.h"

// A radio button with a title; without a value it makes its own. Main
// thread.
// TODO: the knobs, sliders and boxes add drawing and the group behaviour.
class URadioButton : public UControl
{
    CM_CLASS(URadioButton, UControl)

public:
    URadioButton(const URect& frame, UValue* value, const char* title);
    URadioButton(const URadioButton&) = delete;
    URadioButton& operator=(const URadioButton&) = delete;
    ~URadioButton() override;

    const char* getTitle() const { return title.text(); }

private:
    FString title;
};
