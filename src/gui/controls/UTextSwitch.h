#pragma once
#include "gui/controls/UControl.h"

// A switch that shows a text (its name): each click toggles its value. The
// base of the help switch. Without a value it makes its own. Main thread.
// TODO: the base controls complete it: the switch bases (USwitch,
// USwitchBase) it derives from, its drawing per switch style and the click
// that toggles the value.
class UTextSwitch : public UControl
{
    CM_CLASS(UTextSwitch, UControl)

public:
    UTextSwitch(const URect& frame, int32 style, UValue* value, const char* name, int32 switchStyle = 0);
    UTextSwitch(const UTextSwitch&) = delete;
    UTextSwitch& operator=(const UTextSwitch&) = delete;
    ~UTextSwitch() override;

    int32 getSwitchStyle() const { return switchStyle; }

private:
    int32 switchStyle;
};
