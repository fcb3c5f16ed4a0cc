#include "editing/GSizeTool.h"

#include "editing/GManipulator.h"
#include "editing/GSelection.h"
#include "editing/GViewer.h"
#include "frame/UTranslatableString.h"
#include "gui/bitmaps/UCursor.h"

namespace {

UTranslatableString kTitle("Size Objects");

// The edge of one axis: low or high edge bit, and with both the half of the
// object the point is in (the middle belongs to the high half).
int32 edgeOfAxis(int32 edges, int32 lowBit, int32 highBit, int32 position, int32 low, int32 high)
{
    if (edges & lowBit)
        return (edges & highBit) && position >= low + (high - low) / 2 ? highBit : lowBit;
    return edges & highBit;
}

bool isSingleEdge(int32 edge)
{
    return edge == GSizeTool::kLeft || edge == GSizeTool::kTop || edge == GSizeTool::kRight ||
           edge == GSizeTool::kBottom;
}

}  // namespace

CmObject* GSizeTool::clone() const
{
    return new GSizeTool(*this);
}

GSizeTool::GSizeTool(GViewer* viewer, int32 sizeEdges) : GTool(viewer), edges(sizeEdges)
{
    setFlags(getFlags() | kEditsObjects);
}

GManipulator* GSizeTool::createManipulator(GViewer*, const UPoint&)
{
    return nullptr;
}

int32 GSizeTool::getEdgeAt(const UPoint& point, const URect& bounds) const
{
    if (isSingleEdge(edges))
        return edges;
    return edgeOfAxis(edges, kLeft, kRight, point.h, bounds.left, bounds.right) |
           edgeOfAxis(edges, kTop, kBottom, point.v, bounds.top, bounds.bottom);
}

UCursor* GSizeTool::getCursor(const UPoint& point)
{
    GViewer* viewer = getView();
    CmObject* object = viewer ? viewer->findObjectAt(point) : nullptr;
    URect bounds;
    if (object && viewer->getObjectBounds(object, bounds) && isSingleEdge(getEdgeAt(point, bounds)))
        return UCursor::getCursor(kSizeVerticalCursor);
    return UCursor::getCursor(kArrowCursor);
}

UBitmap* GSizeTool::getIcon()
{
    return findSkinBitmap("bmTrimIcon");
}

const char* GSizeTool::getTitle()
{
    return kTitle.getText();
}
