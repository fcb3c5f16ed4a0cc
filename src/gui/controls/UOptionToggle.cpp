#include "gui/controls/UOptionToggle.h"

#include "gui/values/UStringValue.h"

CmObject* UOptionToggle::clone() const
{
    return nullptr;
}

UOptionToggle::UOptionToggle(const URect& frame, int32 style, UStringListValue* value, const char* name,
                             int32 textWidth)
    : UControl(frame, style, value, name), textWidth(textWidth)
{
}

UOptionToggle::~UOptionToggle() = default;
