#pragma once
#include "core/CmObject.h"

class CmVariant;
class FScriptContext;

// One compiled script of a context: the engine's handle (0: none), given
// back to the engine by the destructor, and the context (retained).
// Main thread only.
class FScript : public CmObject
{
    CM_CLASS(FScript, CmObject)

public:
    FScript(int64 handle, FScriptContext* context);
    FScript(const FScript&) = delete;
    FScript& operator=(const FScript&) = delete;
    ~FScript() override;

    // Runs the script's top level; true on success. With result, the value
    // it returned is stored there (a text copied, an object referenced);
    // a failed run leaves result as it was.
    bool run(CmVariant* result = nullptr);

    int64 getHandle() const { return handle; }
    FScriptContext* getContext() const { return context; }

private:
    int64 handle;
    FScriptContext* context;
};
