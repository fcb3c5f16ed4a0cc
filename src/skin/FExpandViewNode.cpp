/*
 * Adds a template name and an id to a styled view, in attributes and in the binary record. For the
 * style it supplies just the word table, through getStyleWords, and leaves the rest to the base
 * class.
 */
#include "skin/FExpandViewNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

namespace {

// Each word has a bit of its own, so words combine freely: "title|start-expand" is 0x1 | 0x4 =
// 0x5.
const FlagWord kExpandWords[] = {{"exchange", 0x2},      {"title", 0x1},        {"static-expand", 0x8},
                                 {"title-expand", 0x10}, {"start-expand", 0x4}, {nullptr, 0}};

}  // namespace

const FlagWord* FExpandViewNode::getStyleWords() const
{
    return kExpandWords;
}

void FExpandViewNode::parseAttributes(const CmArray& attributes)
{
    FStyledViewNode::parseAttributes(attributes);
    expandTemplate = getAttributeText(attributes, "expandtemplate");
    id = getAttributeText(attributes, "id");
}

void FExpandViewNode::writeAttributes(CmArray& attributes) const
{
    FStyledViewNode::writeAttributes(attributes);
    setAttribute(attributes, "expandtemplate", expandTemplate.text());
    setAttribute(attributes, "id", id.text());
}

bool FExpandViewNode::writeBinary(FStream& stream) const
{
    // readBinary has to take the two strings in this same order.
    return FStyledViewNode::writeBinary(stream) && expandTemplate.writeStream(stream) && id.writeStream(stream);
}

bool FExpandViewNode::readBinary(FStream& stream)
{
    return FStyledViewNode::readBinary(stream) && expandTemplate.readStream(stream) && id.readStream(stream);
}
