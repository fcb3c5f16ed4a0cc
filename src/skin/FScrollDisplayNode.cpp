#include "skin/FScrollDisplayNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

void FScrollDisplayNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    bitmapFont = getAttributeText(attributes, "bitmapfont");
    step = getIntAttributeOr(attributes, "step", 1);
    distance = getIntAttributeOr(attributes, "distance", 0);
    modeValue = getAttributeText(attributes, "modeval");
    rate = getIntAttributeOr(attributes, "rate", 0);
}

void FScrollDisplayNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    setAttribute(attributes, "bitmapfont", bitmapFont.text());
    setIntAttribute(attributes, "step", step);
    setIntAttribute(attributes, "distance", distance);
    setAttribute(attributes, "modeval", modeValue.text());
    setIntAttribute(attributes, "rate", rate);
}

bool FScrollDisplayNode::readBinary(FStream& stream)
{
    return FViewNode::readBinary(stream) && stream.readInt32(step) && stream.readInt32(distance) &&
           stream.readInt32(rate) && modeValue.readStream(stream);
}

bool FScrollDisplayNode::writeBinary(FStream& stream) const
{
    return FViewNode::writeBinary(stream) && stream.writeInt32(step) && stream.writeInt32(distance) &&
           stream.writeInt32(rate) && modeValue.writeStream(stream);
}
