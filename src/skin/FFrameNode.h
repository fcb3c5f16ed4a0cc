#pragma once
#include "core/FString.h"
#include "skin/FTagNode.h"

// The "frame" element of a skin (kind 35), base of "row" and "col": an area
// of a frame layout with its "width", "height", "margin" and "spacing" (both
// the default scheme's margin when absent), the edges it is attached to
// ("attach"), the row/column style words without the two directions
// ("style"; the kind carries the direction) and a "title" (translated when
// read). Record after the FTagNode record: width, height, margin, spacing,
// style (int32 each); attach and title are not stored. Main thread.
class FFrameNode : public FTagNode
{
    TW_SKIN_ELEMENT(FFrameNode, FTagNode, 35)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    int32 getWidth() const { return width; }
    int32 getHeight() const { return height; }
    int32 getMargin() const { return margin; }
    int32 getSpacing() const { return spacing; }
    int32 getAttach() const { return attach; }
    int32 getStyle() const { return style; }
    const char* getTitle() const { return title.text(); }

private:
    int32 width = 0;
    int32 height = 0;
    int32 margin = 0;
    int32 spacing = 0;
    int32 attach = 0;
    int32 style = 0;
    FString title;
};
