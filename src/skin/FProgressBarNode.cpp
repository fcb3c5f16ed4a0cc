#include "skin/FProgressBarNode.h"

#include "containers/CmArray.h"
#include "skin/SkinAttributes.h"

namespace {

const FlagWord kProgressWords[] = {{"border", 0x1}, {"nodigits", 0x2}, {"animated", 0x4}, {nullptr, 0}};

}  // namespace

void FProgressBarNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    style = getFlagsAttribute(attributes, "style", kProgressWords);
}

void FProgressBarNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    setFlagsAttribute(attributes, "style", style, kProgressWords);
}
