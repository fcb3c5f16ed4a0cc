#include "skin/FCheckBoxNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"

namespace {

const FlagWord kCheckBoxModes[] = {{"cross", 0x1}, {nullptr, 0}};
const FlagWord kCheckBoxFlags[] = {{"radio", 0x2}, {"usefont", 0x4}, {"push", 0x8}, {nullptr, 0}};

}  // namespace

void FCheckBoxNode::readStyle(const CmArray& attributes)
{
    if (const char* text = getAttributeValue(attributes, "style"))
        style = parseChoiceWord(text, kCheckBoxModes) | parseFlagWords(text, kCheckBoxFlags);
}

void FCheckBoxNode::writeStyle(CmArray& attributes) const
{
    writeModeAndFlags(attributes, "style", (style & 0x1) ? "cross" : "", style, kCheckBoxFlags);
}

void FCheckBoxNode::parseAttributes(const CmArray& attributes)
{
    FStyledViewNode::parseAttributes(attributes);
    bitmap = getAttributeText(attributes, "bitmap");
}

void FCheckBoxNode::writeAttributes(CmArray& attributes) const
{
    FStyledViewNode::writeAttributes(attributes);
    setAttribute(attributes, "bitmap", bitmap.text());
}

bool FCheckBoxNode::writeBinary(FStream& stream) const
{
    return FStyledViewNode::writeBinary(stream) && bitmap.writeStream(stream);
}

bool FCheckBoxNode::readBinary(FStream& stream)
{
    return FStyledViewNode::readBinary(stream) && bitmap.readStream(stream);
}
