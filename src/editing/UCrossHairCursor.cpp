#include "editing/UCrossHairCursor.h"

#include <algorithm>

#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/views/UView.h"
#include "gui/views/UWindow.h"

CmObject* UCrossHairCursor::clone() const
{
    return nullptr;  // drawn in one view
}

UCrossHairCursor::UCrossHairCursor(UView* view, int32 option) : view(view), option(option) {}

void UCrossHairCursor::updateFromPreferences()
{
    pen.setColor(UColor(getLineColor()));
    pen.setStyle(static_cast<int16>(getLineStyle()));
    brush.setColor(UColor(getMaskColor()));
    maskWidth = getMaskWidth();
}

void UCrossHairCursor::show()
{
    if (isShown())
        return;
    state |= kShown;
    redraw(0);
}

void UCrossHairCursor::hide()
{
    if (!isShown())
        return;
    state &= ~kShown;
    redraw(kInvalidateOnly);
}

void UCrossHairCursor::moveTo(const UPoint& point)
{
    if (point.h == position.h && point.v == position.v)
        return;
    int32 mode = 0;
    if (point.v == position.v)
        mode |= kKeepHorizontal;
    if (point.h == position.h)
        mode |= kKeepVertical;
    const bool wasShown = isShown();
    if (wasShown)
    {
        // The old strips are repainted without the cross-hair, except the
        // one whose line stays; draw repairs that line across them.
        state &= ~kShown;
        updateMode = mode;
        redraw(mode);
        updateMode = 0;
    }
    position = point;
    if (wasShown)
    {
        state |= kShown;
        redraw(mode);
    }
}

void UCrossHairCursor::getStrips(URect& horizontal, URect& vertical)
{
    URect visible;
    if (view)
        view->getVisibleRect(visible);
    // A cursor without a mask still covers its one-pixel lines.
    const int32 w = std::max(maskWidth, 1);
    vertical = URect(position.h - w, visible.top, position.h + 2 * w, visible.bottom);
    if (isVerticalOnly())
        horizontal = URect(0, 0, 0, 0);
    else
        horizontal = URect(visible.left, position.v - w, visible.right, position.v + 2 * w);
}

void UCrossHairCursor::redraw(int32 mode)
{
    if (!view)
        return;
    URect horizontal;
    URect vertical;
    getStrips(horizontal, vertical);
    auto repaint = [this, mode](const URect& strip) {
        if (strip.isEmpty())
            return;
        view->invalidate(strip);
        if (mode & kInvalidateOnly)
            return;
        if (auto* window = dynamic_cast<UWindow*>(view->getWindow()))
            window->redrawWindow(true);
    };
    if (!(mode & kKeepHorizontal))
        repaint(horizontal);
    if (!(mode & kKeepVertical))
        repaint(vertical);
}

bool UCrossHairCursor::touchesStrips(const URect& horizontal, const URect& vertical, const URect& rect)
{
    return (!horizontal.isEmpty() && rect.intersects(horizontal)) ||
           (!vertical.isEmpty() && rect.intersects(vertical));
}

void UCrossHairCursor::draw(const URect& updateRect)
{
    if (!view || (!isShown() && updateMode == 0))
        return;
    URect horizontal;
    URect vertical;
    getStrips(horizontal, vertical);
    if (!touchesStrips(horizontal, vertical, updateRect))
        return;
    UDrawPort port(view);
    port.setPen(pen);
    port.setBrush(brush);
    const int32 w = maskWidth;
    const int32 x = position.h;
    const int32 y = position.v;
    auto line = [&port](int32 h1, int32 v1, int32 h2, int32 v2) {
        port.moveTo(UPoint(h1, v1));
        port.lineTo(UPoint(h2, v2));
    };
    if (isShown())
    {
        port.fillRect(URect(x - w + 1, vertical.top, x + w, vertical.bottom));
        if (!isVerticalOnly())
            port.fillRect(URect(horizontal.left + 1, y - w + 1, horizontal.right, y + w));
        line(x, vertical.top, x, vertical.bottom);
        if (!isVerticalOnly())
            line(horizontal.left, y, horizontal.right, y);
        return;
    }
    // Hidden during a move: the line that keeps its place is repaired where
    // the erased strip crossed it.
    if ((updateMode & kKeepHorizontal) && !isVerticalOnly())
    {
        const int32 a = evenBelow(vertical.left - 1);
        const int32 b = evenAbove(vertical.right + 1);
        port.fillRect(URect(a, y - w + 1, b, y + w));
        line(a, y, b, y);
    }
    if (updateMode & kKeepVertical)
    {
        const int32 a = evenBelow(horizontal.top - 1);
        const int32 b = evenAbove(horizontal.bottom + 1);
        port.fillRect(URect(x - w + 1, a, x + w, b));
        line(x, a, x, b);
    }
}
