#include "gui/controls/UContextMenu.h"

CmObject* UContextMenu::clone() const
{
    return nullptr;
}

UContextMenu::UContextMenu(const char* menuName, UWindow* owner) : name(menuName ? menuName : ""), window(owner) {}

UMenuItem* UContextMenu::appendItem(const char* title, int32 tag, CmObject* target, CmObject* icon, uint32 flags)
{
    return items.appendItem(title, tag, target, icon, flags);
}

bool UContextMenu::popup(UView*)
{
    // An empty menu: nothing to choose.
    return false;
}
