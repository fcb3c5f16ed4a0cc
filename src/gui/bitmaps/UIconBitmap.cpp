/*
 * Builds square icon bitmaps from the platform's icon images and draws them centred. Each
 * constructor looks up an image by path, type code or file type and passes it to takeImage, which
 * accepts it only when both its sides equal the requested one. There imageLoaded is set last, so a
 * missing image, a wrong size or a failed allocation leaves it false. draw relies on that flag:
 * without an image it hands the rectangles to the base class unchanged.
 */
#include "gui/bitmaps/UIconBitmap.h"

#include <cstring>
#include <vector>

#include "frame/UBundleInfo.h"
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
    takeImage(iconForPath(path, kIconSide));
}

UIconBitmap::UIconBitmap(uint32 iconType) : UDIBitmap(), iconType(iconType)
{
    takeImage(tw::platform::systemIconForTypeCode(iconType, kIconSide));
}

UIconBitmap::UIconBitmap(const FFileType& fileType) : UDIBitmap()
{
    takeImage(tw::platform::systemIconForFileType(iconFileType(fileType), kIconSide));
}

// Takes the smaller side, held to 1..512: 40 × 600 gives 40, 900 × 700 gives 512, and an empty or
// negative size gives 1.
int32 UIconBitmap::sideOf(const UPoint& size)
{
    const int32 side = size.h < size.v ? size.h : size.v;
    return side < 1 ? 1 : side > 512 ? 512 : side;
}

UIconBitmap::UIconBitmap(const UPoint& size, const FNPath& path) : UDIBitmap()
{
    // The side goes to both calls because takeImage compares the image with it; its default of 128
    // would reject an icon of another size.
    takeImage(iconForPath(path, sideOf(size)), sideOf(size));
}

// Returns null when neither the bundle icon nor the path gives an image; takeImage treats that as
// no icon. A bundle icon that fails to load falls through to the path lookup.
UIconBitmap::Image UIconBitmap::iconForPath(const FNPath& path, int32 side)
{
    // An application bundle shows its own icon, as the desktop shows a
    // program's, rather than a folder's.
    if (const std::string bundleIcon = UBundleInfo::iconFileOf(path); !bundleIcon.empty())
        if (Image icon = tw::platform::loadIconFile(bundleIcon, side))
            return icon;
    char buffer[FNPath::kPosixBufferSize];
    FNPath copy(path);
    return copy.getPosixPath(buffer, sizeof(buffer)) ? tw::platform::systemIconForPath(buffer, side) : nullptr;
}

UIconBitmap::UIconBitmap(const UPoint& size, uint32 type) : UDIBitmap(), iconType(type)
{
    takeImage(tw::platform::systemIconForTypeCode(type, sideOf(size)), sideOf(size));
}

UIconBitmap::UIconBitmap(const UIconBitmap& other)
    : UDIBitmap(other), iconType(other.iconType), imageLoaded(other.imageLoaded)
{
}

void UIconBitmap::takeImage(const Image& icon, int32 side)
{
    std::vector<uint8> pixels;
    if (!icon || icon->width() != side || icon->height() != side || !icon->copyPixels(pixels))
        return;
    setSize(FTypes::Point(side, side));
    if (!allocate(32))
        return;
    // Rows are copied one by one because the bitmap's row length is its own, while the image's
    // rows are packed at four bytes a pixel: 512 bytes for a side of 128.
    const size_t rowBytes = getRowBytes();
    const size_t imageRowBytes = size_t(side) * 4;
    for (int32 y = 0; y < side; ++y)
        std::memcpy(getBits() + size_t(y) * rowBytes, pixels.data() + size_t(y) * imageRowBytes, imageRowBytes);
    setDrawAlpha(255);
    pixelsChanged();
    imageLoaded = true;
}

void UIconBitmap::draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode)
{
    if (mode == 5 || mode == 8 || !imageLoaded || sourceRect.isEmpty() || destRect.isEmpty())
    {
        UDIBitmap::draw(device, sourceRect, destRect, mode);
        return;
    }
    // Centred, never enlarged: the source's size when it fits, else the
    // largest size of the source's proportions that does.
    URect placed(0, 0, sourceRect.getWidth(), sourceRect.getHeight());
    if (placed.getWidth() > destRect.getWidth() || placed.getHeight() > destRect.getHeight())
    {
        // Compares the two scales without dividing, in 64 bits so the products cannot overflow. A
        // 128 × 64 source in a 64 × 64 destination gives 4096 and 8192: the width limits, and the
        // height becomes 4096 / 128 = 32.
        const int64 byWidth = int64(destRect.getWidth()) * sourceRect.getHeight();
        const int64 byHeight = int64(destRect.getHeight()) * sourceRect.getWidth();
        if (byWidth <= byHeight)
            placed = URect(0, 0, destRect.getWidth(), int32(byWidth / sourceRect.getWidth()));
        else
            placed = URect(0, 0, int32(byHeight / sourceRect.getHeight()), destRect.getHeight());
    }
    placed.center(destRect);
    UDIBitmap::draw(device, sourceRect, placed, mode);
}
