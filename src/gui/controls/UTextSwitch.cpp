#include "gui/controls/UTextSwitch.h"

CmObject* UTextSwitch::clone() const
{
    return nullptr;
}

UTextSwitch::UTextSwitch(const URect& frame, int32 style, UValue* value, const char* name, int32 switchStyle)
    : UControl(frame, style, value, name), switchStyle(switchStyle)
{
}

UTextSwitch::~UTextSwitch() = default;
