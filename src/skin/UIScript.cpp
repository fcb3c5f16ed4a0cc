/*
 * Runs a compiled skin script in the shared context, with the given view bound for the duration.
 */
#include "skin/UIScript.h"

#include "skin/script/UIScriptContext.h"

UIScript::UIScript() : FScript(0, UIScriptContext::instance) {}

UIScript::UIScript(int64 handle) : FScript(handle, UIScriptContext::instance) {}

CmObject* UIScript::clone() const
{
    // The engine's handle belongs to one script object.
    return nullptr;
}

bool UIScript::run(UView* view)
{
    auto* context = static_cast<UIScriptContext*>(getContext());
    if (getHandle() == 0 || !context)
        return false;
    if (view)
        context->bindView(view);
    const bool ran = FScript::run(nullptr);
    // Unbinds whether or not the run succeeded, so the context does not keep the view.
    if (view)
        context->bindView(nullptr);
    return ran;
}
