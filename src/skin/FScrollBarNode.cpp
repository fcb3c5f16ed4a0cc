#include "skin/FScrollBarNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

namespace {

constexpr FlagWord kScrollBarWords[] = {{"horizontal", 0}, {"vertical", 1}, {nullptr, 0}};

}  // namespace

void FScrollBarNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    style = getChoiceAttribute(attributes, "style", kScrollBarWords);
    bitmaps = getAttributeText(attributes, "bitmaps");
}

void FScrollBarNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    setChoiceAttribute(attributes, "style", style, kScrollBarWords);
    setAttribute(attributes, "bitmaps", bitmaps.text());
}

bool FScrollBarNode::readBinary(FStream& stream)
{
    return FViewNode::readBinary(stream) && stream.readInt32(style) && bitmaps.readStream(stream);
}

bool FScrollBarNode::writeBinary(FStream& stream) const
{
    return FViewNode::writeBinary(stream) && stream.writeInt32(style) && bitmaps.writeStream(stream);
}
