#include "skin/FLabelNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"

namespace {

const FlagWord kLabelWords[] = {{"autowidth", FLabelNode::kAutoWidth}, {nullptr, 0}};

}  // namespace

void FLabelNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    justification = readJustification(attributes, 1);
    style = getFlagsAttribute(attributes, "style", kLabelWords);
}

void FLabelNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    writeJustification(attributes, justification, 1);
    setFlagsAttribute(attributes, "style", style, kLabelWords);
}

bool FLabelNode::writeBinary(FStream& stream) const
{
    return FViewNode::writeBinary(stream) && stream.writeInt32(style) && stream.writeInt32(justification);
}

bool FLabelNode::readBinary(FStream& stream)
{
    return FViewNode::readBinary(stream) && stream.readInt32(style) && stream.readInt32(justification);
}
