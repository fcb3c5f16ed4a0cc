#include "editing/GLineTool.h"

#include "editing/GManipulator.h"
#include "editing/GViewer.h"
#include "frame/UTranslatableString.h"
#include "gui/bitmaps/UCursor.h"

namespace {

UTranslatableString kTitle("Line");

}  // namespace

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

UCursor* GLineTool::getCursor(const UPoint&)
{
    return UCursor::getCursor(kThinCrossCursor);
}

UBitmap* GLineTool::getIcon()
{
    return findSkinBitmap("bmLineIcon");
}

const char* GLineTool::getTitle()
{
    return kTitle.getText();
}
