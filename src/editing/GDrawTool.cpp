#include "editing/GDrawTool.h"

#include "editing/GManipulator.h"

CmObject* GDrawTool::clone() const
{
    return new GDrawTool(*this);
}

GDrawTool::GDrawTool(GViewer* viewer) : GTool(viewer)
{
}

GManipulator* GDrawTool::createManipulator(GViewer*, const UPoint&)
{
    return nullptr;
}

UBitmap* GDrawTool::getIcon()
{
    return nullptr;
}

const char* GDrawTool::getTitle()
{
    return nullptr;
}

UCursor* GDrawTool::getCursor(const UPoint&)
{
    return nullptr;
}
