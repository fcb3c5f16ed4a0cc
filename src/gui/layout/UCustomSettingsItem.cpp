#include "gui/layout/UCustomSettingsItem.h"

UCustomSettingsItem::UCustomSettingsItem(const char* name, const char* title, int16 flags)
    : name(name ? name : ""), title(title ? title : ""), flags(flags)
{
}

CmObject* UCustomSettingsItem::clone() const
{
    return new UCustomSettingsItem(*this);
}

UExtCustomSettingsItem::UExtCustomSettingsItem(const char* name, const char* title, int16 flags)
    : UCustomSettingsItem(name, title, flags)
{
}

UExtCustomSettingsItem::UExtCustomSettingsItem(const UExtCustomSettingsItem& other)
    : UCustomSettingsItem(other), groupName(other.groupName), commandName(other.commandName),
      shortcut(other.shortcut)
{
}

UExtCustomSettingsItem::~UExtCustomSettingsItem()
{
    visibleValue->release();
}

CmObject* UExtCustomSettingsItem::clone() const
{
    return new UExtCustomSettingsItem(*this);
}
