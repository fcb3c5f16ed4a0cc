#include "gui/bitmaps/UIconBitmap.h"

#include <cstring>
#include <vector>

#include "io/FFileType.h"
#include "io/FNPath.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/SystemIcons.h"

namespace {

tw::platform::IconFileType iconFileType(const FFileType& type)
{
    tw::platform::IconFileType result;
    result.macType = type.getMacType();
    result.dosExtension = type.getDosType().text();
    result.unixExtension = type.getUnixType().text();
    result.mimeType = type.getMimeType().text();
    result.altMimeType = type.getAltMimeType().text();
    return result;
}

}  // namespace

CmObject* UIconBitmap::clone() const
{
    return new UIconBitmap(*this);
}

UIconBitmap::UIconBitmap(const FNPath& path) : UDIBitmap()
{
    char buffer[FNPath::kPosixBufferSize];
    FNPath copy(path);
    if (copy.getPosixPath(buffer, sizeof(buffer)))
        takeImage(tw::platform::systemIconForPath(buffer, kIconSide));
}

UIconBitmap::UIconBitmap(uint32 iconType) : UDIBitmap(), iconType(iconType)
{
    takeImage(tw::platform::systemIconForTypeCode(iconType, kIconSide));
}

UIconBitmap::UIconBitmap(const FFileType& fileType) : UDIBitmap()
{
    takeImage(tw::platform::systemIconForFileType(iconFileType(fileType), kIconSide));
}

UIconBitmap::UIconBitmap(const UIconBitmap& other)
    : UDIBitmap(other), iconType(other.iconType), imageLoaded(other.imageLoaded)
{
}

void UIconBitmap::takeImage(const Image& icon)
{
    std::vector<uint8> pixels;
    if (!icon || icon->width() != kIconSide || icon->height() != kIconSide || !icon->copyPixels(pixels))
        return;
    setSize(FTypes::Point(kIconSide, kIconSide));
    if (!allocate(32))
        return;
    const size_t rowBytes = getRowBytes();
    const size_t imageRowBytes = size_t(kIconSide) * 4;
    for (int32 y = 0; y < kIconSide; ++y)
        std::memcpy(getBits() + size_t(y) * rowBytes, pixels.data() + size_t(y) * imageRowBytes, imageRowBytes);
    setDrawAlpha(255);
    pixelsChanged();
    imageLoaded = true;
}
