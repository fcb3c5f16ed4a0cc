#include "skin/FCustomItemNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

namespace {

constexpr FlagWord kItemStyleWords[] = {
    {"fixed", 0x1}, {"hidden", 0x2}, {"variant", 0x8}, {"sizable", 0x10}, {"floating", 0x20}, {nullptr, 0},
};

}  // namespace

void FCustomItemNode::parseAttributes(const CmArray& attributes)
{
    FTagNode::parseAttributes(attributes);
    getTranslatedAttribute(attributes, "title", title);
    style = getFlagsAttribute(attributes, "style", kItemStyleWords);
    group = getAttributeText(attributes, "group");
    condition = getAttributeText(attributes, "condition");
    command = getAttributeText(attributes, "command");
    alternative = getAttributeText(attributes, "alternative");
    shortcut = UKeyCode();
    if (const char* text = getAttributeText(attributes, "shortcut"); *text)
        shortcut.fromText(text, false);
}

void FCustomItemNode::writeAttributes(CmArray& attributes) const
{
    FTagNode::writeAttributes(attributes);
    setAttribute(attributes, "title", title.text());
    setFlagsAttribute(attributes, "style", style, kItemStyleWords);
    setAttribute(attributes, "group", group.text());
    setAttribute(attributes, "condition", condition.text());
    setAttribute(attributes, "command", command.text());
    setAttribute(attributes, "alternative", alternative.text());
    FString key;
    if (shortcut.character || shortcut.virtualKey || shortcut.modifiers)
        shortcut.toText(key, false);
    setAttribute(attributes, "shortcut", key.text());
}

// The record has no room for the command, alternative and shortcut: an item
// read from one has them empty. A record cut short fails as a whole.
bool FCustomItemNode::readBinary(FStream& stream)
{
    command = "";
    alternative = "";
    shortcut = UKeyCode();
    return FTagNode::readBinary(stream) && stream.readInt32(style) && title.readStream(stream) &&
           group.readStream(stream) && condition.readStream(stream);
}

bool FCustomItemNode::writeBinary(FStream& stream) const
{
    return FTagNode::writeBinary(stream) && stream.writeInt32(style) && title.writeStream(stream) &&
           group.writeStream(stream) && condition.writeStream(stream);
}
