#include "gui/dialogs/UWindowManager.h"

#include "frame/UMenu.h"

namespace {

UWindowManager* theWindowManager = nullptr;

}  // namespace

UWindowManager::UWindowManager()
{
    objects.setOwnership(CmContainer::kNotOwned);
}

UWindowManager::~UWindowManager()
{
    if (theWindowManager == this)
        theWindowManager = nullptr;
}

CmObject* UWindowManager::clone() const
{
    return nullptr;
}

UWindowManager* UWindowManager::getInstance()
{
    if (!theWindowManager)
        theWindowManager = new UWindowManager;
    return theWindowManager;
}

UWindowManager* UWindowManager::findInstance()
{
    return theWindowManager;
}

void UWindowManager::deleteInstance()
{
    if (UWindowManager* manager = theWindowManager) {
        theWindowManager = nullptr;
        manager->release();
    }
}

void UWindowManager::addObject(CmObject* object)
{
    if (object && !objects.contains(object))
        objects.append(object);
}

UMenu* UWindowManager::createLayoutMenu()
{
    auto* menu = new UMenu(nullptr, UMenuItem::kNoCondense);
    addObject(menu);
    return menu;
}

void UWindowManager::removeObject(CmObject* object)
{
    objects.remove(object);
}
