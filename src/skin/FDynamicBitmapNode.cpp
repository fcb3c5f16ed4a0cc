/*
 * Carries a repeat style and a centre rectangle on top of a bitmap node, as attributes and as a
 * binary record. Attributes give the centre as position and size, while the member and the record
 * hold its edges, so parsing and writing convert between the two forms.
 */
#include "skin/FDynamicBitmapNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

namespace {

constexpr FlagWord kRepeatWords[] = {{"hrepeat", 0x1}, {"vrepeat", 0x2}, {nullptr, 0}};

}  // namespace

void FDynamicBitmapNode::parseAttributes(const CmArray& attributes)
{
    FBitmapNode::parseAttributes(attributes);
    if (getAttributeValue(attributes, "style"))
        style = getFlagsAttribute(attributes, "style", kRepeatWords);
    FTypes::Point position;
    int32 width = 0;
    int32 height = 0;
    // The edges are summed in 64 bits before saturate32 narrows them, so the addition itself
    // cannot overflow: x 10 and width 30 give right 40.
    if (getSizeAttribute(attributes, "center", position, width, height))
        center = FTypes::Rect(position.h, position.v, saturate32(int64(position.h) + width),
                              saturate32(int64(position.v) + height));
}

void FDynamicBitmapNode::writeAttributes(CmArray& attributes) const
{
    FBitmapNode::writeAttributes(attributes);
    setFlagsAttribute(attributes, "style", style, kRepeatWords);
    const FTypes::Point position(center.left, center.top);
    // The reverse conversion: left 10 and right 40 are written as width 30.
    setSizeAttribute(attributes, "center", position, saturate32(int64(center.right) - center.left),
                     saturate32(int64(center.bottom) - center.top));
}

bool FDynamicBitmapNode::readBinary(FStream& stream)
{
    // Fields must be read in the order writeBinary stores them; the first failed read stops the
    // chain.
    return FBitmapNode::readBinary(stream) && stream.readInt32(style) && stream.readInt32(center.left) &&
           stream.readInt32(center.top) && stream.readInt32(center.right) && stream.readInt32(center.bottom);
}

bool FDynamicBitmapNode::writeBinary(FStream& stream) const
{
    return FBitmapNode::writeBinary(stream) && stream.writeInt32(style) && stream.writeInt32(center.left) &&
           stream.writeInt32(center.top) && stream.writeInt32(center.right) && stream.writeInt32(center.bottom);
}
