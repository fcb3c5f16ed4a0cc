#include "core/FHostObject.h"

#include <atomic>
#include <chrono>

#include "core/CmObject.h"

namespace {

FUID makePrivateIid()
{
    FUID id;
    if (id.createNew() && id.isSet())
        return id;
    // Without the platform's random source: a mix of the clock and an
    // address, still never the all-zero identifier nor a published one.
    const auto now = static_cast<uint64>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto where = static_cast<uint64>(reinterpret_cast<std::uintptr_t>(&id));
    return FUID(uint32(now >> 32) | 0x80000000u, uint32(now), uint32(where >> 32), uint32(where) ^ 0x5A5A5A5Au);
}

}  // namespace

const FUID& hostObjectIid()
{
    static const FUID id = makePrivateIid();
    return id;
}

CmObject* findHostObject(FUnknown* unknown)
{
    if (!unknown)
        return nullptr;
    void* behind = nullptr;
    if (unknown->queryInterface(hostObjectIid().bytes(), &behind) != 0 || !behind)
        return nullptr;
    return static_cast<CmObject*>(static_cast<FUnknown*>(behind));
}

CmObject* findHostObject(FUnknown* unknown, const char* className)
{
    CmObject* object = findHostObject(unknown);
    return object && object->isKindOf(className) ? object : nullptr;
}
