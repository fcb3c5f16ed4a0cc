#include "skin/FSectionNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

void FSectionNode::parseAttributes(const CmArray& attributes)
{
    FBitmapNode::parseAttributes(attributes);
    FTypes::Rect rect;
    FTypes::Point position;
    int32 width = 0;
    int32 height = 0;
    if (getRectAttribute(attributes, "rect", rect))
        section = rect;
    else if (getSizeAttribute(attributes, "size", position, width, height))
        section = FTypes::Rect(position.h, position.v, saturate32(int64(position.h) + width),
                               saturate32(int64(position.v) + height));
}

void FSectionNode::writeAttributes(CmArray& attributes) const
{
    FBitmapNode::writeAttributes(attributes);
    setRectAttribute(attributes, "rect", section);
}

bool FSectionNode::readBinary(FStream& stream)
{
    return FBitmapNode::readBinary(stream) && stream.readInt32(section.left) && stream.readInt32(section.top) &&
           stream.readInt32(section.right) && stream.readInt32(section.bottom);
}

bool FSectionNode::writeBinary(FStream& stream) const
{
    return FBitmapNode::writeBinary(stream) && stream.writeInt32(section.left) && stream.writeInt32(section.top) &&
           stream.writeInt32(section.right) && stream.writeInt32(section.bottom);
}
