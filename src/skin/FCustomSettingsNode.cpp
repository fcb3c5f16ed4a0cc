#include "skin/FCustomSettingsNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

namespace {

constexpr FlagWord kSettingsStyleWords[] = {
    {"grouping", 0x1}, {"reorder", 0x2},  {"sizewindow", 0x4}, {"extended", 0x8},    {"nomenu", 0x10},
    {"vertical", 0x20}, {"commands", 0x80}, {"default", 0x100}, {"separators", 0x200}, {nullptr, 0},
};

}  // namespace

void FCustomSettingsNode::parseAttributes(const CmArray& attributes)
{
    FTagNode::parseAttributes(attributes);
    title = getAttributeText(attributes, "title");
    style = getFlagsAttribute(attributes, "style", kSettingsStyleWords);
    category = getAttributeText(attributes, "category");
}

void FCustomSettingsNode::writeAttributes(CmArray& attributes) const
{
    FTagNode::writeAttributes(attributes);
    setFlagsAttribute(attributes, "style", style, kSettingsStyleWords);
    setAttribute(attributes, "title", title.text());
    setAttribute(attributes, "category", category.text());
}

// A record cut short fails as a whole rather than leaving later fields to
// read from the wrong place.
bool FCustomSettingsNode::readBinary(FStream& stream)
{
    return FTagNode::readBinary(stream) && stream.readInt32(style) && title.readStream(stream) &&
           category.readStream(stream);
}

bool FCustomSettingsNode::writeBinary(FStream& stream) const
{
    return FTagNode::writeBinary(stream) && stream.writeInt32(style) && title.writeStream(stream) &&
           category.writeStream(stream);
}
