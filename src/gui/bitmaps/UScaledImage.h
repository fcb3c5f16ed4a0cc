#pragma once
#include "gui/bitmaps/UImage.h"

// An image view that draws its whole bitmap scaled into its bounds. The
// scale flags are kept for the skin; drawing does not use them yet.
// Main thread only.
class UScaledImage : public UImage
{
    CM_CLASS(UScaledImage, UImage)

public:
    UScaledImage(const URect& frame, UBitmap* bitmap, int32 scaleFlags);

    bool draw(const URect& updateRect) override;

    int32 getScaleFlags() const { return scaleFlags; }

private:
    int32 scaleFlags = 0;
};
