#include "gui/bitmaps/UScaledImage.h"

#include "gui/bitmaps/UBitmap.h"
#include "gui/graphics/UDrawPort.h"

// TODO: the scale flags (keeping the aspect ratio, centring, never enlarging)
// are read by the skin's image views once the bitmaps layer defines them.

CmObject* UScaledImage::clone() const
{
    auto* copy = new UScaledImage(getFrame(), bitmap, scaleFlags);
    copy->setSizeMode(getSizeMode());
    return copy;
}

UScaledImage::UScaledImage(const URect& frame, UBitmap* bitmap, int32 scaleFlags)
    : UImage(frame, bitmap), scaleFlags(scaleFlags)
{
}

bool UScaledImage::draw(const URect& updateRect)
{
    if (bitmap)
    {
        URect source;
        bitmap->getRect(source);
        URect dest;
        getLocalRect(dest);
        if (!source.isEmpty() && !dest.isEmpty())
        {
            UDrawPort port(this);
            port.drawBitmapRect(bitmap, source, dest, 0);
        }
    }
    return UView::draw(updateRect);
}
