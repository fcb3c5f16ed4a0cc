// Runs arbitrary bytes as skin script source in a Lua engine context under
// small limits (256 KiB, 200,000 instructions), with a "Rect" class and a
// "console" object to call into, and calls whatever function the script
// returns. Every input must end: compiled or refused, run or stopped, never
// a crash, a leak or a hang. The engine is the module's code built into the
// target.
#include <cstddef>
#include <cstdint>

#include "core/FHostClasses.h"
#include "core/FMemoryAllocatorImp.h"
#include "core/UPluginContext.h"
#include "platform/engines/LuaScriptEngine.h"
#include "skin/script/FScriptContext.h"
#include "skin/script/USConsole.h"
#include "skin/script/USRect.h"

namespace {

tw::platform::LuaScriptEngine* engine()
{
    static tw::platform::LuaScriptEngine* made = [] {
        runStartupFunctions();
        auto* lua = new tw::platform::LuaScriptEngine;
        lua->initialise(pluginContext->asUnknown());
        return lua;
    }();
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    IScriptEngineContext* engineContext = nullptr;
    if (engine()->createContext(&engineContext, 0) != 0)
        return 0;
    engineContext->setLimits(256 * 1024, 200'000);
    auto* context = new FScriptContext(engineContext);
    engineContext->registerClass(USRect::getDescription());
    auto* console = new USConsole(context);
    engineContext->setGlobal("console", console);
    console->release();
    const int64 script = context->compile(reinterpret_cast<const char*>(data), static_cast<int32>(size), nullptr);
    if (script != 0) {
        FTaggedValue result;
        if (engineContext->run(script, &result) == 0 && result.functionHandle() != 0) {
            FTaggedValue called;
            engineContext->callFunction(0, result.functionHandle(), nullptr, &called);
            FScriptContext::releaseValue(called);
        }
        FScriptContext::releaseValue(result);
        engineContext->releaseScript(script);
    }
    context->release();
    return 0;
}
