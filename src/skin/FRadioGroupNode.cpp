#include "skin/FRadioGroupNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

namespace {

const FlagWord kGroupAlignWords[] = {{"vert", FRadioGroupNode::kVertical}, {"horiz", FRadioGroupNode::kHorizontal},
                                {nullptr, 0}};
const FlagWord kGroupStyleWords[] = {{"respectValue", FRadioGroupNode::kRespectValue}, {nullptr, 0}};

}  // namespace

void FRadioGroupNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    alignment = getChoiceAttribute(attributes, "align", kGroupAlignWords);
    style = getFlagsAttribute(attributes, "style", kGroupStyleWords);
    getIntAttribute(attributes, "spacing", spacing);
    bitmaps = getAttributeText(attributes, "bitmaps");
}

void FRadioGroupNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    setChoiceAttribute(attributes, "align", alignment, kGroupAlignWords);
    setFlagsAttribute(attributes, "style", style, kGroupStyleWords);
    setAttribute(attributes, "bitmaps", bitmaps.text());
    setIntAttribute(attributes, "spacing", spacing);
}

// The record keeps its own order: alignment, spacing, style, bitmaps.
bool FRadioGroupNode::writeBinary(FStream& stream) const
{
    return FViewNode::writeBinary(stream) && stream.writeInt32(alignment) && stream.writeInt32(spacing) &&
           stream.writeInt32(style) && bitmaps.writeStream(stream);
}

bool FRadioGroupNode::readBinary(FStream& stream)
{
    return FViewNode::readBinary(stream) && stream.readInt32(alignment) && stream.readInt32(spacing) &&
           stream.readInt32(style) && bitmaps.readStream(stream);
}
