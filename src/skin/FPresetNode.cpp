#include "skin/FPresetNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

namespace {

constexpr FlagWord kPresetWords[] = {{"temporary", FPresetNode::kTemporary}, {nullptr, 0}};

}  // namespace

void FPresetNode::parseAttributes(const CmArray& attributes)
{
    FResNode::parseAttributes(attributes);
    flags = getFlagsAttribute(attributes, "flags", kPresetWords);
}

void FPresetNode::writeAttributes(CmArray& attributes) const
{
    FResNode::writeAttributes(attributes);
    setFlagsAttribute(attributes, "flags", flags, kPresetWords);
}

bool FPresetNode::readBinary(FStream& stream)
{
    return FResNode::readBinary(stream) && stream.readInt32(flags);
}

bool FPresetNode::writeBinary(FStream& stream) const
{
    return FResNode::writeBinary(stream) && stream.writeInt32(flags);
}
