#pragma once
#include "gui/graphics/FTypesGeometry.h"
#include "skin/FBitmapNode.h"

// The "dbitmap" element of a skin (kind 10): a picture drawn around a
// centre part ("center", x,y,w,h) that is repeated ("style": "hrepeat"
// 0x1, "vrepeat" 0x2) or stretched. Both keep their value when absent.
// Record after the FBitmapNode record: style, centre (four int32). Main
// thread.
class FDynamicBitmapNode : public FBitmapNode
{
    TW_SKIN_ELEMENT(FDynamicBitmapNode, FBitmapNode, 10)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getStyle() const { return style; }
    const FTypes::Rect& getCenter() const { return center; }

private:
    int32 style = 0;
    FTypes::Rect center;
};
