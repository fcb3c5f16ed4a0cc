/*
 * Works out where dragged objects would land in a viewer and draws the frame, text and cross-hair
 * there. The constructor measures the grab offset and extent once; show and move then turn the
 * mouse point into position, draw from it and note the covered part in drawnArea. The next move or
 * hide erases exactly that area, so drawnArea has to match what is on the screen. Coordinates are
 * the viewer's own, except the mouse points handed in, which are global.
 */
#include "editing/GDragFeedback.h"

#include <algorithm>

#include "editing/GViewer.h"
#include "editing/UDragPack.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UView.h"

namespace {

UDragPack* asDrag(UDataPackage* package)
{
    return package && package->isKindOf("UDragPack") ? static_cast<UDragPack*>(package) : nullptr;
}

// The pen style of the dotted frame.
constexpr int16 kDottedFrame = 10;

}  // namespace

GDragFeedback::GDragFeedback(GViewer* viewer, UDataPackage* package, int32 options)
    : viewer(viewer), package(package), options(options)
{
    // Straight into the view where the framework offers it; the overlay
    // drawing decides.
    overlay.setMode(2);
    if (!viewer)
        return;
    UDragPack* drag = asDrag(package);
    // Decides what extent means from here on: for a drag out of this viewer it is the distance
    // from the selection's corner to the landing point, for a foreign one the size of the objects.
    fromViewer = drag && drag->isSourceView(viewer);
    if (fromViewer)
    {
        URect r;
        if (!viewer->getSelectionBounds(viewer->getSelection(), r))
            return;
        drag->setRect(r);
        viewer->getDragOffset(UPoint(r.left, r.top), package, extent);
        const UPoint& s = drag->getStartPositionLocal();
        // With the selection's left edge at 100, an offset of 4 and the press at 110, the landing
        // point is 104 and the grab offset 6.
        grabOffset.h = s.h - (r.left + extent.h);
        position.h = r.left + extent.h;
        if (viewer->getOptions() & GViewer::kFreeVertical)
        {
            grabOffset.v = s.v - (r.top + extent.v);
            position.v = r.top + extent.v;
        }
        else
        {
            UPoint snapped(s);
            viewer->snapPoint(snapped, package);
            // Here the vertical landing point is the snapped press: a press at 57 that snaps to
            // 50, with the selection's top at 48, gives extent 2, grab offset 7 and position 50.
            extent.v = snapped.v - r.top;
            grabOffset.v = s.v - snapped.v;
            position.v = snapped.v;
        }
        return;
    }
    // A foreign drag has no grab offset, so the objects' top-left corner lands at the mouse point,
    // apart from snapping.
    URect bounds;
    if (viewer->getObjectBounds(package, bounds))
        extent = UPoint(bounds.getWidth(), bounds.getHeight());
}

GDragFeedback::~GDragFeedback()
{
    overlay.setWindow(nullptr);
}

void GDragFeedback::joinRect(URect& into, const URect& rect)
{
    // Empty rectangles are left out, since joining one at 0, 0 would stretch the area to the
    // view's origin.
    if (rect.isEmpty())
        return;
    if (into.isEmpty())
        into = rect;
    else
        into.join(rect);
}

URect GDragFeedback::visibleRect() const
{
    URect visible(0, 0, 0, 0);
    if (viewer)
        viewer->getVisibleRect(visible);
    return visible;
}

// The order counts: the grab offset comes off first, then the point is snapped, and the axis lock
// comes last, so that a locked coordinate keeps its starting value whatever the snapping did. out
// is written before it is compared with position, so a caller who needs the answer must not pass
// position itself.
bool GDragFeedback::computePosition(UDataPackage* pack, const UPoint& global, UPoint& out)
{
    out = global;
    if (!viewer)
        return false;
    viewer->globalToLocal(out);
    out.h -= grabOffset.h;
    if (viewer->getOptions() & GViewer::kFreeVertical)
        out.v -= grabOffset.v;
    viewer->snapPoint(out, pack);
    if (UDragPack* drag = asDrag(pack))
    {
        const UPoint& start = drag->getStartPositionLocal();
        // A drag kept to vertical moves holds its horizontal coordinate, and
        // the other way round.
        if (drag->getState() & UDragPack::kVerticalOnly)
            out.h = start.h - grabOffset.h;
        if (drag->getState() & UDragPack::kHorizontalOnly)
            out.v = start.v - grabOffset.v;
    }
    return out.h != position.h || out.v != position.v;
}

void GDragFeedback::getFrameRect(UDataPackage* pack, URect& out, bool draw)
{
    UPoint p(position);
    int32 width = extent.h;
    int32 height = extent.v;
    if (fromViewer)
    {
        // Goes back from the landing point to the selection's corner; a position of 104 with
        // extent 4 puts the left edge at 100. The top is held at 0 or below it in the view.
        p.h -= extent.h;
        p.v = std::max(0, p.v - extent.v);
        const UDragPack* drag = asDrag(pack);
        const URect dragged = drag ? drag->getRect() : URect(0, 0, 0, 0);
        width = dragged.getWidth();
        height = dragged.getHeight();
    }
    out = URect(p.h, p.v, p.h + width, p.v + height);
    if (!draw)
        return;
    UDrawPort* port = getOverlayPort(nullptr);
    if (!port)
        return;
    UPen pen(UColor::kBlack);
    pen.setStyle(kDottedFrame);
    port->setPen(pen);
    // Each edge runs rightwards or downwards, so that the dots of a dotted
    // pen fall on the pixels the same way on all four.
    const int32 right = out.right - 1;
    // The right and bottom of a rectangle lie one past its last pixel, so the lines run one pixel
    // inside and stay within the area that is erased later.
    const int32 bottom = out.bottom - 1;
    const int32 edges[4][4] = {{out.left, out.top, right, out.top},
                               {right, out.top, right, bottom},
                               {out.left, bottom, right, bottom},
                               {out.left, out.top, out.left, bottom}};
    for (const auto& edge : edges)
    {
        port->moveTo(UPoint(edge[0], edge[1]));
        port->lineTo(UPoint(edge[2], edge[3]));
    }
    port->release();
}

bool GDragFeedback::getTextRect(URect& out) const
{
    if (text.isEmpty())
        return false;
    UScheme* scheme = UScheme::getScheme();
    if (!scheme)
        scheme = UScheme::getDefaultScheme();
    UFont font;
    if (scheme)
        font = scheme->getFont(UScheme::kSmallDataFont);
    FTypes::Rect box;
    UFont::getStringRect(font, text.text(), box);
    // With the mouse at 100, 80 and a text of 40 by 12, the box is 50 wide, runs from 105 to 155
    // and stands between 65 and 77, above and to the right of the mouse.
    URect r(0, 0, box.getWidth() + 2 * kTextMargin, box.getHeight());
    r.offset(mouse.h + kTextMargin, mouse.v - kTextLift - r.getHeight());
    out = r;
    return true;
}

void GDragFeedback::drawText(UDataPackage*, UView* view, bool draw)
{
    URect box;
    if (!view || !getTextRect(box))
        return;
    if (!draw)
    {
        view->redraw(box);
        return;
    }
    UScheme* scheme = view->getScheme();
    if (!scheme)
        scheme = UScheme::getDefaultScheme();
    UFont font;
    if (scheme)
        font = scheme->getFont(UScheme::kSmallDataFont);
    font.setMode(0);
    font.setColor(UColor(UColor::kBlack));
    UDrawPort* port = getOverlayPort(view);
    if (!port)
        return;
    port->setFont(font);
    port->setBrushColor(UColor::kWhite);
    port->setPenColor(UColor::kBlack);
    port->fillRect(box);
    port->drawRect(box);
    port->drawString(text.text(), box, 0, 0);
    port->release();
}

UDrawPort* GDragFeedback::getOverlayPort(UView* view)
{
    return overlay.getPort(view ? view : viewer);
}

void GDragFeedback::eraseOverlay(const URect& rect, bool redrawNow, UView* view)
{
    if (!rect.isEmpty())
        overlay.restore(rect, view ? view : viewer, redrawNow);
}

// Sets position, mouse and text before the box is measured, since getTextRect reads the last two.
// Nothing is erased here, because a first showing has nothing on the screen.
void GDragFeedback::show(UDragPack* drag, UView*)
{
    if (!viewer || !drag)
        return;
    UPoint global;
    drag->getMousePosition(global);
    computePosition(drag, global, position);
    drawnArea = URect(0, 0, 0, 0);
    getFrameRect(drag, drawnArea, true);
    mouse = global;
    viewer->globalToLocal(mouse);
    if (viewer->getDragText(position, drag, text))
        drawText(drag, viewer, true);
    else
        text = "";
    if (options & kMovesCrossHair)
        viewer->showCrossHair(position, drag, false, false);
    URect box;
    if (getTextRect(box))
        joinRect(drawnArea, box);
    // Cut to the visible part, so that a later erase does not reach beyond the viewer.
    drawnArea.intersect(visibleRect());
}

// The new position and text are worked out first while drawnArea still describes the old drawing;
// it is reset once that has been erased.
void GDragFeedback::move(UDragPack* drag, UView* view, const UPoint& global)
{
    if (!viewer || !drag)
        return;
    computePosition(drag, global, position);
    // The mouse as the package has it, which follows the axis lock.
    mouse = global;
    viewer->globalToLocal(mouse);
    URect box;
    const bool hasText = viewer->getDragText(position, drag, text);
    if (!hasText)
        text = "";
    else
        getTextRect(box);
    if (options & kMovesCrossHair)
        viewer->moveCrossHair(position, drag, false);

    // The overlay takes the erasing and the new drawing together.
    eraseOverlay(drawnArea, true, view);
    drawnArea = URect(0, 0, 0, 0);
    getFrameRect(drag, drawnArea, true);
    drawText(drag, viewer, true);
    if (hasText && !box.isEmpty())
        joinRect(drawnArea, box);
    drawnArea.intersect(visibleRect());
}

void GDragFeedback::hide(UDragPack*, UView* view)
{
    eraseOverlay(drawnArea, true, view);
    drawnArea = URect(0, 0, 0, 0);
    if ((options & kMovesCrossHair) && viewer)
        viewer->hideCrossHair(false);
}
