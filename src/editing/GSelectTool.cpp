#include "editing/GSelectTool.h"

#include "editing/GManipulator.h"

CmObject* GSelectTool::clone() const
{
    return new GSelectTool(*this);
}

GSelectTool::GSelectTool(GViewer* viewer, bool) : GTool(viewer)
{
}

GManipulator* GSelectTool::createManipulator(GViewer*, const UPoint&)
{
    return nullptr;
}

UBitmap* GSelectTool::getIcon()
{
    return nullptr;
}

const char* GSelectTool::getTitle()
{
    return nullptr;
}

void GSelectTool::trackHover(const UPoint&, bool) {}

void GSelectTool::selectObject(CmObject*, bool) {}

void GSelectTool::toggleSelection(CmObject*) {}

void GSelectTool::startDrag(CmObject*) {}

GManipulator* GSelectTool::clickObject(CmObject*, bool)
{
    return nullptr;
}
