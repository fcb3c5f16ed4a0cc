#include "skin/FSkinManager.h"

#include "io/FNFileSystem.h"

namespace {

FSkinManager* theSkinManager = nullptr;

}  // namespace

FSkinManager::FSkinManager()
{
    skins.setOwnership(CmContainer::kOwned);
    if (!theSkinManager)
        theSkinManager = this;
}

FSkinManager::~FSkinManager()
{
    if (theSkinManager == this)
        theSkinManager = nullptr;
}

CmObject* FSkinManager::clone() const
{
    return nullptr;
}

FSkinManager* FSkinManager::getInstance()
{
    return theSkinManager;
}

void FSkinManager::deleteInstance()
{
    if (FSkinManager* manager = theSkinManager) {
        theSkinManager = nullptr;
        manager->release();
    }
}

void FSkinManager::addSkin(const FNPath& path)
{
    if (!knowsSkin(path))
        skins.add(new FNPath(path));
}

FNPath* FSkinManager::getSkin(int32 index) const
{
    return index >= 0 && index < skins.getCount() ? static_cast<FNPath*>(skins.at(index)) : nullptr;
}

bool FSkinManager::knowsSkin(const FNPath& path) const
{
    for (int32 i = 0; i < skins.getCount(); ++i)
        if (*static_cast<FNPath*>(skins.at(i)) == path)
            return true;
    return false;
}

bool FSkinManager::checkSkin(const FNPath& path, bool)
{
    FNFileSystem* files = FNFileSystem::getInstance();
    return files && files->fileExists(const_cast<FNPath*>(&path));
}

void FSkinManager::rememberSkin(const FNPath& path, UIDescription*)
{
    addSkin(path);
    for (int32 i = 0; i < skins.getCount(); ++i)
        if (*static_cast<FNPath*>(skins.at(i)) == path)
            current = i;
}

const FNPath* FSkinManager::getCurrentSkin() const
{
    return getSkin(current);
}
