#include "editing/GManipulationHook.h"

#include "core/FString.h"
#include "editing/GManipulator.h"
#include "editing/GViewer.h"
#include "gui/graphics/UDrawPort.h"

CmObject* GManipulationHook::clone() const
{
    return new GManipulationHook(*this);
}

void GManipulationHook::onManipulation(GManipulator*, const UPoint&) {}

GStringFeedbackSource::~GStringFeedbackSource() = default;

// ---- text box ----

GStringFeedbackManipHook::GStringFeedbackManipHook(GStringFeedbackSource* source, bool owned)
    : source(source), owned(owned)
{
}

GStringFeedbackManipHook::GStringFeedbackManipHook(const GStringFeedbackManipHook& other)
    : GManipulationHook(other), source(other.source), owned(false), box(other.box)
{
}

GStringFeedbackManipHook::~GStringFeedbackManipHook()
{
    if (owned)
        delete source;
}

CmObject* GStringFeedbackManipHook::clone() const
{
    return new GStringFeedbackManipHook(*this);
}

void GStringFeedbackManipHook::onManipulation(GManipulator* manipulator, const UPoint& point)
{
    GViewer* view = manipulator ? manipulator->getView() : nullptr;
    if (!view)
        return;
    UView* target = view->getWindow();
    if (!target)
        target = view;
    const int32 state = manipulator->getState();
    UOverlayDrawing& overlay = manipulator->getOverlay();
    if ((state == GManipulator::kMoving || state == GManipulator::kEnd) && !box.isEmpty())
    {
        manipulator->eraseOverlay(box, target);
        overlay.flush(nullptr, false);  // forgets what was just erased
        box = URect(0, 0, 0, 0);
    }
    if (state == GManipulator::kEnd)
        return;
    FString text;
    if (!source || !source->getText(view, point, text))
    {
        box = URect(0, 0, 0, 0);
        return;
    }
    UPoint at(point);
    view->localToWindow(at);
    UDrawPort* port = manipulator->getOverlayPort(target);
    if (!port)
        return;
    // The label sits 15 pixels right of the point, one text height plus 2
    // below it, 10 pixels wider than the text; what it covers is the box.
    overlay.drawLabel(port, text.text(), at);
    port->release();
    box = overlay.getDirty();
}

// ---- cross-hair ----

CmObject* GCrossHairCursorManipHook::clone() const
{
    return new GCrossHairCursorManipHook;
}

void GCrossHairCursorManipHook::onManipulation(GManipulator* manipulator, const UPoint& point)
{
    GViewer* viewer = manipulator ? manipulator->getView() : nullptr;
    if (!viewer)
        return;
    UPoint p(point);
    if (GViewer* enclosing = GViewer::findEnclosingViewer(viewer))
    {
        viewer->localToWindow(p);
        enclosing->windowToLocal(p);
        viewer = enclosing;
    }
    switch (manipulator->getState())
    {
    case GManipulator::kBegin:
        viewer->showCrossHair(p, manipulator, false, false);
        break;
    case GManipulator::kMoving:
    {
        UPoint shown;
        if (viewer->getCrossHairPosition(shown))
            viewer->moveCrossHair(p, manipulator, false);
        else
            viewer->showCrossHair(p, manipulator, false, false);
        break;
    }
    case GManipulator::kEnd:
        viewer->hideCrossHair(false);
        break;
    default:
        break;
    }
}
