/*
 * Moves a slider's settings between attributes, fields and the binary record, calling the
 * FViewNode version first each time. The style is one int32 filled from two word tables, one for
 * the orientation and one for the options, and written back as one joined text. The two binary
 * methods must keep the same field order.
 */
#include "skin/FSliderNode.h"

#include "containers/CmArray.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"

namespace {

// The null row ends the table. The bits 0x4 and 0x20 also appear in kSliderFlags under other
// spellings, so either word sets the same bit.
constexpr FlagWord kOrientationWords[] = {{"horizontal", 0x8},
                                          {"vertical", 0x1},
                                          {"vertical-small", 0x2},
                                          {"horizontal-small", 0x10},
                                          {"vertical-small-reversed", 0x4},
                                          {"horizontal-small-reversed", 0x20},
                                          {nullptr, 0}};

// No word here or above stands for 0x4000. A style read from a record can hold such a bit, but the
// words cannot express it.
constexpr FlagWord kSliderFlags[] = {{"no-reverse", 0x40},
                                     {"jump", 0x80},
                                     {"touch", 0x100},
                                     {"ramp", 0x200},
                                     {"border", 0x400},
                                     {"popup", 0x800},
                                     {"volume", 0x1000},
                                     {"mousetransparent", 0x2000},
                                     {"verticalsmallreverse", 0x4},
                                     {"horizontalsmallreverse", 0x20},
                                     {"lightstriplinear", 0x8000},
                                     {"lightstriplinearmax", 0x10000},
                                     {"lightstripbilinear", 0x20000},
                                     {"scale", 0x40000},
                                     {"tiled", 0x80000},
                                     {"segments", 0x100000},
                                     {"showvalue", 0x200000},
                                     {"split", 0x400000},
                                     {"split-centered", 0x800000},
                                     {"split-reversed", 0x1000000},
                                     {nullptr, 0}};

}  // namespace

void FSliderNode::parseAttributes(const CmArray& attributes)
{
    FViewNode::parseAttributes(attributes);
    const char* words = getAttributeText(attributes, "style");
    // The same text goes through both tables and the results are combined: "vertical jump" gives
    // 0x1 | 0x80 = 0x81.
    style = parseFlagWords(words, kOrientationWords) | parseFlagWords(words, kSliderFlags);
    bitmap = getAttributeText(attributes, "bitmap");
    handle = getAttributeText(attributes, "handle");
    background = getAttributeText(attributes, "background");
    getPointAttribute(attributes, "offset", offset);
    // Read into a local first, so the strip colour keeps its value when the attribute gives none.
    UColor color;
    if (getColorAttribute(attributes, "stripcolor", color))
        stripColor = color;
}

void FSliderNode::writeAttributes(CmArray& attributes) const
{
    FViewNode::writeAttributes(attributes);
    FString words;
    writeFlagWords(style, kOrientationWords, words);
    FString flags;
    writeFlagWords(style, kSliderFlags, flags);
    // Orientation words come first, then the flags: 0x81 becomes "vertical" joined with "jump".
    joinWords(words, flags.text());
    setAttribute(attributes, "style", words.text());
    setAttribute(attributes, "handle", handle.text());
    setAttribute(attributes, "background", background.text());
    setPointAttribute(attributes, "offset", offset);
    setColorAttribute(attributes, "stripcolor", stripColor);
}

bool FSliderNode::readBinary(FStream& stream)
{
    // The record has no place for the bitmap, so a name left from an earlier parse is cleared.
    bitmap = "";
    // The record holds the channels only: a direct colour.
    UColor color(0, 0, 0);
    // Reading stops at the first failure, and fields read before it keep their new values. If
    // offset.v fails, for example, style and the two bitmap names have already changed.
    if (!FViewNode::readBinary(stream) || !stream.readInt32(style) || !handle.readStream(stream) ||
        !background.readStream(stream) || !stream.readInt32(offset.h) || !stream.readInt32(offset.v) ||
        !readColorRecord(stream, color))
        return false;
    // Set only after the whole record was read, so a failed read leaves the strip colour alone.
    stripColor = color;
    return true;
}

bool FSliderNode::writeBinary(FStream& stream) const
{
    // The first failed write ends the chain and gives false, with the earlier fields already in
    // the stream.
    return FViewNode::writeBinary(stream) && stream.writeInt32(style) && handle.writeStream(stream) &&
           background.writeStream(stream) && stream.writeInt32(offset.h) && stream.writeInt32(offset.v) &&
           writeColorRecord(stream, stripColor);
}
