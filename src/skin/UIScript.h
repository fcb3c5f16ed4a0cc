#pragma once
#include "skin/script/FScript.h"

class UView;

// A compiled script of a skin, in the global user-interface script context
// (UIScriptContext::instance, which must exist for a script to have one):
// the engine's handle, run with or without a view. While it runs with a
// view, the script's "port" draws on that view and "view" stands for it.
// Reference counted; main thread.
class UIScript : public FScript
{
    CM_CLASS(UIScript, FScript)

public:
    // A script without a handle: it never runs.
    UIScript();
    // A script of the global context.
    explicit UIScript(int64 handle);

    // Runs the script with view bound (null: none); false when it could not
    // run.
    bool run(UView* view = nullptr);
};
