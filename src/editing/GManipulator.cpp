#include "editing/GManipulator.h"

#include "editing/GInterpreter.h"

CmObject* GManipulator::clone() const
{
    return nullptr;  // a manipulation belongs to one mouse press
}

GManipulator::~GManipulator()
{
    if (interpreter)
        interpreter->release();
}

bool GManipulator::track()
{
    return false;
}

bool GManipulator::finish()
{
    return false;
}

void GManipulator::setInterpreter(GInterpreter* newInterpreter)
{
    if (interpreter)
        interpreter->release();
    interpreter = newInterpreter;
}
