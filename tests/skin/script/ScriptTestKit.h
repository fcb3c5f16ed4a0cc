#pragma once
// The Lua engine for script tests, built into the test program and offered
// in-process as the first class of the category "ScriptEngine"
// (installLuaEngine, once per process), a console that keeps what is
// written, and an error hook that keeps the reports. Main thread only.
#include <string>
#include <vector>

#include "core/CmObject.h"
#include "core/FComponentRegistry.h"
#include "core/FConsole.h"
#include "core/FHostClasses.h"
#include "platform/engines/LuaScriptEngine.h"
#include "skin/script/IScriptEngine.h"

namespace scripttest {

// The component object the registry hands out: a framework object that
// answers IScriptEngine with a Lua engine of its own.
class InProcessEngine : public CmObject
{
public:
    InProcessEngine() : engine(new tw::platform::LuaScriptEngine) {}
    InProcessEngine(const InProcessEngine&) = delete;
    InProcessEngine& operator=(const InProcessEngine&) = delete;
    ~InProcessEngine() override { engine->release(); }
    const char* getClassName() const override { return "InProcessEngine"; }
    CmObject* clone() const override { return nullptr; }
    int32 queryInterface(const uint8* iid, void** obj) override
    {
        if (obj && iid && IScriptEngine::iid.equals(iid))
            return engine->queryInterface(iid, obj);
        return CmObject::queryInterface(iid, obj);
    }

    static inline int created = 0;

private:
    tw::platform::LuaScriptEngine* engine;
};

// The host's services (its memory allocator among them), offered once as
// the application's start does.
inline void offerHostServices()
{
    static bool offered = false;
    if (!offered)
        runStartupFunctions();
    offered = true;
}

inline void installLuaEngine()
{
    offerHostServices();
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    static const FUID classId(tw::platform::LuaScriptEngine::kClassIdWords[0],
                              tw::platform::LuaScriptEngine::kClassIdWords[1],
                              tw::platform::LuaScriptEngine::kClassIdWords[2],
                              tw::platform::LuaScriptEngine::kClassIdWords[3]);
    FComponentRegistry::instance()->registerClass(
        tw::platform::LuaScriptEngine::kCategory, tw::platform::LuaScriptEngine::kName, 0x7FFFFFFF,
        [](CmObject*, FComponentDescription*) -> FUnknown* {
            ++InProcessEngine::created;
            return static_cast<CmObject*>(new InProcessEngine);
        },
        &classId);
}

class CapturingConsole : public FConsole
{
public:
    CmObject* clone() const override { return nullptr; }
    int32 write(const char* text) override
    {
        written += text ? text : "";
        return 0;
    }
    char readChar() override { return 0; }
    std::string written;
};

struct Report
{
    int32 code;
    std::string quoted;
    std::string source;
    int32 line;
};

class CollectingHook : public IScriptErrorHook
{
public:
    virtual ~CollectingHook() = default;
    void onScriptError(void*, const FScriptError* error) override
    {
        reports.push_back({error->code, error->quoted ? error->quoted : "", error->sourceName ? error->sourceName : "",
                           error->line});
    }
    std::vector<Report> reports;
};

}  // namespace scripttest
