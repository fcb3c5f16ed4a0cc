/*
 * Passes view, point and context to the base manipulation and releases the rubber band, if there
 * is one, on destruction. Copying takes over the base part alone, so two manipulators never
 * release the same band.
 */
#include "editing/GSelectManipulator.h"

#include "editing/URubberBand.h"

GSelectManipulator::GSelectManipulator(GViewer* view, const UPoint& point, CmObject* context)
    : GManipulator(view, point, context)
{
}

GSelectManipulator::GSelectManipulator(const GSelectManipulator& other) : GManipulator(other) {}

GSelectManipulator::~GSelectManipulator()
{
    if (band)
        band->release();
}

CmObject* GSelectManipulator::clone() const
{
    return new GSelectManipulator(*this);
}

bool GSelectManipulator::track()
{
    return false;
}

bool GSelectManipulator::finish()
{
    return false;
}

void GSelectManipulator::getRect(URect&) const {}
