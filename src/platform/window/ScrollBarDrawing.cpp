// The scroll bar's look, drawn on the window's pixels by the layer itself
// (Cairo through the draw context) on every backend: a light track with a
// frame, arrow buttons with a dark triangle each, a grey thumb inset across the bar; the pressed
// part darker. The small variant has a slimmer thumb and smaller triangles.
#include <cmath>
#include <tuple>

#include "platform/draw/DrawContext.h"
#include "platform/window/ScrollBarControl.h"

namespace tw::platform {

namespace {

DeviceColor grey(int level)
{
    const double c = level / 255.0;
    return {c, c, c, 1};
}

// Colours of the look (grey levels).
constexpr int kTrackLevel = 0xEB;
constexpr int kFrameLevel = 0xB4;
constexpr int kButtonLevel = 0xDC;
constexpr int kPressedButtonLevel = 0xB0;
constexpr int kArrowLevel = 0x4A;
constexpr int kThumbLevel = 0x8C;
constexpr int kPressedThumbLevel = 0x6E;

DrawRect drawRectOf(const IntRect& r)
{
    return {double(r.left), double(r.top), double(r.width()), double(r.height())};
}

// A triangle pointing towards the bar's start (first) or end, centred in
// the box.
void drawArrow(DrawContext& context, const IntRect& box, bool vertical, bool towardsStart, double size)
{
    const double cx = box.left + box.width() / 2.0;
    const double cy = box.top + box.height() / 2.0;
    const double s = size / 2.0;
    const double tip = towardsStart ? -s : s;
    context.beginPath();
    if (vertical)
    {
        context.moveToPoint(cx, cy + tip);
        context.addLineToPoint(cx - s, cy - tip);
        context.addLineToPoint(cx + s, cy - tip);
    }
    else
    {
        context.moveToPoint(cx + tip, cy);
        context.addLineToPoint(cx - tip, cy - s);
        context.addLineToPoint(cx - tip, cy + s);
    }
    context.closePath();
    context.setFillColor(grey(kArrowLevel));
    context.fillPath();
}

}  // namespace

void drawScrollBar(NativeView* bar, DrawContext& context)
{
    if (!isScrollBarControl(bar))
        return;
    const ScrollBarParts parts = getScrollBarParts(bar);
    const bool small = getScrollBarSize(bar) == ScrollBarSize::Small;
    const int16 pressed = getScrollBarHilite(bar);
    const FloatRect frame = getViewBounds(bar);
    context.saveState();
    context.setShouldAntialias(true);
    context.setFillColor(grey(kTrackLevel));
    context.fillRect({0, 0, double(frame.width), double(frame.height)});
    for (const auto& [box, part, towardsStart] :
         {std::tuple{parts.upArrow, kScrollBarUpButton, true}, std::tuple{parts.downArrow, kScrollBarDownButton, false}})
    {
        if (box.isEmpty())
            continue;
        context.setFillColor(grey(pressed == part ? kPressedButtonLevel : kButtonLevel));
        context.fillRect(drawRectOf(box));
        const double thickness = parts.vertical ? box.width() : box.height();
        drawArrow(context, box, parts.vertical, towardsStart, std::floor(thickness * (small ? 0.4 : 0.5)));
    }
    if (!parts.thumb.isEmpty())
    {
        // Inset across the bar.
        IntRect thumb = parts.thumb;
        const int32 inset = small ? 3 : 2;
        if (parts.vertical)
        {
            thumb.left += inset;
            thumb.right -= inset;
        }
        else
        {
            thumb.top += inset;
            thumb.bottom -= inset;
        }
        context.setFillColor(grey(pressed == kScrollBarThumb ? kPressedThumbLevel : kThumbLevel));
        context.fillRect(drawRectOf(thumb));
    }
    // The frame, on whole pixels.
    context.setStrokeColor(grey(kFrameLevel));
    context.setLineWidth(1);
    context.strokeRect({0.5, 0.5, double(frame.width) - 1, double(frame.height) - 1});
    context.restoreState();
}

}  // namespace tw::platform
