#pragma once
#include "core/FString.h"
#include "skin/FViewNode.h"

// The "bitmapdisplay" element (kind 75): a bitmap of "bitmap" chosen by a
// value; its style the Display words ("inactive-dimmed" 0x1,
// "inactive-nodraw" 0x2). Valid only with a bitmap. Main thread.
class FBitmapDisplayNode : public FViewNode
{
    TW_SKIN_ELEMENT(FBitmapDisplayNode, FViewNode, 75)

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
