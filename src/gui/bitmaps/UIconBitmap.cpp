#include "gui/bitmaps/UIconBitmap.h"

#include "io/FFileType.h"
#include "io/FNPath.h"

// TODO: the platform's icon services (a file's or volume's own icon, system
// icons by type code, icons of file types) fill the bitmap once the icon
// layer exists; until then every icon is made without an image and
// hasImage answers false, so callers take their fallback.

CmObject* UIconBitmap::clone() const
{
    return new UIconBitmap(*this);
}

UIconBitmap::UIconBitmap(const FNPath&) : UDIBitmap() {}

UIconBitmap::UIconBitmap(uint32 iconType) : UDIBitmap(), iconType(iconType) {}

UIconBitmap::UIconBitmap(const FFileType&) : UDIBitmap() {}

UIconBitmap::UIconBitmap(const UIconBitmap& other)
    : UDIBitmap(other), iconType(other.iconType), imageLoaded(other.imageLoaded)
{
}
