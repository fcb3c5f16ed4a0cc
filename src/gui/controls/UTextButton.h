#pragma once
#include "core/FString.h"
#include "gui/controls/UControl.h"

// A push button whose text is its title; without a value it makes its own.
// Main thread.
// TODO: the base controls add drawing, pressing and the default-button look.
class UTextButton : public UControl
{
    CM_CLASS(UTextButton, UControl)

public:
    UTextButton(const URect& frame, int32 style, UValue* value, const char* title);
    UTextButton(const UTextButton&) = delete;
    UTextButton& operator=(const UTextButton&) = delete;
    ~UTextButton() override;

    const char* getTitle() const { return title.text(); }

private:
    FString title;
};
