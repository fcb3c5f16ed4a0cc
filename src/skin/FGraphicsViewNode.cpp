#include "skin/FGraphicsViewNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

void FGraphicsViewNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    script = getAttributeText(attributes, "script");
}

void FGraphicsViewNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    setAttribute(attributes, "script", script.text());
}

bool FGraphicsViewNode::writeBinary(FStream& stream) const
{
    return FViewNode::writeBinary(stream) && script.writeStream(stream);
}

bool FGraphicsViewNode::readBinary(FStream& stream)
{
    return FViewNode::readBinary(stream) && script.readStream(stream);
}
