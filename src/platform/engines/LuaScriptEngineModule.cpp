// The module "LuaScriptEngine": a bundle whose factory offers one class, the
// Lua script engine, in the category "ScriptEngine". The framework finds it
// in the Contents folder's "Components" folder. Links nothing of the
// framework.
#include "core/FPlugModuleKit.h"
#include "platform/engines/LuaScriptEngine.h"

#include <lua.hpp>

using tw::platform::LuaScriptEngine;
using namespace tw::plugmodule;

namespace {

constexpr Id kClassId = makeId(LuaScriptEngine::kClassIdWords);

class Factory final : public FPlugModuleObject<IPlugFactory2>
{
public:
    int32 getFactoryRecord(FPlugFactoryInfo* info) override
    {
        if (!info)
            return 1;
        copyText(info->vendor, "Korvalund");
        copyText(info->url, "https://www.korvalund.example/");
        copyText(info->email, "support@korvalund.example");
        info->flags = 0;
        return 0;
    }
    int32 countClasses() override { return 1; }
    int32 getClassRecord(int32 index, FPlugClassInfo* info) override
    {
        if (!info || index != 0)
            return 1;
        std::memcpy(info->cid, kClassId.bytes, 16);
        info->cardinality = kPlugManyInstances;
        copyText(info->category, LuaScriptEngine::kCategory);
        copyText(info->name, LuaScriptEngine::kName);
        return 0;
    }
    int32 getLongClassRecord(int32 index, FPlugClassInfo2* info) override
    {
        if (!copyShortRecord(*this, index, info))
            return 1;
        info->classFlags = 1;
        copyText(info->version, LUA_VERSION_MAJOR "." LUA_VERSION_MINOR "." LUA_VERSION_RELEASE);
        copyText(info->sdkVersion, "TW 1.0");
        return 0;
    }
    int32 createInstance(const uint8* cid, const uint8* iid, void** obj) override
    {
        if (!obj)
            return 1;
        *obj = nullptr;
        if (!sameId(cid, kClassId))
            return 1;
        return handOut(new LuaScriptEngine, iid, obj);
    }

protected:
    void* findInterface(const uint8* iid) override
    {
        return sameId(iid, kPlugFactory2Id) ? static_cast<IPlugFactory2*>(this) : nullptr;
    }
};

}  // namespace

TW_PLUG_MODULE_ENTRY_POINTS(Factory)
