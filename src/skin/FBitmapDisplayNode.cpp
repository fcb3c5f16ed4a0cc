/*
 * Reads and writes a value-driven bitmap view as attributes or as a binary record, the view base's
 * part first. In XML the style travels as words, in the record as the raw bits, so the word table
 * matters only to the attribute form.
 */
#include "skin/FBitmapDisplayNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

namespace {

const FlagWord kDisplayWords[] = {{"inactive-dimmed", 0x1}, {"inactive-nodraw", 0x2}, {nullptr, 0}};

}  // namespace

void FBitmapDisplayNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    bitmap = getAttributeText(attributes, "bitmap");
    style = getFlagsAttribute(attributes, "style", kDisplayWords);
}

void FBitmapDisplayNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    setAttribute(attributes, "bitmap", bitmap.text());
    setFlagsAttribute(attributes, "style", style, kDisplayWords);
}

bool FBitmapDisplayNode::writeBinary(FStream& stream) const
{
    return FViewNode::writeBinary(stream) && bitmap.writeStream(stream) && stream.writeInt32(style);
}

bool FBitmapDisplayNode::readBinary(FStream& stream)
{
    // Same order as writeBinary: the bitmap name, then the style.
    return FViewNode::readBinary(stream) && bitmap.readStream(stream) && stream.readInt32(style);
}
