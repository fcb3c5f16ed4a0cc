#pragma once
#include "core/FString.h"
#include "skin/FViewNode.h"

// The "scrollbar" element of a skin (kind 57): its orientation ("style":
// "horizontal" 0, "vertical" 1) and the bitmap resource of its parts
// ("bitmaps"). Record after the FViewNode record: style, bitmaps. Main
// thread.
class FScrollBarNode : public FViewNode
{
    TW_SKIN_ELEMENT(FScrollBarNode, FViewNode, 57)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getStyle() const { return style; }
    const char* getBitmaps() const { return bitmaps.text(); }

private:
    int32 style = 0;
    FString bitmaps;
};
