#include "gui/dialogs/UPresetOptionMenu.h"

UPresetOptionMenu::UPresetOptionMenu(const URect& frame, int32 style, UValue* value, const char* title)
    : UOptionMenu(frame, style, value, title, 0)
{
}

UPresetOptionMenu::~UPresetOptionMenu() = default;

CmObject* UPresetOptionMenu::clone() const
{
    auto* copy = new UPresetOptionMenu(getFrame(), getStyle(), getValue(), getName().text());
    copyDisplayTo(*copy);
    return copy;
}
