#include "skin/FImageNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"

void FImageNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    bitmap = getAttributeText(attributes, "bitmap");
    style = getFlagsAttribute(attributes, "style", kImageStyleWords);
}

void FImageNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    setAttribute(attributes, "bitmap", bitmap.text());
    setFlagsAttribute(attributes, "style", style, kImageStyleWords);
}

bool FImageNode::writeBinary(FStream& stream) const
{
    return FViewNode::writeBinary(stream) && stream.writeInt32(style) && bitmap.writeStream(stream);
}

bool FImageNode::readBinary(FStream& stream)
{
    return FViewNode::readBinary(stream) && stream.readInt32(style) && bitmap.readStream(stream);
}
