/*
 * Keeps an animation element in two forms side by side: the attribute list as it was read, and the
 * mode bits worked out from it. Text output comes from the list alone, while the binary record
 * holds both, the mode first. The name getters look into the list, so they depend on an earlier
 * parse or binary read.
 */
#include "skin/FAnimationNode.h"

#include "io/FStream.h"
#include "io/FXmlParser.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"

namespace {

// "once" adds no bit: it is the absence of 0x1.
constexpr FlagWord kAnimationModeWords[] = {{"once", 0x0},
                                            {"repeat", 0x1},
                                            {"forward", 0x10},
                                            {"backward", 0x20},
                                            {"interrupt", 0x40},
                                            {"done-draw-nothing", 0x200},
                                            {"done-draw-disable", 0x100},
                                            {nullptr, 0}};

}  // namespace

int16 FAnimationNode::parseMode(const char* text)
{
    return text ? int16(parseFlagWords(text, kAnimationModeWords)) : int16(0);
}

const char* FAnimationNode::keptText(const char* attribute) const
{
    return kept ? getAttributeText(*kept, attribute) : "";
}

void FAnimationNode::parseAttributes(const CmArray& attributes)
{
    FTagNode::parseAttributes(attributes);
    kept.reset(copyAttributeList(attributes));
    mode = int16(getFlagsAttribute(attributes, "mode", kAnimationModeWords));
}

void FAnimationNode::writeAttributes(CmArray& attributes) const
{
    FTagNode::writeAttributes(attributes);
    if (kept)
        copyAttributes(attributes, *kept);
    // Fills in only what the kept list lacks, so a node that was never read still writes both
    // names, empty.
    for (const char* name : {"bitmap", "mode"})
        if (!getAttributeValue(attributes, name))
            setAttribute(attributes, name, "");
}

bool FAnimationNode::readBinary(FStream& stream)
{
    if (!FTagNode::readBinary(stream) || !stream.readInt16(mode))
        return false;
    int32 count = 0;
    if (!stream.readInt32(count) || count < 0)
        return false;
    std::unique_ptr<CmArray> list(new CmArray(0, 10));
    list->setOwnership(CmContainer::kOwned);
    // Each attribute takes at least two length words, so a count beyond
    // the bytes left ends with a failed read.
    for (int32 i = 0; i < count; ++i)
    {
        // Added to the owning list before it is read, so a failed read frees it together with the
        // list.
        auto* attribute = new FXmlAttribute;
        list->add(attribute);
        if (!attribute->name.readStream(stream) || !attribute->value.readStream(stream))
            return false;
    }
    // Replaced only once every attribute has been read; a failure above leaves the former list,
    // though mode may already have changed.
    kept = std::move(list);
    return true;
}

bool FAnimationNode::writeBinary(FStream& stream) const
{
    return FTagNode::writeBinary(stream) && stream.writeInt16(mode) && writeAttributeListRecord(stream, kept.get());
}
