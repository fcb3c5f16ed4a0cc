#pragma once
#include "core/FString.h"
#include "skin/FViewNode.h"

// The "image" element (kind 68): shows the bitmap resource "bitmap" laid
// out by the Image style words of "style". Valid only with a bitmap. The
// record stores the style before the bitmap name. An "animation-mode"
// property child is read by the view builder. Main thread.
class FImageNode : public FViewNode
{
    TW_SKIN_ELEMENT(FImageNode, FViewNode, 68)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;
    bool isValid() const override { return !bitmap.isEmpty(); }

    const char* getBitmap() const { return bitmap.text(); }
    int32 getStyle() const { return style; }

private:
    FString bitmap;
    int32 style = 0;
};
