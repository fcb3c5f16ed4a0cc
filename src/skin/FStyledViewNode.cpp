/*
 * Adds one int32 option field to the view element, after the view's own attributes and record. The
 * attribute methods go through the virtual readStyle and writeStyle, while the binary ones handle
 * style directly, so overriding those two does not change the record.
 */
#include "skin/FStyledViewNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

void FStyledViewNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    readStyle(attributes);
}

void FStyledViewNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    writeStyle(attributes);
}

bool FStyledViewNode::writeBinary(FStream& stream) const
{
    return FViewNode::writeBinary(stream) && stream.writeInt32(style);
}

bool FStyledViewNode::readBinary(FStream& stream)
{
    return FViewNode::readBinary(stream) && stream.readInt32(style);
}

void FStyledViewNode::readStyle(const CmArray& attributes)
{
    style = getFlagsAttribute(attributes, "style", getStyleWords());
}

void FStyledViewNode::writeStyle(CmArray& attributes) const
{
    setFlagsAttribute(attributes, "style", style, getStyleWords());
}
