#include "editing/GLineTool.h"

#include "editing/GManipulator.h"

CmObject* GLineTool::clone() const
{
    return new GLineTool(*this);
}

GLineTool::GLineTool(GViewer* viewer) : GTool(viewer)
{
}

GManipulator* GLineTool::createManipulator(GViewer*, const UPoint&)
{
    return nullptr;
}

UBitmap* GLineTool::getIcon()
{
    return nullptr;
}

const char* GLineTool::getTitle()
{
    return nullptr;
}

UCursor* GLineTool::getCursor(const UPoint&)
{
    return nullptr;
}
