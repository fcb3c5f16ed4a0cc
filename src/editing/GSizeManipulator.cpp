/*
 * Carries the data of one sizing drag: edge flags, start point, starting rectangle, limits and the
 * sized object, fixed at construction and read back through getters. The old and new rectangles
 * are copied into the caller's URect.
 */
#include "editing/GSizeManipulator.h"

// limit also seeds commonLimit, which setCommonLimit can later change alone. The constructor takes
// no reference to object, so the caller must keep it alive while it is used.
GSizeManipulator::GSizeManipulator(GViewer* view, const UPoint& point, int32 flags, const URect& rect,
                                   const URect& limit, CmObject* object)
    : GManipulator(view, point, nullptr), flags(flags), ownStart(point), oldRect(rect), limit(limit),
      commonLimit(limit), object(object)
{
}

GSizeManipulator::GSizeManipulator(const GSizeManipulator& other)
    : GManipulator(other), flags(other.flags), offset(other.offset), ownStart(other.ownStart),
      oldRect(other.oldRect), newRect(other.newRect), limit(other.limit), commonLimit(other.commonLimit),
      object(other.object)
{
}

CmObject* GSizeManipulator::clone() const
{
    return new GSizeManipulator(*this);
}

bool GSizeManipulator::track()
{
    return false;
}

bool GSizeManipulator::finish()
{
    return false;
}

bool GSizeManipulator::snapEnabled()
{
    return false;
}

void GSizeManipulator::getRect(URect& rect) const
{
    rect = newRect;
}

void GSizeManipulator::getOldRect(URect& rect) const
{
    rect = oldRect;
}

void GSizeManipulator::addAdditionalObject(CmObject*) {}

int32 GSizeManipulator::getHorizontalDelta() const
{
    return 0;
}

int32 GSizeManipulator::getVerticalDelta() const
{
    return 0;
}

bool GSizeManipulator::isCommonPositionActive()
{
    return false;
}
