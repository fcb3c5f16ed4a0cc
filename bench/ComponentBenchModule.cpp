// The module the component cache benchmark installs dozens of times: a
// factory with four instrument classes whose identifiers are made from the
// module's own file name, so that every copy offers classes of its own. It
// links nothing of the framework: only the interface headers and records.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "core/FPlugModuleKit.h"

using namespace tw::plugmodule;

namespace {

constexpr int32 kClassCount = 4;

// FNV-1a of the module's file name: distinct copies get distinct classes.
uint64 nameHash()
{
    Dl_info info{};
    const char* name = "";
    if (::dladdr(reinterpret_cast<void*>(&nameHash), &info) && info.dli_fname)
        name = info.dli_fname;
    uint64 hash = 14695981039346656037ull;
    for (const char* c = name; *c; ++c)
        hash = (hash ^ static_cast<uint8>(*c)) * 1099511628211ull;
    return hash;
}

class Factory final : public FPlugModuleObject<IPlugFactory2>
{
public:
    int32 getFactoryRecord(FPlugFactoryInfo* info) override
    {
        std::snprintf(info->vendor, sizeof info->vendor, "Bench Vendor");
        std::snprintf(info->url, sizeof info->url, "https://bench.example.invalid/");
        std::snprintf(info->email, sizeof info->email, "bench@example.invalid");
        info->flags = 0;
        return 0;
    }
    int32 countClasses() override { return kClassCount; }
    int32 getClassRecord(int32 index, FPlugClassInfo* info) override
    {
        if (index < 0 || index >= kClassCount)
            return 1;
        const uint64 hash = nameHash();
        std::memcpy(info->cid, &hash, sizeof hash);
        std::memset(info->cid + 8, index + 1, 8);
        info->cardinality = 0x7FFFFFFF;
        std::snprintf(info->category, sizeof info->category, "Instrument");
        std::snprintf(info->name, sizeof info->name, "Synth %016llx-%d", static_cast<unsigned long long>(hash),
                      index);
        return 0;
    }
    int32 getLongClassRecord(int32 index, FPlugClassInfo2* info) override
    {
        if (!copyShortRecord(*this, index, info))
            return 1;
        std::snprintf(info->subCategories, sizeof info->subCategories, "Synth");
        std::snprintf(info->version, sizeof info->version, "1.0.0");
        std::snprintf(info->sdkVersion, sizeof info->sdkVersion, "TW 1.0");
        return 0;
    }
    int32 createInstance(const uint8*, const uint8*, void** obj) override
    {
        *obj = nullptr;
        return 1;
    }

protected:
    void* findInterface(const uint8* iid) override
    {
        return sameId(iid, kPlugFactory2Id) ? static_cast<IPlugFactory2*>(this) : nullptr;
    }
};

}  // namespace

TW_PLUG_MODULE_ENTRY_POINTS(Factory)
