#pragma once
#include "gui/controls/USwitch.h"

// A switch without a film strip: it draws a button face from the colour
// scheme only while it is pressed, on or (with "rollover") hovered, and
// shows an optional icon at its own size and a title over what lies behind
// it. Always redrawn with its window, never on its own. Main thread.
class UTransparentButton : public USwitchBase
{
    CM_CLASS(UTransparentButton, USwitchBase)

public:
    UTransparentButton(const URect& frame, CmObject* image, int32 style);
    UTransparentButton(const URect& frame, const char* title, int32 style);
    UTransparentButton(const URect& frame, UValue* value, CmObject* image, int32 style, const char* name);

    bool draw(const URect& rect) override;
    bool redraw(const URect& rect) override;
};
