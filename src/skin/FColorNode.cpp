#include "skin/FColorNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"

FColorNode::FColorNode()
{
    color.setPaletteIndex(-1);
}

FColorNode::FColorNode(const char* name) : FTagNode(name)
{
    color.setPaletteIndex(-1);
}

void FColorNode::parseAttributes(const CmArray& attributes)
{
    FTagNode::parseAttributes(attributes);
    getColorAttribute(attributes, "value", color);
}

void FColorNode::writeAttributes(CmArray& attributes) const
{
    FTagNode::writeAttributes(attributes);
    setColorAttribute(attributes, "value", color);
}

bool FColorNode::writeBinary(FStream& stream) const
{
    return FTagNode::writeBinary(stream) && writeColorRecord(stream, color);
}

bool FColorNode::readBinary(FStream& stream)
{
    return FTagNode::readBinary(stream) && readColorRecord(stream, color);
}
