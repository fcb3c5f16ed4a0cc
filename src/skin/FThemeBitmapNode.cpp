#include "skin/FThemeBitmapNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

void FThemeBitmapNode::parseAttributes(const CmArray& attributes)
{
    FBitmapNode::parseAttributes(attributes);
    group = getAttributeText(attributes, "group");
}

void FThemeBitmapNode::writeAttributes(CmArray& attributes) const
{
    FBitmapNode::writeAttributes(attributes);
    setAttribute(attributes, "group", group.text());
}

bool FThemeBitmapNode::readBinary(FStream& stream)
{
    return FBitmapNode::readBinary(stream) && group.readStream(stream);
}

bool FThemeBitmapNode::writeBinary(FStream& stream) const
{
    return FBitmapNode::writeBinary(stream) && group.writeStream(stream);
}
