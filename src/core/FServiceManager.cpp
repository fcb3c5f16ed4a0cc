#include "core/FServiceManager.h"

#include "containers/CmContainer.h"
#include "core/FComponentDescription.h"
#include "core/FComponentRegistry.h"
#include "core/IPlugBase.h"
#include "core/UPluginContext.h"
#include "frame/UApplication.h"

namespace {

FServiceManager* globalManager = nullptr;

FUnknown* hostContext()
{
    return pluginContext->asUnknown();
}

}  // namespace

// --- FServiceCategory --------------------------------------------------------

CmObject* FServiceCategory::clone() const
{
    return new FServiceCategory(*this);
}

// --- FServicePlug ------------------------------------------------------------

FServicePlug::FServicePlug(IPlugBase* plugBase, FUnknown* object, const FUID& id)
    : plug(plugBase), instance(object), classId(id)
{
}

FServicePlug::~FServicePlug()
{
    if (plug) {
        plug->terminate();
        plug->release();
    }
    if (instance)
        instance->release();
}

CmObject* FServicePlug::clone() const
{
    // A running service cannot be duplicated: a copy would terminate it a
    // second time.
    return nullptr;
}

void FServicePlug::dropPlug()
{
    if (plug)
        plug->release();
    plug = nullptr;
}

// --- FServiceManager ---------------------------------------------------------

FServiceManager::FServiceManager()
{
    categories.setOwnership(1);
    services.setOwnership(1);
    addCategory("Service", hostContext());
}

FServiceManager::FServiceManager(const FServiceManager& other) : CmObject(other), categories(other.categories)
{
    // The copy starts no services of its own: sharing the running plugs
    // would terminate each service twice.
    services.setOwnership(1);
}

FServiceManager::~FServiceManager()
{
    if (globalManager == this)
        globalManager = nullptr;
    // Each plug terminates its service when released.
    services.removeAll();
}

CmObject* FServiceManager::clone() const
{
    return new FServiceManager(*this);
}

void FServiceManager::create()
{
    if (!globalManager)
        globalManager = new FServiceManager;
}

FServiceManager* FServiceManager::getInstance()
{
    return globalManager;
}

void FServiceManager::destroy()
{
    if (FServiceManager* manager = globalManager) {
        globalManager = nullptr;
        manager->release();
    }
}

void FServiceManager::addCategory(const char* name, FUnknown* context)
{
    const int32 count = categories.getCount();
    for (int32 i = 0; i < count; ++i) {
        auto* category = static_cast<FServiceCategory*>(categories.at(i));
        if (FString(category->getName()).compare(name ? name : "", 0) == 0) {
            if (context)
                category->setContext(context);
            return;
        }
    }
    auto* category = new FServiceCategory(name, context ? context : hostContext());
    if (!categories.append(category))
        category->release();
}

bool FServiceManager::startService(FComponentDescription* description, FUnknown* context)
{
    if (!description)
        return false;
    FUnknown* instance = description->createInstance(nullptr);
    if (!instance)
        return false;
    void* face = nullptr;
    if (instance->queryInterface(IPlugBase::iid.bytes(), &face) != 0 || !face) {
        instance->release();
        return false;
    }
    auto* plug = static_cast<IPlugBase*>(face);
    if (UApplication* application = UApplication::getApplication())
        application->setSplashText(description->getName());
    if (plug->initialize(context) == 0) {
        auto* entry = new FServicePlug(plug, instance, description->getClassID());
        if (services.append(entry))
            return true;
        entry->release();  // terminates the service again
        return false;
    }
    plug->terminate();
    plug->release();
    instance->release();
    return false;
}

int32 FServiceManager::startServices()
{
    FComponentRegistry* registry = FComponentRegistry::instance();
    int32 started = 0;
    const int32 categoryCount = categories.getCount();
    for (int32 c = 0; c < categoryCount; ++c) {
        auto* category = static_cast<FServiceCategory*>(categories.at(c));
        const int32 classCount = registry->countClasses(category->getName());
        for (int32 i = 0; i < classCount; ++i) {
            FComponentDescription* description = registry->findClass(category->getName(), i);
            if (!description || !description->isAvailable())
                continue;
            if (startService(description, category->getContext()))
                ++started;
            else
                description->setAvailable(false);
        }
    }
    return started;
}

bool FServiceManager::activateService(const FUID& classId)
{
    if (findPlug(classId))
        return false;
    FComponentDescription* description = FComponentRegistry::instance()->findClassByID(classId);
    if (!description)
        return false;
    const int32 count = categories.getCount();
    for (int32 i = 0; i < count; ++i) {
        auto* category = static_cast<FServiceCategory*>(categories.at(i));
        if (FString(category->getName()).compare(description->getCategory(), 0) != 0)
            continue;
        if (startService(description, category->getContext()))
            return true;
    }
    return false;
}

bool FServiceManager::deactivateService(const FUID& classId)
{
    FServicePlug* entry = findPlug(classId);
    if (!entry)
        return false;
    if (IPlugBase* plug = entry->getPlug()) {
        if (plug->terminate() != 0)
            return false;
        // Terminated already: the plug must not terminate it again.
        entry->dropPlug();
    }
    services.remove(entry);
    return true;
}

bool FServiceManager::stopServices()
{
    services.removeAll();
    return true;
}

IPlugBase* FServiceManager::getServiceObject(const FUID& classId) const
{
    FServicePlug* entry = findPlug(classId);
    return entry ? entry->getPlug() : nullptr;
}

void FServiceManager::collectServices(CmContainer& container) const
{
    FComponentRegistry* registry = FComponentRegistry::instance();
    const int32 categoryCount = categories.getCount();
    for (int32 c = 0; c < categoryCount; ++c) {
        const char* name = static_cast<FServiceCategory*>(categories.at(c))->getName();
        const int32 classCount = registry->countClasses(name);
        for (int32 i = 0; i < classCount; ++i)
            if (FComponentDescription* description = registry->findClass(name, i))
                container.add(description);
    }
}

void FServiceManager::saveAvailability()
{
    FComponentRegistry* registry = FComponentRegistry::instance();
    const int32 categoryCount = categories.getCount();
    for (int32 c = 0; c < categoryCount; ++c)
        registry->saveAvailability(static_cast<FServiceCategory*>(categories.at(c))->getName());
}

FServicePlug* FServiceManager::findPlug(const FUID& classId) const
{
    const int32 count = services.getCount();
    for (int32 i = 0; i < count; ++i) {
        auto* entry = static_cast<FServicePlug*>(services.at(i));
        if (entry->getClassID() == classId)
            return entry;
    }
    return nullptr;
}
