/*
 * Ties an engine's script handle to a retained context, so that the engine context is still there
 * when the handle is run or given back.
 */
#include "skin/script/FScript.h"

#include "gui/values/CmVariant.h"
#include "skin/script/FScriptContext.h"

FScript::FScript(int64 scriptHandle, FScriptContext* owner) : handle(scriptHandle), context(owner)
{
    if (context)
        context->addRef();
}

FScript::~FScript()
{
    // The handle goes back first: releasing the context may destroy it, and with it the reference
    // to the engine context.
    if (handle != 0 && context && context->getEngineContext())
        context->getEngineContext()->releaseScript(handle);
    if (context)
        context->release();
}

CmObject* FScript::clone() const
{
    // The engine's handle belongs to one script object.
    return nullptr;
}

bool FScript::run(CmVariant* result)
{
    IScriptEngineContext* engine = context ? context->getEngineContext() : nullptr;
    if (handle == 0 || !engine)
        return false;
    if (!result)
        return engine->run(handle, nullptr) == 0;
    FTaggedValue value;
    const bool ran = engine->run(handle, &value) == 0;
    if (ran) {
        result->assignTaggedValue(value);
        // The engine's object lives on in the result: it gets a reference.
        if (result->getKind() == CmVariant::kObject && !result->isOwned())
            if (CmObject* object = result->getObject("CmObject")) {
                // This reference must be taken before releaseValue below clears value, which may
                // drop the one the engine handed over.
                object->addRef();
                result->setOwned(true);
            }
    }
    FScriptContext::releaseValue(value);
    return ran;
}
