/*
 * Starts a line manipulation with both ends at the press point, so the line has no length until
 * endPoint moves; the limit starts as an empty rectangle.
 */
#include "editing/GLineManipulator.h"

GLineManipulator::GLineManipulator(GViewer* view, const UPoint& point)
    : GManipulator(view, point, nullptr), endPoint(point)
{
}

CmObject* GLineManipulator::clone() const
{
    return new GLineManipulator(*this);
}

bool GLineManipulator::track()
{
    return false;
}

bool GLineManipulator::finish()
{
    return false;
}

bool GLineManipulator::isVerticalOnly()
{
    return false;
}

UPoint GLineManipulator::getLeftPoint() const
{
    return getStartPoint();
}

UPoint GLineManipulator::getRightPoint() const
{
    return endPoint;
}
