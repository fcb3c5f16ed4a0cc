#include "frame/UMenuBar.h"

#include "frame/UMenu.h"

UMenuBar::UMenuBar()
{
    menus.setOwnership(1);
}

UMenuBar::~UMenuBar()
{
    while (menus.getCount() > 0) {
        auto* menu = static_cast<UMenu*>(menus.at(0));
        menu->setParent(nullptr);
        menus.removeAt(0);
    }
}

CmObject* UMenuBar::clone() const
{
    // Copies of a menu bar are not used.
    return nullptr;
}

bool UMenuBar::insertMenu(UMenu* menu, UMenu* before)
{
    if (!menu)
        return true;
    const int32 index = before ? menus.indexOf(before) : -1;
    const bool added = index < 0 ? menus.add(menu) : menus.insertAt(index, menu);
    if (added)
        menu->setParent(this);
    else
        menu->release();
    return true;
}

bool UMenuBar::removeMenu(UMenu* menu)
{
    const int32 index = menus.indexOf(menu);
    if (index >= 0) {
        // Taken out without the bar releasing it: the caller gets the bar's
        // reference.
        menus.setOwnership(0);
        menus.removeAt(index);
        menus.setOwnership(1);
        menu->setParent(nullptr);
    }
    return true;
}

UMenu* UMenuBar::findMenu(const char* title) const
{
    if (!title)
        return nullptr;
    for (int32 i = 0; i < menus.getCount(); ++i) {
        auto* menu = static_cast<UMenu*>(menus.at(i));
        if (FString(menu->getTitle()).compare(title, 2) == 0)
            return menu;
    }
    return nullptr;
}

int32 UMenuBar::getMenuCount() const
{
    return menus.getCount();
}

UMenu* UMenuBar::getMenu(int32 index) const
{
    return static_cast<UMenu*>(menus.at(index));
}
