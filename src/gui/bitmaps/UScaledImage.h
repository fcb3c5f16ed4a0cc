#pragma once
#include "gui/bitmaps/UImage.h"

// An image view that stretches its bitmap over the whole view, or with
// option kKeepAspect (0x100) fits it keeping its proportions: a bitmap that
// fits is drawn unscaled and centred with White hidden (mode 3), a larger
// one scaled down and centred. A size change invalidates the whole view.
class UScaledImage : public UImage
{
    CM_CLASS(UScaledImage, UImage)

public:
    UScaledImage(const URect& frame, UBitmap* bitmap, int32 options);
    UScaledImage(const UScaledImage& other);

    bool drawBackground(const URect& updateRect) override;
    bool onSizeChanged(const URect& oldBounds) override;

    int32 getOptions() const { return options; }
    int32 getScaleFlags() const { return options; }

private:
    int32 options = 0;
};
