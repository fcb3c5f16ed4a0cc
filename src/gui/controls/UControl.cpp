#include "gui/controls/UControl.h"

#include "gui/values/UValue.h"

UControl::UControl(const URect& frame, int32 controlStyle, UValue* controlValue, const char* name)
    : UView(frame, name), style(controlStyle)
{
    if (controlValue)
    {
        value = controlValue;
        value->addRef();
    }
    else
        value = new UValue;
}

UControl::~UControl()
{
    if (value)
        value->release();
}

CmObject* UControl::clone() const
{
    return new UControl(getFrame(), style, value, getName().text());
}
