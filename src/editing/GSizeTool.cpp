/*
 * Turns a mouse press on an object into a GSizeManipulator, first making that object the selection
 * unless it is already part of it. The edge bits given at construction travel to the manipulator
 * as its flags, and getEdgeAt uses the same bits to choose the cursor.
 */
#include "editing/GSizeTool.h"

#include "editing/GSizeManipulator.h"
#include "editing/GSelection.h"
#include "editing/GViewer.h"
#include "frame/UTranslatableString.h"
#include "gui/bitmaps/UCursor.h"

namespace {

UTranslatableString kSizeToolTitle("Size Objects");

// The edge of one axis: low or high edge bit, and with both the half of the
// object the point is in (the middle belongs to the high half).
int32 sizeEdgeOfAxis(int32 edges, int32 lowBit, int32 highBit, int32 position, int32 low, int32 high)
{
    // For low 10 and high 30 with both bits set, position 19 gives the low edge and 20 the high
    // one. Without the low bit the result is the high bit or 0.
    if (edges & lowBit)
        return (edges & highBit) && position >= low + (high - low) / 2 ? highBit : lowBit;
    return edges & highBit;
}

bool isSingleSizeEdge(int32 edge)
{
    // Compares whole values, so a corner such as kLeft | kTop (3) fails, and so does 0.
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

GManipulator* GSizeTool::createManipulator(GViewer* viewer, const UPoint& point)
{
    GSelection* selection = viewer ? viewer->getSelection() : nullptr;
    CmObject* object = selection ? viewer->findObjectAt(point) : nullptr;
    if (!object)
        return nullptr;
    if (!selection->containsEqual(object))
    {
        // Suspended notices make the emptying and the adding reach the selection's owner as one
        // change. setActive(true) must follow both, and the viewer's two calls must enclose them.
        selection->setActive(false);
        viewer->selectionWillChange(selection);
        selection->removeAll();
        selection->add(object);
        selection->setActive(true);
        viewer->selectionChanged(selection);
    }
    URect bounds;
    viewer->getObjectBounds(object, bounds);
    URect limit;
    viewer->getLocalRect(limit);
    // The edge bits are passed unconverted, so kLeft, kTop, kRight and kBottom must keep the
    // values of the manipulator's edge flags (1, 2, 4, 8).
    return new GSizeManipulator(viewer, point, edges, bounds, limit, object);
}

int32 GSizeTool::getEdgeAt(const UPoint& point, const URect& bounds) const
{
    if (isSingleSizeEdge(edges))
        return edges;
    // With all four edges (15), bounds 0, 0, 100, 40 and point (80, 10), this gives kRight | kTop,
    // that is 6.
    return sizeEdgeOfAxis(edges, kLeft, kRight, point.h, bounds.left, bounds.right) |
           sizeEdgeOfAxis(edges, kTop, kBottom, point.v, bounds.top, bounds.bottom);
}

UCursor* GSizeTool::getCursor(const UPoint& point)
{
    GViewer* viewer = getView();
    CmObject* object = viewer ? viewer->findObjectAt(point) : nullptr;
    URect bounds;
    if (object && viewer->getObjectBounds(object, bounds) && isSingleSizeEdge(getEdgeAt(point, bounds)))
        return UCursor::getCursor(kSizeVerticalCursor);
    return UCursor::getCursor(kArrowCursor);
}

UBitmap* GSizeTool::getIcon()
{
    return findSkinBitmap("bmTrimIcon");
}

const char* GSizeTool::getTitle()
{
    return kSizeToolTitle.getText();
}
