#include "editing/GEditUnitController.h"

#include <algorithm>

#include "editing/GEditController.h"
#include "editing/GTool.h"
#include "editing/GViewer.h"

CmObject* GEditUnitController::clone() const
{
    return nullptr;  // its viewers register with one unit
}

GEditUnitController::~GEditUnitController()
{
    for (GViewer* viewer : std::vector<GViewer*>(viewers))
        if (viewer->getEditController() == this)
            viewer->setEditController(nullptr);
    if (tool)
        tool->release();
}

void GEditUnitController::addViewer(GViewer* viewer)
{
    if (!viewer || std::find(viewers.begin(), viewers.end(), viewer) != viewers.end())
        return;
    viewers.push_back(viewer);
    viewer->setEditController(this);
    if (tool && (viewer->getOptions() & GViewer::kTakesUnitTool))
        if (auto* copy = static_cast<GTool*>(tool->clone()))
        {
            viewer->setTool(copy);
            copy->release();
        }
}

void GEditUnitController::removeViewer(GViewer* viewer)
{
    viewers.erase(std::remove(viewers.begin(), viewers.end(), viewer), viewers.end());
    if (currentViewer == viewer)
        currentViewer = nullptr;
    if (viewer && viewer->getEditController() == this)
        viewer->setEditController(nullptr);
}

void GEditUnitController::activate()
{
    if (editor)
        editor->setCurrentUnit(this);
}

void GEditUnitController::setTool(GTool* newTool)
{
    if (newTool)
        newTool->addRef();
    if (tool)
        tool->release();
    tool = newTool;
    for (GViewer* viewer : viewers)
        if (tool && (viewer->getOptions() & GViewer::kTakesUnitTool))
            if (auto* copy = static_cast<GTool*>(tool->clone()))
            {
                viewer->setTool(copy);
                copy->release();
            }
}

UPoint GEditUnitController::convert(GViewer* from, GViewer* to, const UPoint& point)
{
    UPoint converted = point;
    from->localToWindow(converted);
    to->windowToLocal(converted);
    return converted;
}

void GEditUnitController::showCrossHairInOthers(GViewer* from, const UPoint& point, CmObject* context)
{
    for (GViewer* viewer : viewers)
        if (viewer != from)
            viewer->showCrossHair(convert(from, viewer, point), context, true, true);
}

void GEditUnitController::moveCrossHairInOthers(GViewer* from, const UPoint& point, CmObject* context)
{
    for (GViewer* viewer : viewers)
        if (viewer != from)
            viewer->moveCrossHair(convert(from, viewer, point), context, true);
}

void GEditUnitController::hideCrossHairInOthers(GViewer* from)
{
    for (GViewer* viewer : viewers)
        if (viewer != from)
            viewer->hideCrossHair(true);
}
