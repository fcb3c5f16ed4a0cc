/*
 * Draws the shown bitmap scaled to the view's full bounds, either stretched or in proportion, and
 * redraws everything when the size changes because every pixel's place depends on it.
 */
#include "gui/bitmaps/UScaledImage.h"

#include "gui/bitmaps/UBitmap.h"
#include "gui/graphics/UDrawPort.h"

CmObject* UScaledImage::clone() const
{
    return new UScaledImage(*this);
}

UScaledImage::UScaledImage(const URect& frame, UBitmap* shown, int32 scaleOptions)
    : UImage(frame, shown), options(scaleOptions)
{
}

UScaledImage::UScaledImage(const UScaledImage& other) : UImage(other), options(other.options) {}

bool UScaledImage::drawBackground(const URect&)
{
    if (!bitmap)
        return false;
    UDrawPort port(this);
    port.enterFrameCoordinates();
    if (options & kKeepAspect)
    {
        // This path does not use the view's transfer mode; the stretched one below does.
        UBitmap::drawProportional(&port, bitmap, getDrawBounds(), false);
        return true;
    }
    URect whole;
    bitmap->getRect(whole);
    port.drawBitmapRect(bitmap, whole, getDrawBounds(), transferMode);
    return true;
}

bool UScaledImage::onSizeChanged(const URect& oldBounds)
{
    invalidateAll();
    return UImage::onSizeChanged(oldBounds);
}
