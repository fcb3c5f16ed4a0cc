/*
 * Draws a text label straight into the view under a drag and remembers in area which part it
 * covers. Each move has the old area redrawn by the window, asks updateText for the new text and
 * draws it at the mouse; hide only invalidates the area.
 */
#include "editing/UStandardDragFeedback.h"

#include <vector>

#include "editing/UDragPack.h"
#include "gui/graphics/UDrawDevice.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UView.h"
#include "gui/views/UWindow.h"

namespace {

// The space between a box's frame and its text.
constexpr int kTextMargin = 2;

}  // namespace

UStandardDragFeedback::UStandardDragFeedback()
{
    if (UScheme* scheme = UScheme::getDefaultScheme())
    {
        font = scheme->getFont(UScheme::kSmallLabelFont);
        brush = scheme->getBrush(UScheme::kListSelect);
        pen = scheme->getPen(UScheme::kListSelectText);
    }
}

void UStandardDragFeedback::updateText(UDataPackage*, UView*, const UPoint&) {}

// Only prepares the text; the label is first drawn by the next move.
void UStandardDragFeedback::show(UDragPack* package, UView* view)
{
    if (!view)
        return;
    UPoint mouse;
    view->getMousePosition(mouse);
    updateText(package, view, mouse);
}

void UStandardDragFeedback::hide(UDragPack*, UView* view)
{
    if (view && !area.isEmpty())
        view->invalidate(area);
    // Emptied so that a second hide invalidates nothing.
    area = URect(0, 0, 0, 0);
}

void UStandardDragFeedback::move(UDragPack* package, UView* view, const UPoint&)
{
    if (!view)
        return;
    // The old label goes with one redraw of the window.
    auto* window = dynamic_cast<UWindow*>(view->getWindow());
    if (window)
        window->setDrawingDeferred(true);
    if (!area.isEmpty())
        view->invalidate(area);
    if (window)
    {
        // The window must finish its redraw before the new label is drawn, since the label is
        // painted directly and a later redraw of the old area could wipe it out.
        window->setDrawingDeferred(false);
        window->redrawWindow(true);
    }
    UPoint mouse;
    view->getMousePosition(mouse);
    area = URect(0, 0, 0, 0);
    updateText(package, view, mouse);
    drawText(mouse, view);
}

void UStandardDragFeedback::drawText(const UPoint& position, UView* view)
{
    if (text.isEmpty() || !view)
        return;
    UDrawPort port(view);
    port.setFont(font);
    port.setBrush(brush);
    port.setPen(pen);

    std::vector<FString> lines;
    const char* start = text.text();
    for (const char* p = start;; ++p)
        if (*p == '\n' || *p == 0)
        {
            lines.emplace_back(start, static_cast<int32>(p - start));
            if (*p == 0)
                break;
            start = p + 1;
        }

    UFontInfo metrics;
    port.getFontMetrics(metrics);
    // The block ends at the offset from the mouse: at (100, 100) with two lines of height 12 the
    // first box starts at (102, 74), and the second is meant to end at 98.
    UPoint corner(position.h + offset.h,
                  position.v + offset.v - metrics.height * static_cast<int32>(lines.size()));
    if (corner.h < 0)
        corner.h = 0;
    if (corner.v < 0)
        corner.v = 0;
    for (const FString& line : lines)
    {
        URect box;
        port.getStringRect(line.text(), box);
        box.moveTo(FTypes::Point(corner.h, corner.v));
        port.fillRect(box);
        port.drawRect(box);
        port.drawString(line.text(), box, UDrawDevice::kAlignLeft, kTextMargin);
        // The union of all boxes is what hide and move invalidate later.
        if (area.isEmpty())
            area = box;
        else
            area.join(box);
        corner.v += box.getHeight();
    }
}
