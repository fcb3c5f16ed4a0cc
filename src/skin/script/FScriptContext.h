#pragma once
#include "core/CmObject.h"
#include "skin/script/IScriptEngine.h"

class FConsole;
class FLoadedEngineList;

// The host side of one engine context: compiles scripts there and turns
// the engine's error reports into one line each on its console, as
// "source(line): Error code: 'message' trailing". Holds the engine context
// (released by the destructor) and, once set, a console (retained).
// Main thread only.
class FScriptContext : public CmObject, public IScriptErrorHook
{
    CM_CLASS(FScriptContext, CmObject)

public:
    // Takes over the caller's reference to the engine context, then makes
    // itself its error hook and host.
    explicit FScriptContext(IScriptEngineContext* engineContext);
    FScriptContext(const FScriptContext&) = delete;
    FScriptContext& operator=(const FScriptContext&) = delete;
    ~FScriptContext() override;

    // A new engine context of the first engine of list, loading the first
    // class of the component category "ScriptEngine" into list when it holds
    // none. Null (silently) without an engine or a context.
    static IScriptEngineContext* createEngineContext(FLoadedEngineList* list);
    // The context an engine context's host is, or null.
    static FScriptContext* fromHost(FUnknown* host);
    // A value the engine handed out, given back: an engine text is freed
    // through the host's memory allocator; then the value is cleared.
    static void releaseValue(FTaggedValue& value);

    // The script handle of the source text (length -1: up to its end), or
    // 0 when it is empty or does not compile. info may be null.
    int64 compile(const char* text, int32 length = -1, const FScriptSourceInfo* info = nullptr);
    void setConsole(FConsole* console);
    FConsole* getConsole() const { return console; }
    IScriptEngineContext* getEngineContext() const { return engineContext; }

    virtual void onError(const FScriptError* error);
    void onScriptError(void* reserved, const FScriptError* error) override;

private:
    IScriptEngineContext* engineContext;
    FConsole* console = nullptr;
};
