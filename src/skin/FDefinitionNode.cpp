/*
 * Adds one integer to a named tag, in attributes and in the binary record. Each method runs its
 * base step first, so the tag's own record precedes the value.
 */
#include "skin/FDefinitionNode.h"

#include "io/FStream.h"
#include "skin/SkinAttributes.h"

void FDefinitionNode::parseAttributes(const CmArray& attributes)
{
    FTagNode::parseAttributes(attributes);
    // Parsing again without a number resets the value to 0.
    value = getIntAttributeOr(attributes, "value", 0);
}

void FDefinitionNode::writeAttributes(CmArray& attributes) const
{
    FTagNode::writeAttributes(attributes);
    setIntAttribute(attributes, "value", value);
}

bool FDefinitionNode::readBinary(FStream& stream)
{
    return FTagNode::readBinary(stream) && stream.readInt32(value);
}

bool FDefinitionNode::writeBinary(FStream& stream) const
{
    return FTagNode::writeBinary(stream) && stream.writeInt32(value);
}
