/*
 * Supplies the drawing tool's pencil cursor, icon and title, and starts a plain direct
 * manipulation on a press.
 */
#include "editing/GDrawTool.h"

#include "editing/GDirectManipulator.h"
#include "editing/GManipulationHook.h"
#include "editing/GViewer.h"
#include "frame/UTranslatableString.h"
#include "gui/bitmaps/UCursor.h"

namespace {

UTranslatableString kDrawToolTitle("Draw");

}  // namespace

CmObject* GDrawTool::clone() const
{
    return new GDrawTool(*this);
}

GDrawTool::GDrawTool(GViewer* viewer) : GTool(viewer)
{
    setFlags(kUsesCrossHair);
}

GManipulator* GDrawTool::createManipulator(GViewer* viewer, const UPoint& point)
{
    // With no flags set there is no scrolling, snapping or axis lock.
    auto* manipulator = new GDirectManipulator(viewer, point, 0, 0);
    // The setting is read at the press, so switching the cross-hair affects the next manipulation,
    // not a running one.
    if (GViewer::isCrossHairEnabled())
        manipulator->addHook(new GCrossHairCursorManipHook);
    return manipulator;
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
    return kDrawToolTitle.getText();
}
