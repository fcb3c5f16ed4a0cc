#pragma once
#include "gui/controls/UOptionMenu.h"

// The option menu of a preset list value: shows the current preset's name
// and pops up the value's presets. Main thread.
// TODO: the preset option menu and preset view bring the value's own menu
// with sub-lists and commands, and the preset view around it; until then it
// is a plain option menu over the value's range.
class UPresetOptionMenu : public UOptionMenu
{
    CM_CLASS(UPresetOptionMenu, UOptionMenu)

public:
    UPresetOptionMenu(const URect& frame, int32 style, UValue* value, const char* title);
    UPresetOptionMenu(const UPresetOptionMenu&) = delete;
    UPresetOptionMenu& operator=(const UPresetOptionMenu&) = delete;
    ~UPresetOptionMenu() override;
};
