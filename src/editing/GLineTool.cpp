/*
 * Answers a press with a new GLineManipulator whose two ends lie at the clicked point, and gives
 * the tool its thin cross cursor, skin icon and translatable title. The cursor is the same
 * wherever the mouse is.
 */
#include "editing/GLineTool.h"

#include "editing/GLineManipulator.h"
#include "editing/GViewer.h"
#include "frame/UTranslatableString.h"
#include "gui/bitmaps/UCursor.h"

namespace {

UTranslatableString kLineToolTitle("Line");

}  // namespace

CmObject* GLineTool::clone() const
{
    return new GLineTool(*this);
}

GLineTool::GLineTool(GViewer* viewer) : GTool(viewer)
{
}

GManipulator* GLineTool::createManipulator(GViewer* viewer, const UPoint& point)
{
    return new GLineManipulator(viewer, point);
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
    return kLineToolTitle.getText();
}
