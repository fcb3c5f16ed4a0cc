#pragma once
#include "gui/controls/UTextEdit.h"

// A text field for secret text: the value keeps the clear text, drawing
// shows one "*" per stored byte and the edit field opens as a password
// field, which masks what is typed. Only its own drawing sees the mask
// (a flag of its own, so every style bit keeps its meaning): the value,
// settings and the edit field's synchronisation get the clear text.
// Main thread.
class UPasswordDisplay : public UTextEdit
{
    CM_CLASS(UPasswordDisplay, UTextEdit)

public:
    UPasswordDisplay(const URect& frame, int32 style, UValue* value, const char* title, int32 displayWidth);
    // With a string value of its own holding text.
    UPasswordDisplay(const URect& frame, int32 style, const char* text, const char* title, int32 displayWidth);
    UPasswordDisplay(const UPasswordDisplay&) = delete;
    UPasswordDisplay& operator=(const UPasswordDisplay&) = delete;
    ~UPasswordDisplay() override;

    void getText(FString& out) override;
    void drawText(UDrawPort& port, const URect& rect) override;

private:
    bool masking = false;
};
