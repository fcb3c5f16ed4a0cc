#pragma once
#include "core/CmObject.h"

class GManipulator;

// Turns a finished manipulation into the change it stands for, in place of
// the viewer's and the tool's own finishing. Main thread only.
// TODO: the editing tools complete it with the interpreters of their
// manipulations.
class GInterpreter : public CmObject
{
    CM_CLASS(GInterpreter, CmObject)

public:
    virtual bool interpret(GManipulator* manipulator);
};
