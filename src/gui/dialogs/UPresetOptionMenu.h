#pragma once
#include "gui/controls/UOptionMenu.h"

// The option menu of a preset list value: shows the current preset's name
// and always pops up below itself. When the list has sub-lists the pop-up
// is the value's own hierarchical preset menu; otherwise the plain option
// menu of the value's presets. A double click on a modifiable current
// preset renames it. Main thread.
class UPresetOptionMenu : public UOptionMenu
{
    CM_CLASS(UPresetOptionMenu, UOptionMenu)

public:
    // The style gets kPopDown added; the control has no name of its own.
    UPresetOptionMenu(const URect& frame, int32 style, UValue* value);
    UPresetOptionMenu(const UPresetOptionMenu&) = delete;
    UPresetOptionMenu& operator=(const UPresetOptionMenu&) = delete;
    ~UPresetOptionMenu() override;

    bool onMouseDown(const UPoint& where) override;
};
