#pragma once
#include "core/CmObject.h"

// A compiled script of a skin: the script engine's handle for a script
// text compiled under a label, run with no argument. Reference counted;
// main thread.
// TODO: the scripting layer wraps its engine's handle here and runs it;
// until an engine exists no script is ever compiled.
class UIScript : public CmObject
{
    CM_CLASS(UIScript, CmObject)

public:
    UIScript() = default;
    // Runs the script; false when it could not run.
    virtual bool run() { return false; }
};
