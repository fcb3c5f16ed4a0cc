#include "skin/FLinkViewNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

void FLinkViewNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    getTranslatedAttribute(attributes, "href", link);
}

void FLinkViewNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    setAttribute(attributes, "href", link.text());
}

bool FLinkViewNode::writeBinary(FStream& stream) const
{
    return FViewNode::writeBinary(stream) && link.writeStream(stream);
}

bool FLinkViewNode::readBinary(FStream& stream)
{
    return FViewNode::readBinary(stream) && link.readStream(stream);
}
