#pragma once
#include "gui/controls/USlider.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UPoint.h"

class UBitmap;

// A slider drawn from skin bitmaps: a background in one of several layouts
// (a part of it at an offset, scaled over the bounds, caps and tiles along
// the travel, an unlit and a lit state split at the handle or filled up to
// the value), a handle bitmap, an optional light strip and the value's text
// in or beside the handle. Holds one reference on each bitmap. Without a
// background, or with transparent bitmaps, its redraws go through the
// window. Main thread.
class UBitmapSlider : public USlider
{
    CM_CLASS(UBitmapSlider, USlider)

public:
    // Option bits of the skin's slider words.
    static constexpr int32 kLightStripLinear = 0x8000;
    static constexpr int32 kLightStripLinearMax = 0x10000;
    static constexpr int32 kLightStripBilinear = 0x20000;
    static constexpr int32 kScale = 0x40000;
    static constexpr int32 kTiled = 0x80000;
    static constexpr int32 kSegments = 0x100000;
    static constexpr int32 kShowValue = 0x200000;
    static constexpr int32 kSplit = 0x400000;
    static constexpr int32 kSplitCentered = 0x800000;
    static constexpr int32 kSplitReversed = 0x1000000;
    static constexpr int32 kLightStrips = kLightStripLinear | kLightStripLinearMax | kLightStripBilinear;

    UBitmapSlider(const URect& frame, int32 style, UValue* value, UBitmap* handle, UBitmap* background,
                  const UPoint& offset);
    // With an integer value of its own.
    UBitmapSlider(const URect& frame, int32 style, int32 initial, int32 min, int32 max, UBitmap* handle,
                  UBitmap* background, const UPoint& offset);
    UBitmapSlider(const UBitmapSlider&) = delete;
    UBitmapSlider& operator=(const UBitmapSlider&) = delete;
    ~UBitmapSlider() override;

    UBitmap* getBackgroundBitmap() const { return backgroundBitmap; }
    UBitmap* getHandleBitmap() const { return handleBitmap; }
    const UPoint& getBackgroundOffset() const { return backgroundOffset; }
    const UColor& getStripColor() const { return stripColor; }
    void setStripColor(const UColor& color);
    // The light strip for a handle rectangle.
    void getLightStripRect(const URect& handle, URect& strip);
    // Where a split background changes from lit to unlit, in the
    // background's pixels along the travel.
    int32 getSplitPosition() const;

    bool redraw(const URect& rect) override;
    bool onSizeChanged(const URect& oldBounds) override;
    void drawValueBarBack(UDrawPort& port, const URect& rect, bool incremental) override;
    void drawValueBar(UDrawPort& port, const URect& handle, bool incremental) override;

private:
    void initBitmaps();
    void drawTiled(UDrawPort& port);
    void drawSplit(UDrawPort& port);
    void drawSegments(UDrawPort& port);
    void drawValueText(UDrawPort& port, const URect& area);

    UBitmap* backgroundBitmap = nullptr;
    UPoint backgroundOffset;
    UBitmap* handleBitmap = nullptr;
    UColor stripColor;
};
