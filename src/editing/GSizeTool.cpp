#include "editing/GSizeTool.h"

#include "editing/GManipulator.h"

CmObject* GSizeTool::clone() const
{
    return new GSizeTool(*this);
}

GSizeTool::GSizeTool(GViewer* viewer, int32 sizeEdges) : GTool(viewer), edges(sizeEdges)
{
}

GManipulator* GSizeTool::createManipulator(GViewer*, const UPoint&)
{
    return nullptr;
}

UBitmap* GSizeTool::getIcon()
{
    return nullptr;
}

const char* GSizeTool::getTitle()
{
    return nullptr;
}

UCursor* GSizeTool::getCursor(const UPoint&)
{
    return nullptr;
}

int32 GSizeTool::getEdgeAt(const UPoint&, const URect&) const
{
    return 0;
}
