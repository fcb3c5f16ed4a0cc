#include "skin/FInfoNode.h"

#include "skin/SkinAttributes.h"

void FInfoNode::parseAttributes(const CmArray& attributes)
{
    FTagNode::parseAttributes(attributes);
    value = getAttributeText(attributes, "value");
}

void FInfoNode::writeAttributes(CmArray& attributes) const
{
    FTagNode::writeAttributes(attributes);
    setAttribute(attributes, "value", value.text());
}

bool FInfoNode::readBinary(FStream& stream)
{
    return FTagNode::readBinary(stream) && value.readStream(stream);
}

bool FInfoNode::writeBinary(FStream& stream) const
{
    return FTagNode::writeBinary(stream) && value.writeStream(stream);
}
