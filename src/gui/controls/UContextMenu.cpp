#include "gui/controls/UContextMenu.h"

CmObject* UContextMenu::clone() const
{
    return nullptr;
}

UContextMenu::UContextMenu(const char* menuName, UWindow* owner) : name(menuName ? menuName : ""), window(owner) {}

bool UContextMenu::popup(UView*)
{
    // An empty menu: nothing to choose.
    return false;
}
