/*
 * Computes the band's rectangle from the mouse and paints it on a transparent overlay window. A
 * move hides the band, changes the rectangle and shows it again, and both hiding and showing go
 * through paint, which looks at the shown flag to tell whether it only erases. The rectangle must
 * therefore not change while the band is on screen, or the erasing misses the old place. Bands
 * with a view share their window's overlay by reference count; a desktop band creates its own.
 */
#include "editing/URubberBand.h"

#include <algorithm>
#include <utility>

#include "editing/TransWindowConnection.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/graphics/UTransparentWindow.h"
#include "gui/layout/UScrollView.h"
#include "gui/values/UValue.h"
#include "gui/views/UDesktop.h"

CmObject* URubberBand::clone() const
{
    // A copy would paint on the overlay without holding it.
    return nullptr;
}

URubberBand::URubberBand(UView* bandView, const URect& bandRect, const UPoint& point, int32 bandMode)
    : view(bandView), rect(bandRect), mode(bandMode)
{
    anchorOffset.set(point.h - rect.left, point.v - rect.top);
    UView* window = view ? view->getWindow() : nullptr;
    if (window)
    {
        // An overlay found here belongs to other bands as well and gets one more reference; a new
        // one is registered so that later bands find it.
        overlay = TransWindowConnection::findOverlay(window);
        if (overlay)
            overlay->addRef();
        else
        {
            overlay = new UTransparentWindow(window, 0, 1);
            TransWindowConnection::add(window, overlay);
        }
    }
    observeScrollValues(true);
}

URubberBand::URubberBand(const URect& bandRect, const UPoint& point, int32 bandMode) : rect(bandRect), mode(bandMode)
{
    if (mode & kMove)
        anchorOffset.set(point.h - rect.left, point.v - rect.top);
    overlay = new UTransparentWindow(UDesktop::getDesktopRect(), 0, true);
}

URubberBand::~URubberBand()
{
    if (overlay)
    {
        // The last holder takes the overlay out of the registry before releasing it, so that no
        // later band can find one that is gone.
        if (overlay->getRefCount() == 1)
            TransWindowConnection::removeOverlay(overlay);
        overlay->release();
        overlay = nullptr;
    }
    // Looks the scroll view up again through view, so the view must outlive the band.
    observeScrollValues(false);
}

void URubberBand::observeScrollValues(bool on)
{
    UScrollView* scrollView = view ? dynamic_cast<UScrollView*>(view->findScrollView()) : nullptr;
    if (!scrollView)
        return;
    for (UValue* value : {scrollView->getHorizontalScrollValue(), scrollView->getVerticalScrollValue()})
    {
        if (!value)
            continue;
        if (on)
            value->addDependent(this);
        else
            value->removeDependent(this);
    }
}

void URubberBand::update(CmObject*, int32 message)
{
    // After a scroll the same local rectangle maps to another place in the window, so clearing
    // just the band's area would miss what was painted before.
    if (message == 1)
        needsFullErase = true;
}

void URubberBand::setRect(const URect& newRect, const UPoint& point, bool redraw)
{
    if (redraw)
        hide();
    rect = newRect;
    if (mode & kMove)
        anchorOffset.set(point.h - rect.left, point.v - rect.top);
    if (redraw)
        show();
}

void URubberBand::moveTo(const UPoint& point)
{
    if (point.h == lastPoint.h && point.v == lastPoint.v)
    {
        if (!shown)
            show();
        return;
    }
    lastPoint = point;
    // Erases at the old rectangle, so it has to come before any change to rect.
    hide();
    if (mode & kLine)
    {
        rect.right = point.h;
        rect.bottom = point.v;
    }
    else if (mode & kMove)
    {
        const int32 width = rect.getWidth();
        const int32 height = rect.getHeight();
        // With a grab offset of 10, a width of 50 and limits from 0 to 200, a point at 5 gives x
        // 0, and a point at 190 gives 180, pulled back to 150. A band wider than the limits keeps
        // to the right one and sticks out on the left. The sum is 64 bits wide because the default
        // limits reach the ends of int32.
        int32 x = std::max(point.h - anchorOffset.h, limits.left);
        if (int64(x) + width > limits.right)
            x = limits.right - width;
        int32 y = std::max(point.v - anchorOffset.v, limits.top);
        if (int64(y) + height > limits.bottom)
            y = limits.bottom - height;
        rect = URect(x, y, x + width, y + height);
    }
    else
    {
        bool turnH = false;
        bool turnV = false;
        if (mode & kLeftEdge)
        {
            rect.left = point.h;
            if (rect.left > rect.right)
            {
                if (mode & kTurnOver)
                    turnH = true;
                else
                    rect.left = rect.right;
            }
        }
        if (mode & kRightEdge)
        {
            rect.right = point.h;
            if (rect.right < rect.left)
            {
                if (mode & kTurnOver)
                    turnH = true;
                else
                    rect.right = rect.left;
            }
        }
        if (mode & kTopEdge)
        {
            rect.top = point.v;
            if (rect.top > rect.bottom)
            {
                if (mode & kTurnOver)
                    turnV = true;
                else
                    rect.top = rect.bottom;
            }
        }
        if (mode & kBottomEdge)
        {
            rect.bottom = point.v;
            if (rect.bottom < rect.top)
            {
                if (mode & kTurnOver)
                    turnV = true;
                else
                    rect.bottom = rect.top;
            }
        }
        // The edges trade places and the mode bit goes with them, so the next move continues with
        // the right edge. Example: left 100 with the right edge dragged to 80 becomes left 80,
        // right 100, and from then on the left edge follows the mouse.
        if (turnH)
        {
            mode ^= kLeftEdge | kRightEdge;
            std::swap(rect.left, rect.right);
        }
        if (turnV)
        {
            mode ^= kTopEdge | kBottomEdge;
            std::swap(rect.top, rect.bottom);
        }
        // Done after the swap, when the edges are in order again. Lines are not held to the
        // limits.
        rect.intersect(limits);
    }
    show();
}

void URubberBand::show()
{
    if (!shown && rect.getWidth() == 0 && rect.getHeight() == 0)
        return;
    // paint reads shown, so the flag is set only afterwards; set earlier, the band would be erased
    // instead of drawn.
    paint(rect);
    shown = true;
}

void URubberBand::hide()
{
    if (!shown)
        return;
    show();  // a shown band only clears its area
    shown = false;
}

void URubberBand::paint(const URect& area)
{
    if (!overlay)
        return;
    if (!overlay->isVisible())
        overlay->show();
    // The band in overlay coordinates: the overlay covers the view's window
    // (or the desktop, for a band without view).
    UPoint origin(0, 0);
    URect clip;
    if (view)
    {
        view->localToWindow(origin);
        URect visible;
        view->getVisibleRect(visible);
        clip = visible;
        clip.offset(origin.h, origin.v);
    }
    else
    {
        const URect& desktop = UDesktop::getDesktopRect();
        // Turns global into overlay coordinates: on a desktop whose left is -800 the origin is
        // 800, and a band at -800 lands at 0.
        origin.set(-desktop.left, -desktop.top);
        clip = URect(0, 0, desktop.getWidth(), desktop.getHeight());
    }
    // A line may run in any direction: its damage covers both ends.
    URect band(std::min(area.left, area.right), std::min(area.top, area.bottom), std::max(area.left, area.right),
               std::max(area.top, area.bottom));
    band.offset(origin.h, origin.v);
    // The margin of 2 takes in the white line, which is 3 wide and reaches past its end points.
    URect damage(band.left - 2, band.top - 2, band.right + 2, band.bottom + 2);

    UDrawPort port(overlay);
    if (needsFullErase)
    {
        overlay->clearRect(port, overlay->getBounds());
        needsFullErase = false;
    }
    else
        overlay->clearRect(port, damage);
    if (shown)
        return;  // the call only erased the band

    // Painting stays inside the damage area, so that the next erase covers all of it.
    URect limit(clip);
    limit.intersect(damage);
    if (limit.isEmpty())
        return;
    port.setClipRect(limit);
    if (mode & kLine)
    {
        const UPoint from(area.left + origin.h, area.top + origin.v);
        const UPoint to(area.right + origin.h, area.bottom + origin.v);
        // A wide white line under a thin black one keeps the band visible on dark and light
        // content.
        UPen white(UColor::kWhite);
        white.setWidth(3);
        white.setAntialias(true);
        port.setPen(white);
        port.moveTo(from);
        port.lineTo(to);
        UPen black(UColor::kBlack);
        black.setAlpha(0.8f);
        black.setAntialias(true);
        port.setPen(black);
        port.moveTo(from);
        port.lineTo(to);
        return;
    }
    UScheme* scheme = view ? view->getScheme() : (UDesktop::getDesktop() ? UDesktop::getDesktop()->getScheme() : nullptr);
    UBrush fill(scheme ? scheme->getColor(UScheme::kListSelect) : UColor(uint32(0x3060C0)));
    fill.setAlpha(0.15f);
    port.setBrush(fill);
    port.fillRect(band);
    UPen black(UColor::kBlack);
    black.setAlpha(0.8f);
    port.setPen(black);
    port.drawRect(band);
    URect inner(band.left + 1, band.top + 1, band.right - 1, band.bottom - 1);
    // A band up to 2 pixels wide or high has no room for the white inner frame.
    if (!inner.isEmpty())
    {
        UPen white(UColor::kWhite);
        white.setAlpha(0.8f);
        port.setPen(white);
        port.drawRect(inner);
    }
}
