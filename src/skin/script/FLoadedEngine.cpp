/*
 * Holds the engine references and the pointer behind getGlobal; a later list works like the first
 * but stays private to its maker.
 */
#include "skin/script/FLoadedEngine.h"

#include "skin/script/IScriptEngine.h"

namespace {
FLoadedEngineList* globalList = nullptr;
}  // namespace

FLoadedEngine::FLoadedEngine(IScriptEngine* loaded, CmObject* instance) : engine(loaded), component(instance) {}

FLoadedEngine::~FLoadedEngine()
{
    // Either pointer may be null; the engine goes before the component it came from.
    if (engine)
        engine->release();
    if (component)
        component->release();
}

CmObject* FLoadedEngine::clone() const
{
    return nullptr;
}

FLoadedEngineList::FLoadedEngineList()
{
    setOwnership(kOwned);
    if (!globalList)
        globalList = this;
}

FLoadedEngineList::~FLoadedEngineList()
{
    // Emptied first, so getGlobal still answers this list while its records are being removed.
    removeAll();
    if (globalList == this)
        globalList = nullptr;
}

CmObject* FLoadedEngineList::clone() const
{
    return nullptr;
}

FLoadedEngineList* FLoadedEngineList::getGlobal()
{
    return globalList;
}

FLoadedEngine* FLoadedEngineList::first() const
{
    return getCount() > 0 ? static_cast<FLoadedEngine*>(at(0)) : nullptr;
}
