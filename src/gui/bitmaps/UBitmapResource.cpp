#include "gui/bitmaps/UBitmapResource.h"

#include "gui/bitmaps/UDIBitmap.h"

UBitmapResource::UBitmapResource(int16 id, int32 resourceOption)
    : resourceId(id), option(resourceOption), bitmap(new UDIBitmap(id, 0, 32))
{
}

UBitmapResource::~UBitmapResource()
{
    if (bitmap)
        bitmap->release();
}

CmObject* UBitmapResource::clone() const
{
    return nullptr;
}

bool UBitmapResource::isLoaded() const
{
    return bitmap && bitmap->getBits() != nullptr;
}

void UBitmapResource::getBounds(URect& rect) const
{
    rect = URect(0, 0, 0, 0);
    if (isLoaded())
        rect = URect(0, 0, bitmap->getWidth(), bitmap->getHeight());
}
