/*
 * Constructs and copies the manipulator, passing view and point to the base class; track answers
 * false without doing anything.
 */
#include "editing/GDirectManipulator.h"

GDirectManipulator::GDirectManipulator(GViewer* view, const UPoint& point, int32 flags, int32 parameter)
    : GManipulator(view, point, nullptr), parameter(parameter), flags(flags)
{
}

CmObject* GDirectManipulator::clone() const
{
    return new GDirectManipulator(*this);
}

bool GDirectManipulator::track()
{
    return false;
}
