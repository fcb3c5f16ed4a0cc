#pragma once
#include "core/FString.h"
#include "skin/FStyledViewNode.h"

// The "separated" element (kind 41): two parts divided by a movable
// separator, drawn from "bitmap"; its style the Separator words ("vertical"
// 0x1 ... "reset-dclick" 0x800; "horizontal" is the absence of "vertical"),
// and the smallest sizes of the top/left and bottom/right parts, 35 when
// new. Main thread.
class FSeparatorViewNode : public FStyledViewNode
{
    TW_SKIN_ELEMENT(FSeparatorViewNode, FStyledViewNode, 41)

public:
    static constexpr int32 kDefaultMinimum = 35;

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getStyle() const { return style; }
    int32 getMinTopLeft() const { return minTopLeft; }
    int32 getMinBottomRight() const { return minBottomRight; }
    const char* getBitmap() const { return bitmap.text(); }

protected:
    const FlagWord* getStyleWords() const override;

private:
    int32 minTopLeft = kDefaultMinimum;
    int32 minBottomRight = kDefaultMinimum;
    FString bitmap;
};
