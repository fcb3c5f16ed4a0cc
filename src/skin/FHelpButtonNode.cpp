#include "skin/FHelpButtonNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

void FHelpButtonNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    locator = getAttributeText(attributes, "locator");
}

void FHelpButtonNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    setAttribute(attributes, "locator", locator.text());
}

bool FHelpButtonNode::readBinary(FStream& stream)
{
    return FViewNode::readBinary(stream) && locator.readStream(stream);
}

bool FHelpButtonNode::writeBinary(FStream& stream) const
{
    return FViewNode::writeBinary(stream) && locator.writeStream(stream);
}
