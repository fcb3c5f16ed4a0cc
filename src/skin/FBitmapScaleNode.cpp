/*
 * Converts a bitmap scale view between its fields, XML attributes and a binary record, after the
 * view base has handled its own part. The maximum is kept as text and is not turned into a number
 * here. The two forms order the fields differently, so a new field needs a place in all four
 * methods.
 */
#include "skin/FBitmapScaleNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

namespace {

// "horizontal" sets no bit and simply means 0x1 is absent; "vertical" with "manipulate" makes 0x3.
const FlagWord kScaleWords[] = {{"horizontal", 0x0}, {"vertical", 0x1}, {"manipulate", 0x2}, {nullptr, 0}};

}  // namespace

void FBitmapScaleNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    maximum = getAttributeText(attributes, "maximum");
    style = getFlagsAttribute(attributes, "style", kScaleWords);
    bitmap = getAttributeText(attributes, "bitmap");
    getIntAttribute(attributes, "segmentsize", segmentSize);
    background = getAttributeText(attributes, "background");
    // An absent "offset" leaves the current value, whereas the texts are assigned on each parse.
    getPointAttribute(attributes, "offset", offset);
}

void FBitmapScaleNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    setAttribute(attributes, "maximum", maximum.text());
    setFlagsAttribute(attributes, "style", style, kScaleWords);
    setAttribute(attributes, "bitmap", bitmap.text());
    setIntAttribute(attributes, "segmentsize", segmentSize);
    setAttribute(attributes, "background", background.text());
    setPointAttribute(attributes, "offset", offset);
}

bool FBitmapScaleNode::writeBinary(FStream& stream) const
{
    return FViewNode::writeBinary(stream) && stream.writeInt32(style) && stream.writeInt32(segmentSize) &&
           maximum.writeStream(stream) && bitmap.writeStream(stream) && background.writeStream(stream) &&
           stream.writeInt32(offset.h) && stream.writeInt32(offset.v);
}

bool FBitmapScaleNode::readBinary(FStream& stream)
{
    // The numbers come before the texts, and the offset last, exactly as written above; a failed
    // read skips the rest.
    return FViewNode::readBinary(stream) && stream.readInt32(style) && stream.readInt32(segmentSize) &&
           maximum.readStream(stream) && bitmap.readStream(stream) && background.readStream(stream) &&
           stream.readInt32(offset.h) && stream.readInt32(offset.v);
}
