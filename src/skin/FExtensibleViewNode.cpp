/*
 * Packs one side word and several extension flags into a single style integer, and adds the base
 * and extension names. readStyle and writeStyle handle the mixed style, while the attribute and
 * record methods let the base class go first and then treat the two names.
 */
#include "skin/FExtensibleViewNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"

namespace {

// Side values and extension values share no bit.
const FlagWord kSideWords[] = {{"left", 0x20}, {"right", 0x40}, {"top", 0x8}, {"bottom", 0x10}, {nullptr, 0}};
const FlagWord kExtensionWords[] = {{"separator", 0x1}, {"inv", 0x2},         {"resize", 0x4},
                                    {"full-sep", 0x80}, {"reset-sep", 0x100}, {"remember-ext", 0x200},
                                    {nullptr, 0}};

}  // namespace

void FExtensibleViewNode::readStyle(const CmArray& attributes)
{
    const char* text = getAttributeValue(attributes, "style");
    // Both parsers get the same text, and the OR loses nothing because the tables share no bit:
    // "left|separator" gives 0x20 | 0x1 = 0x21.
    style = parseChoiceWord(text, kSideWords) | parseFlagWords(text, kExtensionWords);
}

void FExtensibleViewNode::writeStyle(CmArray& attributes) const
{
    // Stays empty when no side bit is set, so the text then has extension words alone.
    const char* side = "";
    // The first matching row wins: a style with both 0x20 and 0x40 is written as "left".
    for (const FlagWord* row = kSideWords; row->word; ++row)
        if ((style & row->bits) == row->bits) {
            side = row->word;
            break;
        }
    // The whole style can be passed, since side bits match no extension row.
    writeModeAndFlags(attributes, "style", side, style, kExtensionWords);
}

void FExtensibleViewNode::parseAttributes(const CmArray& attributes)
{
    FStyledViewNode::parseAttributes(attributes);
    base = getAttributeText(attributes, "base");
    extension = getAttributeText(attributes, "extension");
}

void FExtensibleViewNode::writeAttributes(CmArray& attributes) const
{
    FStyledViewNode::writeAttributes(attributes);
    setAttribute(attributes, "base", base.text());
    setAttribute(attributes, "extension", extension.text());
}

bool FExtensibleViewNode::writeBinary(FStream& stream) const
{
    return FStyledViewNode::writeBinary(stream) && base.writeStream(stream) && extension.writeStream(stream);
}

bool FExtensibleViewNode::readBinary(FStream& stream)
{
    return FStyledViewNode::readBinary(stream) && base.readStream(stream) && extension.readStream(stream);
}
