#include "editing/GNullManipulator.h"

GNullManipulator::GNullManipulator(bool handled)
{
    setOptions(handled ? kBracket : 0);
    setState(handled ? kBegin : 0);
    setInterpreter(this, false);
}

GNullManipulator::GNullManipulator(const GNullManipulator& other) : GManipulator(other), GInterpreter(other)
{
    // The copy answers through its own face, never through the original.
    setInterpreter(this, false);
}

CmObject* GNullManipulator::clone() const
{
    return new GNullManipulator(*this);
}

bool GNullManipulator::finish()
{
    return getState() > 0;
}

bool GNullManipulator::interpret(GManipulator*)
{
    return getState() > 0;
}
