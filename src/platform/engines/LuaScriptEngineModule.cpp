// The module "LuaScriptEngine": a bundle whose factory offers one class, the
// Lua script engine, in the category "ScriptEngine". The framework finds it
// in the Contents folder's "Components" folder. Links nothing of the
// framework.
#include "core/FPlugModuleKit.h"
#include "platform/engines/LuaScriptEngine.h"

#include <lua.hpp>

namespace {

class Factory final : public tw::plugmodule::FOneClassFactory<tw::platform::LuaScriptEngine>
{
public:
    Factory() : FOneClassFactory(LUA_VERSION_MAJOR "." LUA_VERSION_MINOR "." LUA_VERSION_RELEASE) {}
};

}  // namespace

TW_PLUG_MODULE_ENTRY_POINTS(Factory)
