#pragma once
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UPoint.h"

class FNPath;
class FFileType;

// An icon as a bitmap of 128 × 128 pixels (or the side a sized constructor
// gives): the own icon of a file or volume (by path), a system icon by its
// four-character type code ('caut', 'stop', 'fldr', 'ofld') or the icon of a
// file type, taken from the platform's icon services
// (platform/draw/SystemIcons.h) when it is made. hasImage tells whether the
// platform had an icon for it; a bitmap without one has no pixels and
// callers fall back to their own choice. Drawn, an icon is centred in the
// destination and never enlarged: at the source's size when that fits,
// else scaled down to fit with its proportions. Reference counted; main
// thread only.
class UIconBitmap : public UDIBitmap
{
    CM_CLASS(UIconBitmap, UDIBitmap)

public:
    static constexpr int32 kIconSide = 128;

    // The file's or volume's own icon (an application bundle's is the icon
    // its Info.plist names).
    explicit UIconBitmap(const FNPath& path);
    // A system icon by type code, e.g. FFileType::makeMacType("caut").
    explicit UIconBitmap(uint32 iconType);
    // The icon the platform shows for files of this type.
    explicit UIconBitmap(const FFileType& fileType);
    // The same icons at another size (the smaller side of size, 1..512).
    UIconBitmap(const UPoint& size, const FNPath& path);
    UIconBitmap(const UPoint& size, uint32 iconType);
    UIconBitmap(const UIconBitmap& other);

    bool hasImage() const { return imageLoaded; }
    // The type code it was made from, 0 for a path or a file type.
    uint32 getIconType() const { return iconType; }

    void draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode) override;

private:
    // Takes the image's pixels (side square) when there is one.
    void takeImage(const Image& icon, int32 side = kIconSide);
    static int32 sideOf(const UPoint& size);
    static Image iconForPath(const FNPath& path, int32 side);

    uint32 iconType = 0;
    bool imageLoaded = false;
};
