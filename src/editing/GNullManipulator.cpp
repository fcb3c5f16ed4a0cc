/*
 * Makes the manipulator its own interpreter, never owned, because owning itself would make the
 * base destructor delete it again. A copy is pointed at itself instead of the original.
 */
#include "editing/GNullManipulator.h"

GNullManipulator::GNullManipulator(bool handled)
{
    setOptions(kBracket);
    setInterpreter(this, false);
    (void)handled;
}

GNullManipulator::GNullManipulator(const GNullManipulator& other) : GManipulator(other), GInterpreter(other)
{
    setInterpreter(this, false);
}

CmObject* GNullManipulator::clone() const
{
    return new GNullManipulator(*this);
}

bool GNullManipulator::finish()
{
    return false;
}

bool GNullManipulator::interpret(GManipulator*)
{
    return false;
}
