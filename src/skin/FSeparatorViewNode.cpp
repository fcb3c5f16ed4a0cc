#include "skin/FSeparatorViewNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

namespace {

// "horizontal" is 0: it never reads as a bit and is never written.
const FlagWord kSeparatorWords[] = {{"horizontal", 0x0}, {"vertical", 0x1},   {"tl-max", 0x2},
                                    {"br-max", 0x4},     {"keep-tl", 0x8},    {"keep-br", 0x10},
                                    {"attach-tl", 0x20}, {"update", 0x40},    {"simple", 0x100},
                                    {"multiple", 0x80},  {"no-touch", 0x400}, {"reset-dclick", 0x800},
                                    {nullptr, 0}};

}  // namespace

const FlagWord* FSeparatorViewNode::getStyleWords() const
{
    return kSeparatorWords;
}

void FSeparatorViewNode::parseAttributes(const CmArray& attributes)
{
    FStyledViewNode::parseAttributes(attributes);
    bitmap = getAttributeText(attributes, "bitmap");
    getIntAttribute(attributes, "min-topleft", minTopLeft);
    getIntAttribute(attributes, "min-bottomright", minBottomRight);
}

void FSeparatorViewNode::writeAttributes(CmArray& attributes) const
{
    FStyledViewNode::writeAttributes(attributes);
    setAttribute(attributes, "bitmap", bitmap.text());
    setIntAttribute(attributes, "min-topleft", minTopLeft);
    setIntAttribute(attributes, "min-bottomright", minBottomRight);
}

bool FSeparatorViewNode::writeBinary(FStream& stream) const
{
    return FStyledViewNode::writeBinary(stream) && stream.writeInt32(minTopLeft) &&
           stream.writeInt32(minBottomRight) && bitmap.writeStream(stream);
}

bool FSeparatorViewNode::readBinary(FStream& stream)
{
    return FStyledViewNode::readBinary(stream) && stream.readInt32(minTopLeft) && stream.readInt32(minBottomRight) &&
           bitmap.readStream(stream);
}
