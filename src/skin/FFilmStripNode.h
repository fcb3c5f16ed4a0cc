#pragma once
#include "skin/FBitmapNode.h"

// The "filmstrip" element of a skin (kind 9): a picture of "framecount"
// frames one above the other ("framealign" "vertical", 0) or side by side
// ("horizontal", 1), shown every "interval" ms (below 1 reads as 100),
// starting at "defaultframe". Valid with a path and at least one frame.
// Record after the FBitmapNode record: frame count, default frame,
// alignment, interval (int32 each). Main thread.
class FFilmStripNode : public FBitmapNode
{
    TW_SKIN_ELEMENT(FFilmStripNode, FBitmapNode, 9)

public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;
    bool isValid() const override { return FBitmapNode::isValid() && frameCount > 0; }

    int32 getFrameCount() const { return frameCount; }
    int32 getDefaultFrame() const { return defaultFrame; }
    int32 getFrameAlignment() const { return frameAlignment; }
    int32 getInterval() const { return interval; }

private:
    int32 frameCount = 0;
    int32 defaultFrame = 0;
    int32 frameAlignment = 0;
    int32 interval = 100;
};
