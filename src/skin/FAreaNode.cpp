/*
 * Moves a window shape part between its fields and two forms, XML attributes and a binary record.
 * The base part goes first in both.
 */
#include "skin/FAreaNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"

void FAreaNode::parseAttributes(const CmArray& attributes)
{
    FTagNode::parseAttributes(attributes);
    bitmap = getAttributeText(attributes, "bitmap");
    getPointAttribute(attributes, "offset", offset);
    readAttachAttribute(attributes, attach);
}

void FAreaNode::writeAttributes(CmArray& attributes) const
{
    FTagNode::writeAttributes(attributes);
    setAttribute(attributes, "bitmap", bitmap.text());
    setPointAttribute(attributes, "offset", offset);
    writeAttachAttribute(attributes, attach);
}

bool FAreaNode::readBinary(FStream& stream)
{
    // Must match the order in writeBinary, attach before bitmap. The chain stops at the first
    // failed read, and fields read before it keep their new values.
    return FTagNode::readBinary(stream) && stream.readInt32(attach) && bitmap.readStream(stream) &&
           stream.readInt32(offset.h) && stream.readInt32(offset.v);
}

bool FAreaNode::writeBinary(FStream& stream) const
{
    return FTagNode::writeBinary(stream) && stream.writeInt32(attach) && bitmap.writeStream(stream) &&
           stream.writeInt32(offset.h) && stream.writeInt32(offset.v);
}
