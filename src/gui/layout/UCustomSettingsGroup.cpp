#include "gui/layout/UCustomSettingsGroup.h"

UCustomSettingsGroup::UCustomSettingsGroup(const char* name, const char* parentName, int16 style, uint32 attach)
    : name(name ? name : ""), parentName(parentName ? parentName : ""), attach(attach), style(style)
{
}

UCustomSettingsGroup::UCustomSettingsGroup(const UCustomSettingsGroup& other)
    : CmObject(other), name(other.name), parentName(other.parentName), attach(other.attach), style(other.style)
{
}

CmObject* UCustomSettingsGroup::clone() const
{
    return new UCustomSettingsGroup(*this);
}
