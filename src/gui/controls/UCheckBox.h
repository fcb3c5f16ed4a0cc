#pragma once
#include "core/FString.h"
#include "gui/controls/UControl.h"

// A check box with a title; without a value it makes its own. Main thread.
// TODO: the base controls add drawing, toggling and sizing to the title.
class UCheckBox : public UControl
{
    CM_CLASS(UCheckBox, UControl)

public:
    UCheckBox(const URect& frame, UValue* value, const char* title);
    UCheckBox(const UCheckBox&) = delete;
    UCheckBox& operator=(const UCheckBox&) = delete;
    ~UCheckBox() override;

    const char* getTitle() const { return title.text(); }

private:
    FString title;
};
