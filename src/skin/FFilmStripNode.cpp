/*
 * Adds frame count, starting frame, strip direction and interval to a bitmap node. Attribute
 * parsing puts defaults in place of missing numbers, while the binary record carries the four
 * numbers as they stand, in the same order for reading and writing.
 */
#include "skin/FFilmStripNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

namespace {

// These numbers are alternatives, not flags, hence the choice functions below; 0 for "vertical"
// could not be seen as a flag.
constexpr FlagWord kFrameAlignWords[] = {{"vertical", 0}, {"horizontal", 1}, {nullptr, 0}};
constexpr int32 kDefaultInterval = 100;

}  // namespace

void FFilmStripNode::parseAttributes(const CmArray& attributes)
{
    FBitmapNode::parseAttributes(attributes);
    // A missing count becomes 0, which makes isValid fail.
    frameCount = getIntAttributeOr(attributes, "framecount", 0);
    defaultFrame = getIntAttributeOr(attributes, "defaultframe", 0);
    frameAlignment = getChoiceAttribute(attributes, "framealign", kFrameAlignWords);
    interval = getIntAttributeOr(attributes, "interval", kDefaultInterval);
    // The default above covers a missing number; this also turns a given 0 or -5 into 100.
    if (interval < 1)
        interval = kDefaultInterval;
}

void FFilmStripNode::writeAttributes(CmArray& attributes) const
{
    FBitmapNode::writeAttributes(attributes);
    setIntAttribute(attributes, "framecount", frameCount);
    setIntAttribute(attributes, "defaultframe", defaultFrame);
    setChoiceAttribute(attributes, "framealign", frameAlignment, kFrameAlignWords);
    setIntAttribute(attributes, "interval", interval);
}

bool FFilmStripNode::readBinary(FStream& stream)
{
    return FBitmapNode::readBinary(stream) && stream.readInt32(frameCount) && stream.readInt32(defaultFrame) &&
           stream.readInt32(frameAlignment) && stream.readInt32(interval);
}

bool FFilmStripNode::writeBinary(FStream& stream) const
{
    return FBitmapNode::writeBinary(stream) && stream.writeInt32(frameCount) && stream.writeInt32(defaultFrame) &&
           stream.writeInt32(frameAlignment) && stream.writeInt32(interval);
}
