#include "skin/FMultiPaneNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

namespace {

const FlagWord kPaneWords[] = {{"tabsTop", 0x1},    {"tabsBottom", FMultiPaneNode::kTabsBottom},
                               {"hideTabs", 0x4},   {"hideFrame", 0x8},
                               {"skipResize", 0x10}, {"respectValue", 0x20},
                               {nullptr, 0}};

}  // namespace

const FlagWord* FMultiPaneNode::getStyleWords() const
{
    return kPaneWords;
}

void FMultiPaneNode::parseAttributes(const CmArray& attributes)
{
    FStyledViewNode::parseAttributes(attributes);
    getIntAttribute(attributes, "tabwidth", tabWidth);
}

void FMultiPaneNode::writeAttributes(CmArray& attributes) const
{
    FStyledViewNode::writeAttributes(attributes);
    setIntAttribute(attributes, "tabwidth", tabWidth);
}

bool FMultiPaneNode::writeBinary(FStream& stream) const
{
    return FStyledViewNode::writeBinary(stream) && stream.writeInt32(tabWidth);
}

bool FMultiPaneNode::readBinary(FStream& stream)
{
    return FStyledViewNode::readBinary(stream) && stream.readInt32(tabWidth);
}
