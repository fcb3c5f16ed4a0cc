#include "skin/FCustomGroupNode.h"

#include <string_view>

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

namespace {

constexpr FlagWord kGroupStyleWords[] = {{"vertical", 0x1}, {nullptr, 0}};

constexpr FlagWord kAttachWords[] = {
    {"left", 0x100}, {"top", 0x200}, {"right", 0x400}, {"bottom", 0x800}, {nullptr, 0},
};

}  // namespace

void FCustomGroupNode::parseAttributes(const CmArray& attributes)
{
    FTagNode::parseAttributes(attributes);
    parentName = getAttributeText(attributes, "parent");
    style = getFlagsAttribute(attributes, "style", kGroupStyleWords);
    if (const char* text = getAttributeValue(attributes, "attach"))
        attach = std::string_view(text) == "all" ? kAttachAll : parseFlagWords(text, kAttachWords);
}

void FCustomGroupNode::writeAttributes(CmArray& attributes) const
{
    FTagNode::writeAttributes(attributes);
    setAttribute(attributes, "parent", parentName.text());
    setFlagsAttribute(attributes, "style", style, kGroupStyleWords);
    if (attach == kAttachAll)
        setAttribute(attributes, "attach", "all");
    else
        setFlagsAttribute(attributes, "attach", attach, kAttachWords);
}

// The record has no room for the attach value: a group read from one has
// attach 0. A record cut short fails as a whole.
bool FCustomGroupNode::readBinary(FStream& stream)
{
    attach = 0;
    return FTagNode::readBinary(stream) && stream.readInt32(style) && parentName.readStream(stream);
}

bool FCustomGroupNode::writeBinary(FStream& stream) const
{
    return FTagNode::writeBinary(stream) && stream.writeInt32(style) && parentName.writeStream(stream);
}
