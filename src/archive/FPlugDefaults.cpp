#include "archive/FPlugDefaults.h"

#include <cstring>

#include "core/FHostClasses.h"

constinit const FUID IPlugDefaults::iid(0x16F53ECD, 0xF4CC455A, 0xB765DA9F, 0x70E53E53);

namespace {

FUnknown* providePlugDefaults()
{
    return FPlugDefaults::create();
}

// Each component that asks gets a pool of its own.
const bool offeredToComponents = [] {
    addStartupFunction([] { FHostClasses::addClass(IPlugDefaults::iid, providePlugDefaults); });
    return true;
}();

}  // namespace

CmObject* FPlugDefaults::clone() const
{
    return new FPlugDefaults(*this);
}

IPlugDefaults* FPlugDefaults::create()
{
    return new FPlugDefaults;
}

int32 FPlugDefaults::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IPlugDefaults::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IPlugDefaults*>(this);
        return 0;
    }
    return FDefaultPool::queryInterface(iid, obj);
}

int32 FPlugDefaults::addRef()
{
    return CmObject::addRef();
}

int32 FPlugDefaults::release()
{
    return CmObject::release();
}

bool FPlugDefaults::isPlainFileName(const char* fileName)
{
    // The name comes from a component: it may only name a file directly in
    // the settings folder, never a path elsewhere or a hidden file.
    if (!fileName || !*fileName || fileName[0] == '.')
        return false;
    return std::strchr(fileName, '/') == nullptr;
}

bool FPlugDefaults::load(const char* fileName, const char* rootName)
{
    if (!isPlainFileName(fileName) || !rootName || !*rootName)
        return false;
    return readDocument(fileName, rootName);
}

bool FPlugDefaults::save(const char* fileName, const char* rootName)
{
    if (!isPlainFileName(fileName) || !rootName || !*rootName)
        return false;
    return writeDocument(fileName, rootName);
}
