#include "skin/FColumnListNode.h"

#include "containers/CmArray.h"
#include "skin/SkinAttributes.h"

const FlagWord FColumnListNode::kColumnListWords[] = {{"move", 0x1},     {"size", 0x2},      {"translate", 0x4},
                                                      {"sort", 0x8},     {"hideable", 0x10}, {nullptr, 0}};

void FColumnListNode::parseAttributes(const CmArray& attributes)
{
    FTagNode::parseAttributes(attributes);
    style = getFlagsAttribute(attributes, "style", kColumnListWords);
    autosave = getAttributeText(attributes, "autosave");
}

void FColumnListNode::writeAttributes(CmArray& attributes) const
{
    FTagNode::writeAttributes(attributes);
    setFlagsAttribute(attributes, "style", style, kColumnListWords);
    if (!autosave.isEmpty())
        setAttribute(attributes, "autosave", autosave.text());
}
