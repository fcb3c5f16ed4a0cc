#include "skin/FColumnNode.h"

#include "containers/CmArray.h"
#include "skin/FColumnListNode.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"

namespace {

constexpr FlagWord kCellKinds[] = {{"text", 0x1},      {"counter", 0x2}, {"checkbox", 0x4},
                                   {"checkmark", 0x8}, {"bitmap", 0x10}, {nullptr, 0}};
constexpr FlagWord kCellFlags[] = {{"edit", 0x10000}, {"doubleclick", 0x20000}, {nullptr, 0}};
// An absent "just", or one without a Justify word, is left-aligned.
constexpr int32 kLeft = 1;

}  // namespace

void FColumnNode::parseAttributes(const CmArray& attributes)
{
    FTagNode::parseAttributes(attributes);
    getTranslatedAttribute(attributes, "title", title);
    justification = readJustification(attributes, kLeft);
    getIntAttribute(attributes, "width", width);
    getIntAttribute(attributes, "minwidth", minWidth);
    if (const char* words = getAttributeValue(attributes, "style"))
        cellStyle = parseChoiceWord(words, kCellKinds) | parseFlagWords(words, kCellFlags);
    if (getAttributeValue(attributes, "disable"))
        disabled = getFlagsAttribute(attributes, "disable", FColumnListNode::kColumnListWords);
    if ((cellStyle & 0xFFFF) == kBitmapCell)
        setData(getAttributeText(attributes, "bitmap"));
}

void FColumnNode::writeAttributes(CmArray& attributes) const
{
    FTagNode::writeAttributes(attributes);
    setAttribute(attributes, "title", title.text());
    writeJustification(attributes, justification, kLeft);
    setIntAttribute(attributes, "width", width);
    setIntAttribute(attributes, "minwidth", minWidth);
    writeModeAndFlags(attributes, "style", writeChoiceWord(cellStyle & 0xFFFF, kCellKinds), cellStyle, kCellFlags);
    if ((cellStyle & 0xFFFF) == kBitmapCell)
        setAttribute(attributes, "bitmap", getData());
    setFlagsAttribute(attributes, "disable", disabled, FColumnListNode::kColumnListWords);
}
