#include "editing/GSelectManipulator.h"

#include "containers/CmArray.h"
#include "editing/GInterpreter.h"
#include "editing/GSelection.h"
#include "editing/GViewer.h"
#include "editing/URubberBand.h"
#include "frame/UController.h"
#include "gui/views/UWindow.h"

namespace {

constexpr int32 kToggleKey = 4;

}  // namespace

GSelectManipulator::GSelectManipulator(GViewer* view, const UPoint& point, CmObject* context)
    : GManipulator(view, point, context),
      band(new URubberBand(view, URect(point.h, point.v, point.h, point.v), point, URubberBand::kSelectionMode))
{
}

GSelectManipulator::GSelectManipulator(const GSelectManipulator& other) : GManipulator(other)
{
    // A band has one owner: the copy gets its own over the same rectangle.
    if (other.band)
    {
        URect rect;
        other.band->getRect(rect);
        band = new URubberBand(other.band->getView(), rect, other.getStartPoint(), other.band->getMode());
    }
}

GSelectManipulator::~GSelectManipulator()
{
    if (band)
    {
        band->hide();
        band->release();
    }
}

CmObject* GSelectManipulator::clone() const
{
    return new GSelectManipulator(*this);
}

void GSelectManipulator::getRect(URect& rect) const
{
    if (band)
        band->getRect(rect);
}

bool GSelectManipulator::track()
{
    GViewer* viewer = getView();
    if (!band || !viewer)
        return false;
    URect visible;
    viewer->getVisibleRect(visible);
    band->show();
    UPoint point(getStartPoint());
    notifyHooks(point, kBegin, true);
    bool cancelled = false;
    while (stillTracking())
    {
        if (UController::isUserCancel())
        {
            cancelled = true;
            break;
        }
        point = mousePoint();
        if (!visible.pointInside(point) && viewer->scrollPointIntoView(point))
            viewer->getVisibleRect(visible);
        band->moveTo(point);
        notifyHooks(point, kMoving, true);
    }
    band->hide();
    notifyHooks(point, kEnd, true);
    return !cancelled;
}

bool GSelectManipulator::finish()
{
    if (GInterpreter* interpreter = getInterpreter(); interpreter && interpreter->interpret(this))
        return true;
    GViewer* viewer = getView();
    GSelection* selection = viewer ? viewer->getSelection() : nullptr;
    if (!selection)
        return false;
    URect rect;
    getRect(rect);
    CmArray found(0, 10);
    if (!viewer->findObjectsInRect(rect, &found))
        return false;
    if (UController::getKeyModifiers() & kToggleKey)
    {
        // Toggling may redraw many objects: the window draws them once.
        UView* windowView = viewer->getWindow();
        UWindow* window =
            windowView && windowView->isKindOf("UWindow") ? static_cast<UWindow*>(windowView) : nullptr;
        const bool wasDeferred = window && window->isDrawingDeferred();
        if (window)
            window->setDrawingDeferred(true);
        viewer->selectionWillChange(selection);
        for (int32 i = 0; i < found.getCount(); ++i)
        {
            CmObject* object = found.at(i);
            if (selection->contains(object))
                selection->remove(object);
            else
                selection->add(object);
        }
        viewer->selectionChanged(selection);
        if (window)
        {
            window->setDrawingDeferred(wasDeferred);
            if (!wasDeferred)
                window->redrawWindow(false);
        }
    }
    else
    {
        selection->addAll(found);
        viewer->selectionChanged(selection);
    }
    if (found.getCount() == 1)
        viewer->setCurrentObject(found.at(0));
    return true;
}
