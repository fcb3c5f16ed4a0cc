#include "editing/GLineManipulator.h"

#include <algorithm>

#include "commands/GAction.h"
#include "core/FMessage.h"
#include "editing/GInterpreter.h"
#include "editing/GViewer.h"
#include "editing/URubberBand.h"

GLineManipulator::GLineManipulator(GViewer* view, const UPoint& point)
    : GManipulator(view, point, nullptr), endPoint(point)
{
}

CmObject* GLineManipulator::clone() const
{
    return new GLineManipulator(*this);
}

bool GLineManipulator::isVerticalOnly()
{
    return false;
}

UPoint GLineManipulator::getLeftPoint() const
{
    return endPoint.h < getStartPoint().h ? endPoint : getStartPoint();
}

UPoint GLineManipulator::getRightPoint() const
{
    return endPoint.h < getStartPoint().h ? getStartPoint() : endPoint;
}

bool GLineManipulator::track()
{
    GViewer* viewer = getView();
    if (!viewer)
        return false;
    const UPoint& start = getStartPoint();
    URect visible;
    viewer->getVisibleRect(visible);
    notifyHooks(start, kBegin, true);
    auto* band = new URubberBand(viewer, URect(endPoint.h, endPoint.v, endPoint.h + 2, endPoint.v + 2), endPoint,
                                 URubberBand::kLine);
    band->show();
    // The first step runs before the button is asked.
    do
    {
        UPoint end = mousePoint();
        end.h += offset.h;
        end.v += offset.v;
        if (isVerticalOnly())
            end.h = start.h;
        if (!visible.pointInside(end))
        {
            band->hide();
            if (viewer->scrollPointIntoView(end))
                viewer->getVisibleRect(visible);
            band->moveTo(end);
        }
        end.h = std::clamp(end.h, visible.left, std::max(visible.left, visible.right));
        end.v = std::clamp(end.v, visible.top, std::max(visible.top, visible.bottom));
        if (limit.getWidth() > 0 || limit.getHeight() > 0)
        {
            end.h = std::clamp(end.h, limit.left, std::max(limit.left, limit.right));
            end.v = std::clamp(end.v, limit.top, std::max(limit.top, limit.bottom));
        }
        endPoint = end;
        band->moveTo(endPoint);
        notifyHooks(endPoint, kMoving, true);
    } while (stillTracking());
    band->hide();
    band->release();
    notifyHooks(endPoint, kEnd, true);
    return true;
}

bool GLineManipulator::finish()
{
    if (GInterpreter* interpreter = getInterpreter(); interpreter && interpreter->interpret(this))
        return true;
    GViewer* viewer = getView();
    UPoint left = getLeftPoint();
    UPoint right = getRightPoint();
    if (!viewer || (left.h == right.h && left.v == right.v))
        return true;
    auto* action = new GAction("Edit", "LineManipulation");
    // The points are lent: the receiver copies what it keeps.
    action->setObject("Start", &left, false);
    action->setObject("End", &right, false);
    FMessage message("Interpret");
    message.setObjectAttr("Action", action, 0);
    viewer->notify(&message);
    action->removeAttribute("End");
    action->removeAttribute("Start");
    action->release();
    return true;
}
