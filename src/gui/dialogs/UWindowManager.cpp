#include "gui/dialogs/UWindowManager.h"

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

void UWindowManager::removeObject(CmObject* object)
{
    objects.remove(object);
}
