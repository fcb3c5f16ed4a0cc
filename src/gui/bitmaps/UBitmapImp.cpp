/*
 * Puts a counted component interface over one device-independent bitmap. Static initialisation
 * queues two startup functions, which register the same provider under both interface ids. load
 * fills the held bitmap; getInfo, getRow and getBitmap then read it, and each has an answer for
 * nothing being loaded.
 */
#include "gui/bitmaps/UBitmapImp.h"

#include <cstring>

#include "core/FHostClasses.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "io/FNPath.h"
#include "io/IPath.h"

constinit const FUID IBitmap::iid(0x09DBE9EC, 0x892B4721, 0x908E53D0, 0x941493DF);
constinit const FUID IBitmap2::iid(0x69D88FB6, 0xBF9E4275, 0xBDEDF5FC, 0x15555752);

namespace {

void offerBitmap()
{
    FHostClasses::addClass(IBitmap::iid, UBitmapImp::provide);
}

void offerBitmap2()
{
    FHostClasses::addClass(IBitmap2::iid, UBitmapImp::provide);
}

const bool bitmapOffered = [] {
    addStartupFunction(offerBitmap);
    addStartupFunction(offerBitmap2);
    return true;
}();

}  // namespace

FUnknown* UBitmapImp::provide()
{
    return static_cast<IBitmap2*>(new UBitmapImp);
}

UBitmapImp::UBitmapImp() = default;

UBitmapImp::~UBitmapImp()
{
    if (bitmap)
        bitmap->release();
}

int32 UBitmapImp::queryInterface(const uint8* id, void** obj)
{
    if (obj && id && IBitmap::iid.equals(id))
    {
        CmObject::addRef();
        *obj = static_cast<IBitmap2*>(this);
        return 0;
    }
    return CmObject::queryInterface(id, obj);
}

int32 UBitmapImp::load(IPath* path, int16 depth)
{
    if (!path)
        return 2;
    char text[1025] = {};
    if (path->getFullPath(text, 1024) != 0)
        return 1;
    text[1024] = 0;
    const FNPath file(text, FPath::kFile);
    auto* loaded = new UDIBitmap(file, depth);
    if (!loaded->getBits())
    {
        loaded->release();
        return 1;
    }
    if (bitmap)
        bitmap->release();
    bitmap = loaded;
    return 0;
}

int32 UBitmapImp::getInfo(IBitmapInfo* info)
{
    if (!info)
        return 2;
    // Cleared first, so with nothing loaded the caller gets zeros and still the success code 0.
    std::memset(info, 0, sizeof(*info));
    if (!bitmap)
        return 0;
    info->width = bitmap->getWidth();
    info->height = bitmap->getHeight();
    info->depth = bitmap->getDepth();
    // image and pixels are lent without a reference, so a later load or the end of this object can
    // invalidate them.
    info->image = bitmap->getImage().get();
    info->pixels = bitmap->getBits();
    info->rowBytes = int32(bitmap->getRowBytes());
    return 0;
}

// Rows outside the bitmap answer null rather than an address past its
// pixels.
uint8* UBitmapImp::getRow(int32 row)
{
    if (!bitmap || !bitmap->getBits() || row < 0 || row >= bitmap->getHeight())
        return nullptr;
    // The row is widened before the multiplication, after negative values were refused; row 3 of
    // 256-byte rows starts 768 bytes in.
    return bitmap->getBits() + size_t(row) * bitmap->getRowBytes();
}

int32 UBitmapImp::getBitmap(UBitmap** out)
{
    if (!out)
        return 2;
    *out = bitmap;
    if (!bitmap)
        return 1;
    // The caller gets its own reference and must release it.
    bitmap->addRef();
    return 0;
}
