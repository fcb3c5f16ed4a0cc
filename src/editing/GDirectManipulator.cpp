#include "editing/GDirectManipulator.h"

#include <algorithm>
#include <cstdlib>

#include "editing/GViewer.h"
#include "frame/UController.h"

namespace {

constexpr int32 kAxisLockKey = 4;

enum class LockedAxis
{
    kNone,
    kHorizontal,  // the point moves along the horizontal; its v is the start's
    kVertical,    // the point moves along the vertical; its h is the start's
};

}  // namespace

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
    GViewer* viewer = getView();
    if (!viewer)
        return true;
    const UPoint& start = getStartPoint();
    const bool lockAtStart = (flags & kCommandAxisLock) && (UController::getKeyModifiers() & kAxisLockKey);
    UPoint last(start.h + offset.h, start.v + offset.v);
    URect visible;
    viewer->getVisibleRect(visible);
    if (flags & kSnap)
        viewer->snapPoint(last, this);
    notifyHooks(last, kBegin, false);
    viewer->onManipulatorMove(this, last);
    LockedAxis axis = LockedAxis::kNone;
    bool scrollAllowed = true;
    while (stillTracking())
    {
        UPoint point = mousePoint();
        point.h += offset.h;
        point.v += offset.v;
        if (flags & kSnap)
            viewer->snapPoint(point, this);
        if (flags & kCommandAxisLock)
        {
            const bool command = (UController::getKeyModifiers() & kAxisLockKey) != 0;
            if (lockAtStart || (axis == LockedAxis::kNone && command))
                axis = std::abs(start.h - point.h) > std::abs(start.v - point.v) ? LockedAxis::kHorizontal : LockedAxis::kVertical;
            else if (!command)
                axis = LockedAxis::kNone;
            if (axis == LockedAxis::kHorizontal)
                point.v = start.v;
            else if (axis == LockedAxis::kVertical)
                point.h = start.h;
        }
        if ((flags & kScroll) && scrollAllowed && !visible.pointInside(point))
        {
            updateStringFeedback(false, point);
            if (viewer->scrollPointIntoView(point))
                viewer->getVisibleRect(visible);
            else
                scrollAllowed = false;
            updateStringFeedback(true, point);
        }
        if (!(flags & kFreeHorizontal))
            point.h = std::clamp(point.h, visible.left, std::max(visible.left, visible.right));
        if (!(flags & kFreeVertical))
            point.v = std::clamp(point.v, visible.top, std::max(visible.top, visible.bottom));
        if (point.h == last.h && point.v == last.v)
            continue;
        notifyHooks(point, kMoving, false);
        viewer->onManipulatorMove(this, point);
        last = point;
        scrollAllowed = true;
    }
    notifyHooks(last, kEnd, false);
    viewer->onManipulatorMove(this, last);
    return true;
}
