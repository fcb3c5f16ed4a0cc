#pragma once
#include "core/FString.h"
#include "gui/graphics/FTypesGeometry.h"
#include "skin/FTagNode.h"

// The "area" element of a skin (kind 19): one part of a window shape, the
// bitmap entry "bitmap" (which needs a "mask") placed at "offset" h,v and
// attached to the window's edges ("attach": "all", or "left" 0x100, "top"
// 0x200, "right" 0x400, "bottom" 0x800). Offset and attach keep their value
// when absent. Valid with a bitmap. Record after the FTagNode record:
// attach, bitmap, offset (two int32). Main thread.
class FAreaNode : public FTagNode
{
    TW_SKIN_ELEMENT(FAreaNode, FTagNode, 19)

public:
    FAreaNode() = default;
    FAreaNode(const char* bitmapName, const FTypes::Point& areaOffset, int32 attachBits)
        : bitmap(bitmapName ? bitmapName : ""), offset(areaOffset), attach(attachBits)
    {
    }

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;
    bool isValid() const override { return !bitmap.isEmpty(); }

    const char* getBitmap() const { return bitmap.text(); }
    const FTypes::Point& getOffset() const { return offset; }
    int32 getAttach() const { return attach; }

private:
    FString bitmap;
    FTypes::Point offset;
    int32 attach = 0;
};
