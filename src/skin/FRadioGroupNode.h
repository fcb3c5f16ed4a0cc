#pragma once
#include "core/FString.h"
#include "skin/FViewNode.h"

// The "radiogroup" element (kind 56): a group of choices. Its child views
// are placed one below the other ("vert") or side by side ("horiz"),
// "spacing" pixels apart, or keep their places (alignment 0); "bitmaps"
// names the bitmap its buttons are drawn from. Main thread.
class FRadioGroupNode : public FViewNode
{
    TW_SKIN_ELEMENT(FRadioGroupNode, FViewNode, 56)

public:
    static constexpr int32 kVertical = 0x1;
    static constexpr int32 kHorizontal = 0x2;
    static constexpr int32 kRespectValue = 0x1;

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getAlignment() const { return alignment; }
    int32 getStyle() const { return style; }
    int32 getSpacing() const { return spacing; }
    const char* getBitmaps() const { return bitmaps.text(); }

private:
    int32 alignment = 0;
    int32 style = 0;
    int32 spacing = 0;
    FString bitmaps;
};
