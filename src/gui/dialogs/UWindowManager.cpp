#include "gui/dialogs/UWindowManager.h"

#include "frame/UMenu.h"

UWindowManager::UWindowManager()
{
    layoutMenus.setOwnership(CmContainer::kNotOwned);
}

UWindowManager* UWindowManager::getInstance()
{
    static UWindowManager* manager = new UWindowManager;  // kept to the end of the run
    return manager;
}

CmObject* UWindowManager::clone() const
{
    return nullptr;  // one per process
}

UMenu* UWindowManager::createLayoutMenu()
{
    auto* menu = new UMenu(nullptr, UMenuItem::kNoCondense);
    layoutMenus.add(menu);
    return menu;
}

void UWindowManager::removeObject(CmObject* object)
{
    layoutMenus.remove(object);
}
