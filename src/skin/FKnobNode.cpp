#include "skin/FKnobNode.h"

#include <cstdio>

#include "containers/CmArray.h"
#include "gui/controls/UKnob.h"
#include "io/FStream.h"
#include "skin/SkinAttributes.h"

namespace {

constexpr FlagWord kKnobFlags[] = {{"popup-slider", UKnob::kPopupSlider},
                                   {"rotate-handle", UKnob::kRotateHandle},
                                   {"alphaDial", UKnob::kAlphaDial},
                                   {"showvalue", UKnob::kShowValue},
                                   {nullptr, 0}};

// "circular" stands whole inside "relativ-circular" ('-' is no letter), so
// the longer word is tried first: otherwise it could never be chosen.
constexpr FlagWord kKnobModes[] = {{"relativ-circular", UKnob::kRelativeCircular},
                                   {"circular", UKnob::kCircular},
                                   {"linear", UKnob::kLinear},
                                   {nullptr, 0}};

bool hasModeWord(const char* text)
{
    for (const FlagWord* row = kKnobModes; row->word; ++row)
        if (occursAsWholeWord(text, row->word))
            return true;
    return false;
}

}  // namespace

void FKnobNode::setOffset(const char* text)
{
    int x = 0;
    int y = 0;
    if (!text || std::sscanf(text, "%d,%d", &x, &y) != 2)
        x = y = 0;
    offset = UPoint(x, y);
}

void FKnobNode::setStyle(const char* text)
{
    knobStyle = parseFlagWords(text, kKnobFlags);
}

void FKnobNode::setKnobMode(const char* text)
{
    if (text && hasModeWord(text))
        UKnob::setKnobMode(int16(parseChoiceWord(text, kKnobModes)));
}

void FKnobNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    if (const char* mode = getAttributeValue(attributes, "knobmode"))
        UKnob::setKnobMode(int16(parseChoiceWord(mode, kKnobModes)));
    bitmap = getAttributeText(attributes, "bitmap");
    if (bitmap.isEmpty())
    {
        handle = getAttributeText(attributes, "handle");
        background = getAttributeText(attributes, "background");
        FTypes::Point point(offset.h, offset.v);
        if (getPointAttribute(attributes, "offset", point))
            offset = UPoint(point.h, point.v);
    }
    knobStyle = getFlagsAttribute(attributes, "style", kKnobFlags);
}

void FKnobNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    setAttribute(attributes, "bitmap", bitmap.text());
    setAttribute(attributes, "handle", handle.text());
    setAttribute(attributes, "background", background.text());
    setPointAttribute(attributes, "offset", FTypes::Point(offset.h, offset.v));
    setFlagsAttribute(attributes, "style", knobStyle, kKnobFlags);
}

bool FKnobNode::readBinary(FStream& stream)
{
    int32 h = 0;
    int32 v = 0;
    if (!FViewNode::readBinary(stream) || !stream.readInt32(knobStyle) || !handle.readStream(stream) ||
        !background.readStream(stream) || !bitmap.readStream(stream) || !stream.readInt32(h) || !stream.readInt32(v))
        return false;
    offset = UPoint(h, v);
    return true;
}

bool FKnobNode::writeBinary(FStream& stream) const
{
    return FViewNode::writeBinary(stream) && stream.writeInt32(knobStyle) && handle.writeStream(stream) &&
           background.writeStream(stream) && bitmap.writeStream(stream) && stream.writeInt32(offset.h) &&
           stream.writeInt32(offset.v);
}
