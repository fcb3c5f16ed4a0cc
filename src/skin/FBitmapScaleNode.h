#pragma once
#include "core/FString.h"
#include "gui/graphics/UPoint.h"
#include "skin/FViewNode.h"

// The "bitmapscale" element (kind 74): a scale drawn from the bitmap
// resources "bitmap" and "background" (both needed), up to the value named
// by "maximum"; its style the Scale words ("vertical" 0x1, "manipulate"
// 0x2; "horizontal" is the absence of "vertical"), a segment size (1 when
// new) and the offset of the scale on its background. Main thread.
class FBitmapScaleNode : public FViewNode
{
    TW_SKIN_ELEMENT(FBitmapScaleNode, FViewNode, 74)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;
    bool isValid() const override { return !bitmap.isEmpty() && !background.isEmpty(); }

    const char* getMaximum() const { return maximum.text(); }
    int32 getStyle() const { return style; }
    const char* getBitmap() const { return bitmap.text(); }
    const char* getBackground() const { return background.text(); }
    const UPoint& getOffset() const { return offset; }
    int32 getSegmentSize() const { return segmentSize; }

private:
    FString maximum;
    int32 style = 0;
    FString bitmap;
    FString background;
    UPoint offset;
    int32 segmentSize = 1;
};
