/*
 * Keeps a rectangle, a mouse position and a shown flag in step and paints through the callback.
 * All drawing happens in show(): moving a shown sprite hides it, shifts the rectangle and shows it
 * again, while a hidden one only has its rectangle shifted. The callback receives the sprite
 * itself, so the new place must be stored before the draw. The overlay is reference counted and
 * shared by copies; without a host window there is none, and the sprite still tracks its geometry.
 */
#include "gui/controls/USprite.h"

#include <algorithm>

#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UTransparentWindow.h"
#include "gui/views/UView.h"

USprite::USprite(UView* host, const URect& frame, int32 number, DrawCallback draw, const UPoint& grabPoint,
                 void* data)
    : drawCallback(draw), rect(frame), hotSpot(grabPoint.h - frame.left, grabPoint.v - frame.top),
      hostView(host), userData(data), value(number)
{
    UView* window = host ? host->getWindow() : nullptr;
    if (!window)
        return;
    overlay = new UTransparentWindow(window, 0, 1);
    overlay->show();
}

USprite::USprite(const USprite& other)
    : CmObject(other), drawCallback(other.drawCallback), rect(other.rect), bounds(other.bounds),
      hotSpot(other.hotSpot), position(other.position), visible(other.visible), overlay(other.overlay),
      hostView(other.hostView), userData(other.userData), value(other.value)
{
    // Both sprites release the overlay when destroyed, so the copied pointer needs a reference of
    // its own.
    if (overlay)
        overlay->addRef();
}

USprite::~USprite()
{
    if (overlay)
        overlay->release();
}

CmObject* USprite::clone() const
{
    return new USprite(*this);
}

void USprite::moveTo(UDrawPort&, const UPoint& where)
{
    moveTo(where);
}

void USprite::moveTo(const UPoint& where)
{
    if (where.h == position.h && where.v == position.v)
        return;
    const bool wasShown = visible;
    if (wasShown)
        hide();
    setPosition(where);
    if (wasShown)
        show();
}

void USprite::setPosition(const UPoint& where)
{
    if (where.h == position.h && where.v == position.v)
        return;
    position = where;
    // Taken before the edges change, since right and bottom are rebuilt from them. A 40 by 20
    // sprite held at (10, 5) and moved to (200, 100) becomes 190, 95, 230, 115.
    const int32 width = rect.getWidth();
    const int32 height = rect.getHeight();
    rect.left = where.h - hotSpot.h;
    rect.top = where.v - hotSpot.v;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
}

void USprite::setSize(const UPoint& size)
{
    if (size.h == rect.getWidth() && size.v == rect.getHeight())
        return;
    rect.right = rect.left + size.h;
    rect.bottom = rect.top + size.v;
}

void USprite::show(UDrawPort&, const URect&)
{
    show();
}

void USprite::show()
{
    visible = true;
    if (!overlay || !hostView)
        return;
    auto* port = new UDrawPort(overlay);
    UPoint origin(0, 0);
    hostView->localToWindow(origin);
    URect seen;
    hostView->getVisibleRect(seen);
    URect clip(seen);
    clip.offset(origin.h, origin.v);
    port->setClipRect(clip);
    port->getTransform().translate(FTypes::Point(origin.h, origin.v));
    // Wipes the host's whole visible part, because the rectangle of the previous image has already
    // been overwritten by setPosition.
    overlay->clearRect(*port, seen);
    if (drawCallback)
        drawCallback(*port, *this);
    // Releasing the port brings the drawing to the screen.
    port->release();
}

void USprite::hide(UDrawPort&)
{
    hide();
}

void USprite::hide()
{
    visible = false;
}

void USprite::splitRects(const URect& oldRect, const URect& newRect, URect& strip1, URect& strip2, URect& overlap)
{
    // Old 0, 0, 10, 10 and new 4, 3, 14, 13 share 4, 3, 10, 10; the strips are 0, 0, 10, 3 and 0,
    // 3, 4, 10. Rectangles that merely touch share nothing.
    const URect common(std::max(oldRect.left, newRect.left), std::max(oldRect.top, newRect.top),
                       std::min(oldRect.right, newRect.right), std::min(oldRect.bottom, newRect.bottom));
    const bool overlapping = common.left < common.right && common.top < common.bottom;
    if (!overlapping || (oldRect.left == newRect.left && oldRect.top == newRect.top)) {
        strip1 = URect(0, 0, 0, 0);
        strip2 = URect(0, 0, 0, 0);
        overlap = oldRect;
        return;
    }
    // The strip across the old rectangle's full width above or below the
    // overlap, then the strip beside the overlap within its rows.
    if (newRect.top > oldRect.top)
        strip1 = URect(oldRect.left, oldRect.top, oldRect.right, common.top);
    else if (newRect.bottom < oldRect.bottom)
        strip1 = URect(oldRect.left, common.bottom, oldRect.right, oldRect.bottom);
    else
        strip1 = URect(0, 0, 0, 0);
    if (newRect.left > oldRect.left)
        strip2 = URect(oldRect.left, common.top, common.left, common.bottom);
    else if (newRect.right < oldRect.right)
        strip2 = URect(common.right, common.top, oldRect.right, common.bottom);
    else
        strip2 = URect(0, 0, 0, 0);
    overlap = common;
}
