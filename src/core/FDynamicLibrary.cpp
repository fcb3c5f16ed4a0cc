#include "core/FDynamicLibrary.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/loader/LoadableCode.h"

namespace {

// Any object of this unit tells the platform which image holds the loader.
const char imageAnchor = 0;

bool fitsWorkingBuffer(const char* path, bool appendSuffix)
{
    const std::size_t suffix = appendSuffix ? std::max(std::strlen(tw::platform::bundleSuffix),
                                                       std::strlen(tw::platform::sharedObjectSuffix))
                                            : 0;
    return std::strlen(path) + suffix < static_cast<std::size_t>(FDynamicLibrary::kWorkingPathSize);
}

}  // namespace

FDynamicLibrary::FDynamicLibrary(const char* path, bool appendSuffix) : loaded(false), handle(nullptr), isBundle(false)
{
    if (!path || !fitsWorkingBuffer(path, appendSuffix))
        return;

    FTypes::String working(path);
    if (appendSuffix)
        working.append(tw::platform::bundleSuffix);
    if (tw::platform::Bundle* found = tw::platform::openBundle(working.text())) {
        if (tw::platform::loadBundleCode(found)) {
            isBundle = true;
            handle = found;
        } else {
            tw::platform::releaseBundle(found, tw::platform::LastHolder::KeepCode);
        }
    }

    if (!isBundle) {
        working = path;
        if (appendSuffix)
            working.append(tw::platform::sharedObjectSuffix);
        FTypes::String image;
        if (working.text()[0] != '/' && getImagePath(image)) {
            const char* lastSlash = std::strrchr(image.text(), '/');
            FTypes::String beside(image.text(), lastSlash ? static_cast<int32>(lastSlash - image.text() + 1) : 0);
            beside.appendString(working);
            handle = tw::platform::loadSharedObject(beside.text());
        }
        if (!handle)
            handle = tw::platform::loadSharedObject(working.text());
    }
    loaded = handle != nullptr;
}

FDynamicLibrary::~FDynamicLibrary()
{
    if (!loaded)
        return;
    // The platform checks for the last holder and unloads under its own lock,
    // so two loaders of one bundle going away on two threads cannot both
    // miss (or both take) the unload.
    if (isBundle)
        tw::platform::releaseBundle(bundle(), tw::platform::LastHolder::UnloadCode);
    handle = nullptr;
}

void* FDynamicLibrary::getFunctionPointer(const char* name) const
{
    if (!loaded || !name)
        return nullptr;
    if (isBundle)
        return tw::platform::findBundleSymbol(bundle(), name);
    return tw::platform::findSharedObjectSymbol(handle, name);
}

bool FDynamicLibrary::getImagePath(FTypes::String& path)
{
    std::string found;
    if (!tw::platform::imagePathOf(&imageAnchor, found))
        return false;
    path.assign(found.c_str(), static_cast<int32>(found.size()));
    return true;
}

tw::platform::Bundle* FDynamicLibrary::bundle() const
{
    return static_cast<tw::platform::Bundle*>(handle);
}
