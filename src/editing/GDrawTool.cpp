#include "editing/GDrawTool.h"

#include "editing/GManipulator.h"
#include "editing/GViewer.h"
#include "frame/UTranslatableString.h"
#include "gui/bitmaps/UCursor.h"

namespace {

UTranslatableString kTitle("Draw");

}  // namespace

CmObject* GDrawTool::clone() const
{
    return new GDrawTool(*this);
}

GDrawTool::GDrawTool(GViewer* viewer) : GTool(viewer)
{
    setFlags(kUsesCrossHair);
}

GManipulator* GDrawTool::createManipulator(GViewer*, const UPoint&)
{
    return nullptr;
}

UCursor* GDrawTool::getCursor(const UPoint&)
{
    return UCursor::getCursor(kPencilCursor);
}

UBitmap* GDrawTool::getIcon()
{
    return findSkinBitmap("bmDrawIcon");
}

const char* GDrawTool::getTitle()
{
    return kTitle.getText();
}
