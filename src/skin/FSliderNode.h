#pragma once
#include "core/FString.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UPoint.h"
#include "skin/FViewNode.h"

// The "slider" element of a skin (kind 58): its "style" (orientation words
// OR slider flags; 8, "horizontal", when new, 0 when read without one), the
// picture "bitmap" (read, but neither written nor recorded), the "handle"
// and "background" bitmaps, the handle's "offset" and the "stripcolor".
// Record after the FViewNode record: style, handle, background, offset (two
// int32), strip colour (three uint16). Main thread.
class FSliderNode : public FViewNode
{
    TW_SKIN_ELEMENT(FSliderNode, FViewNode, 58)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getStyle() const { return style; }
    const char* getBitmap() const { return bitmap.text(); }
    const char* getHandle() const { return handle.text(); }
    const char* getBackground() const { return background.text(); }
    const UPoint& getOffset() const { return offset; }
    const UColor& getStripColor() const { return stripColor; }

private:
    int32 style = 0x8;
    FString bitmap;
    FString handle;
    FString background;
    UPoint offset;
    UColor stripColor;
};
