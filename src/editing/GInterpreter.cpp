#include "editing/GInterpreter.h"

CmObject* GInterpreter::clone() const
{
    return new GInterpreter(*this);
}

bool GInterpreter::interpret(GManipulator*)
{
    return false;
}
