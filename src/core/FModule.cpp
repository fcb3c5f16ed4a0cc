#include "core/FModule.h"

#include <cstring>

#include "core/IPlugFactory.h"
#include "io/FNPath.h"
#include "platform/loader/LoadableCode.h"

CM_REGISTER_CLASS(FModuleBase, CmObject, 0);
CM_REGISTER_CLASS(FModule, FModuleBase, 0);

namespace {

// The exported functions every module offers, by their C names.
constexpr char kBundleEntry[] = "bundleEntry";
constexpr char kBundleExit[] = "bundleExit";
constexpr char kGetPluginFactory[] = "GetPluginFactory";

// bundleEntry receives the loader's handle of the bundle; its result and
// bundleExit's are not used.
using BundleEntryFunction = bool (*)(void* bundle);
using BundleExitFunction = bool (*)();
using GetPluginFactoryFunction = IPlugFactory* (*)();

template <typename Function>
Function functionFrom(void* address)
{
    return reinterpret_cast<Function>(address);
}

}  // namespace

// ---- FModuleBase ------------------------------------------------------------------------

FModuleBase::FModuleBase(const FPath* modulePath)
    : path(modulePath ? static_cast<FPath*>(modulePath->clone()) : nullptr)
{
}

FModuleBase::FModuleBase(const FModuleBase& other)
    : CmObject(other), path(other.path ? static_cast<FPath*>(other.path->clone()) : nullptr)
{
}

FModuleBase::~FModuleBase()
{
    // A subclass has unloaded already; a plain module gives its hold back
    // here, keeping the code mapped when objects of it still live.
    if (bundle) {
        if (useCount <= 0) {
            if (auto exitFunction = functionFrom<BundleExitFunction>(getFunctionPointer(kBundleExit)))
                exitFunction();
            dropBundle(true);
        } else {
            dropBundle(false);
        }
    }
    if (path)
        path->release();
}

CmObject* FModuleBase::clone() const
{
    return new FModuleBase(*this);
}

bool FModuleBase::isEqual(const CmObject* other) const
{
    if (!other || !other->isKindOf("FModuleBase"))
        return CmObject::isEqual(other);
    const FPath* otherPath = static_cast<const FModuleBase*>(other)->path;
    if (!path || !otherPath)
        return !path && !otherPath;
    return path->isEqual(otherPath);
}

int32 FModuleBase::addUser(CmObject*)
{
    // Each living object holds the module, so the module (and with it the
    // code) outlives every object made from it, even past the manager.
    addRef();
    return ++useCount;
}

int32 FModuleBase::removeUser(CmObject*)
{
    if (useCount <= 0) {
        // A use that was never added: counting below 0 would make the next
        // real object look like none, and its code could be unmapped.
        useCount = 0;
        return 0;
    }
    const int32 count = --useCount;
    release();  // may delete this module: nothing is touched afterwards
    return count;
}

void FModuleBase::getName(FString& name) const
{
    name.assign("", 0);
    if (path)
        path->getNameWithoutExtension(name, false);
}

bool FModuleBase::load()
{
    if (path && path->isKindOf("FNPath")) {
        if (bundle) {
            if (onLoad())
                return true;
        } else {
            char posix[FNPath::kPosixBufferSize];
            tw::platform::Bundle* opened =
                static_cast<FNPath*>(path)->getPosixPath(posix, sizeof posix) ? tw::platform::openBundle(posix) : nullptr;
            if (opened && !tw::platform::loadBundleCode(opened)) {
                tw::platform::releaseBundle(opened, tw::platform::LastHolder::KeepCode);
                opened = nullptr;
            }
            if (opened) {
                auto entry = functionFrom<BundleEntryFunction>(tw::platform::findBundleSymbol(opened, kBundleEntry));
                if (!entry) {
                    tw::platform::releaseBundle(opened, tw::platform::LastHolder::UnloadCode);
                } else {
                    bundle = opened;
                    resourceMap = 0;  // no resource maps on this platform
                    entry(bundle);
                    if (onLoad())
                        return true;
                }
            }
        }
    }
    unload();
    return false;
}

void FModuleBase::unload()
{
    if (!bundle || useCount > 0)
        return;
    onUnload();
    if (auto exitFunction = functionFrom<BundleExitFunction>(getFunctionPointer(kBundleExit)))
        exitFunction();
    resourceMap = 0;
    dropBundle(true);
    useCount = 0;
}

bool FModuleBase::onLoad()
{
    return true;
}

void FModuleBase::onUnload() {}

void* FModuleBase::getFunctionPointer(const char* name) const
{
    if (!bundle || !name)
        return nullptr;
    return tw::platform::findBundleSymbol(bundle, name);
}

void FModuleBase::dropBundle(bool unmapCode)
{
    if (!bundle)
        return;
    tw::platform::releaseBundle(bundle,
                                unmapCode ? tw::platform::LastHolder::UnloadCode : tw::platform::LastHolder::KeepCode);
    bundle = nullptr;
}

// ---- FModule ----------------------------------------------------------------------------

FModule::FModule(const FPath* modulePath) : FModuleBase(modulePath) {}

FModule::FModule(const FModule& other) : FModuleBase(other), factoryInfo(other.factoryInfo) {}

FModule::~FModule()
{
    unload();
    // Still loaded only while objects of the module live: the factory goes,
    // the code stays mapped (the base keeps it so).
    if (factory) {
        factory->release();
        factory = nullptr;
    }
}

CmObject* FModule::clone() const
{
    return new FModule(*this);
}

IPlugFactory* FModule::getFactory(bool loadIfNeeded)
{
    if (!factory && loadIfNeeded)
        load();
    return factory;
}

void FModule::setFactoryInfo(const FPlugFactoryInfo& info)
{
    std::memcpy(&factoryInfo, &info, sizeof factoryInfo);
}

void FModule::getVendor(FString& text) const
{
    readRecordText(text, factoryInfo.vendor);
}

void FModule::getUrl(FString& text) const
{
    readRecordText(text, factoryInfo.url);
}

void FModule::getEmail(FString& text) const
{
    readRecordText(text, factoryInfo.email);
}

void FModule::readRecordText(FTypes::String& text, const char* field, int32 size)
{
    if (!field || size <= 0) {
        text.assign("", 0);
        return;
    }
    const void* end = std::memchr(field, 0, static_cast<std::size_t>(size));
    const int32 length = end ? static_cast<int32>(static_cast<const char*>(end) - field) : size;
    text.assign(field, length);
}

bool FModule::onLoad()
{
    auto getFactoryFunction = functionFrom<GetPluginFactoryFunction>(getFunctionPointer(kGetPluginFactory));
    if (!getFactoryFunction)
        return false;
    IPlugFactory* fresh = getFactoryFunction();
    if (factory)
        factory->release();
    factory = fresh;
    return factory != nullptr;
}

void FModule::onUnload()
{
    if (factory) {
        factory->release();
        factory = nullptr;
    }
}
