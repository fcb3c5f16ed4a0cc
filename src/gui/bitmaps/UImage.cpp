#include "gui/bitmaps/UImage.h"

#include "gui/bitmaps/UBitmap.h"
#include "gui/graphics/UDrawPort.h"

// TODO: the skin's image views (film strips, frames, alignment, the size mode
// from the bitmap) complete this view with the bitmaps layer.

CmObject* UImage::clone() const
{
    auto* copy = new UImage(getFrame(), bitmap);
    copy->setSizeMode(getSizeMode());
    return copy;
}

UImage::UImage(const URect& frame, UBitmap* bitmap) : UView(frame), bitmap(bitmap)
{
    if (bitmap)
        bitmap->addRef();
}

UImage::~UImage()
{
    if (bitmap)
        bitmap->release();
}

bool UImage::draw(const URect& updateRect)
{
    if (bitmap)
    {
        URect source;
        bitmap->getRect(source);
        URect dest(source);
        URect local;
        getLocalRect(local);
        dest.intersect(local);
        if (!dest.isEmpty())
        {
            UDrawPort port(this);
            port.drawBitmapRect(bitmap, dest, dest, 0);
        }
    }
    return UView::draw(updateRect);
}

void UImage::setBitmap(UBitmap* newBitmap)
{
    if (newBitmap)
        newBitmap->addRef();
    if (bitmap)
        bitmap->release();
    bitmap = newBitmap;
    URect local;
    getLocalRect(local);
    invalidate(local);
}
