#pragma once
#include "core/FPlugModuleKit.h"
#include "skin/script/IScriptEngine.h"

class IMemoryAllocator;

namespace tw::platform {

// The Lua 5.4 script engine, a component of the category "ScriptEngine".
// Skin scripts are outside input, so each context is a sandbox: only the
// base library (without dofile, loadfile, load, require and print), string,
// table, math and utf8; source text only, never precompiled chunks; a cap on
// the memory its scripts hold (kMemoryCap), host objects made for them
// included, and a budget of VM instructions for each run from the host
// (kInstructionBudget), which a script cannot catch with pcall; string
// searches and the library calls that move, sort or scan many elements or
// bytes count their work against the same budget, as does the memory
// allocated during a run (a concatenation is one instruction however long
// its text), and scripts cannot set finalizers, which would run outside
// it. Nothing reaches files, processes or the network.
// Host objects are userdata: properties and methods by name through their
// class description, methods called with ':'; classes are callable globals;
// host functions are globals. Booleans reach the host as the integers 1 and
// 0. Errors go to the context's error hook with a code (kError...), the
// message and its line. Built into the module "LuaScriptEngine"
// (LuaScriptEngineModule.cpp) and, for tests, into programs directly. It
// links nothing of the framework. Main thread only.
class LuaScriptEngine final : public plugmodule::FPlugModuleObject<IScriptEngine>
{
public:
    static constexpr uint32 kClassIdWords[4] = {0x5C3A91E7, 0x0D4B4F62, 0xB17E28C9, 0x6AF03D15};
    static constexpr const char* kCategory = "ScriptEngine";
    static constexpr const char* kName = "Lua";
    static constexpr int64 kMemoryCap = 16 * 1024 * 1024;
    static constexpr int64 kInstructionBudget = 20'000'000;

    // Error codes of the reports.
    static constexpr int32 kErrorSyntax = 1;
    static constexpr int32 kErrorRuntime = 2;
    static constexpr int32 kErrorMemory = 3;
    static constexpr int32 kErrorBudget = 4;

    LuaScriptEngine();

    // Takes the host's memory allocator (for the texts handed out) from the
    // host context's IHostClasses; fails without one.
    int32 initialise(FUnknown* hostContext) override;
    int32 reserved2() override { return 1; }
    int32 createContext(IScriptEngineContext** context, int32 reserved) override;

    // The engines and contexts of this code alive now.
    static int32 liveObjects();

protected:
    ~LuaScriptEngine() override;
    void* findInterface(const uint8* iid) override;

private:
    IMemoryAllocator* allocator = nullptr;
};

}  // namespace tw::platform
