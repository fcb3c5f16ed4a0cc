#include "core/FPluginComponent.h"

#include "core/CmDelegatingUnknown.h"
#include "core/FComponentRegistry.h"
#include "core/FModule.h"
#include "core/FPlugClassInfo.h"
#include "core/IPlugFactory.h"
#include "io/FNPath.h"

FPluginComponent::FPluginComponent(FModule* owner, const FPlugClassInfo2& record) : module(owner)
{
    // Record texts come from a module (or the settings): never read past a field.
    FModule::readRecordText(name, record.name);
    FModule::readRecordText(category, record.category);
    FModule::readRecordText(subCategories, record.subCategories);
    FModule::readRecordText(version, record.version);
    FModule::readRecordText(sdkVersion, record.sdkVersion);
    FModule::readRecordText(vendor, record.vendor);
    classId.assign(record.cid);
    classFlags = record.classFlags;
    cardinality = record.cardinality == 1 ? 1 : kPlugManyInstances;
}

FPluginComponent::FPluginComponent(const FPluginComponent& other)
    : FComponentDescription(other), module(other.module), path(other.path), vendor(other.vendor)
{
    if (path)
        path->addRef();
}

FPluginComponent::~FPluginComponent()
{
    if (path)
        path->release();
}

CmObject* FPluginComponent::clone() const
{
    return new FPluginComponent(*this);
}

void FPluginComponent::setClassPath(FNPath* classPath)
{
    if (classPath)
        classPath->addRef();
    if (path)
        path->release();
    path = classPath;
}

const char* FPluginComponent::getVendor() const
{
    if (!vendor.isEmpty() || !module)
        return vendor.text();
    module->getVendor(answer);
    return answer.text();
}

const char* FPluginComponent::getUrl() const
{
    if (!vendor.isEmpty() || !module)
        return "";
    module->getUrl(answer);
    return answer.text();
}

const char* FPluginComponent::getEmail() const
{
    if (!vendor.isEmpty() || !module)
        return "";
    module->getEmail(answer);
    return answer.text();
}

FPath* FPluginComponent::getPath() const
{
    if (path)
        return path;
    return module ? module->getPath() : nullptr;
}

const char* FPluginComponent::getFileName() const
{
    FPath* file = getPath();
    if (!file)
        return "";
    answer = file->getName();
    return answer.text();
}

FUnknown* FPluginComponent::makeInstance()
{
    if (!module)
        return nullptr;
    IPlugFactory* factory = module->getFactory(true);
    if (!factory)
        return nullptr;
    void* object = nullptr;
    if (factory->createInstance(classId.bytes(), FUnknown::iid.bytes(), &object) != 0 || !object)
        return nullptr;
    return static_cast<FUnknown*>(object);
}

CmObject* FPluginComponent::createInstance(CmObject*)
{
    FUnknown* object = makeInstance();
    if (!object)
        return nullptr;
    auto* wrapper = new CmDelegatingUnknown(object, module);

    bool wrapperFailed = false;
    CmLinkedList& wrappers = FComponentRegistry::getWrappers();
    for (int32 i = 0; i < wrappers.getCount(); ++i) {
        auto* plugWrapper = static_cast<FPluginWrapper*>(wrappers.at(i));
        if (!plugWrapper->appliesToCategory(category.text()) && !plugWrapper->appliesToObject(object))
            continue;
        if (CmObject* handedOut = plugWrapper->getFunction() ? plugWrapper->getFunction()(wrapper, this) : nullptr) {
            available = true;
            return handedOut;
        }
        wrapperFailed = true;
    }
    if (wrapperFailed) {
        wrapper->release();
        return nullptr;
    }
    available = true;
    return wrapper;
}

FUnknown* FPluginComponent::createPluginInstance(bool wrap)
{
    FUnknown* object = makeInstance();
    if (!object || !wrap)
        return object;
    return new CmDelegatingUnknown(object, module);
}
