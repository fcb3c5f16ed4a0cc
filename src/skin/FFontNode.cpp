/*
 * Describes a font by face list, size, style, mode and colour, and turns the description into a
 * UFont on request. getFont tries three sources and stops at the first success; each writes its
 * output only when it succeeds, so a failed attempt leaves the caller's font alone. The
 * description itself is filled from an existing font, from attributes or from a binary record.
 */
#include "skin/FFontNode.h"

#include <cstring>
#include <string>
#include <vector>

#include "containers/CmArray.h"
#include "gui/bitmaps/UFontTable.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"

namespace {

const FlagWord kFontStyleWords[] = {{"bold", 0x1},      {"italic", 0x2}, {"underline", 0x4}, {"condense", 0x10},
                                    {"extend", 0x20},   {"shadow", 0x40}, {"outline", 0x80}, {nullptr, 0}};

// The entries of a comma-separated list, trimmed, empty ones skipped.
std::vector<std::string> faceEntries(const char* list)
{
    std::vector<std::string> entries;
    std::string current;
    auto flush = [&]() {
        // An entry of blanks alone has no first character and is dropped, while inner blanks
        // survive: "A , ,B C" gives "A" and "B C".
        const size_t first = current.find_first_not_of(" \t");
        const size_t last = current.find_last_not_of(" \t");
        if (first != std::string::npos)
            entries.push_back(current.substr(first, last - first + 1));
        // Cleared even after a skipped entry, or its blanks would run into the next one.
        current.clear();
    };
    for (const char* p = list; p && *p; ++p)
    {
        if (*p == ',')
            flush();
        else
            current += *p;
    }
    // No comma follows the last entry, so it needs its own flush; for a null or empty list this
    // adds nothing.
    flush();
    return entries;
}

}  // namespace

void FFontNode::setFont(const UFont& font)
{
    face = font.getName();
    size = font.getSize();
    style = font.getStyle();
    mode = font.getMode();
    color = font.getColor();
}

bool FFontNode::getFamilyFont(UFont& font) const
{
    for (const std::string& entry : faceEntries(face.text()))
    {
        const int32 family = UFont::getFamilyIndex(entry.c_str());
        if (family < 0)
            continue;
        font = UFont(family, size, style, int16(mode), 1.0f);
        font.setColor(color);
        return true;
    }
    return false;
}

bool FFontNode::getTableFont(UFont& font) const
{
    for (const std::string& entry : faceEntries(face.text()))
    {
        const UFont* tableFont = UFontTable::instance()->findFont(entry.c_str());
        if (!tableFont)
            continue;
        // The changes below are made to a copy, so the table's font keeps its own size, style,
        // mode and colour.
        font = *tableFont;
        font.setSize(size);
        font.setStyle(style);
        font.setMode(int16(mode));
        font.setColor(color);
        return true;
    }
    return false;
}

bool FFontNode::getSchemeFont(UFont& font) const
{
    const int32 id = UScheme::getFontId(getName());
    UScheme* scheme = UScheme::getScheme();
    // An unknown name or the lack of an active scheme ends the attempt before font is written.
    if (id < 0 || !scheme)
        return false;
    font = scheme->getFont(id);
    // Black and style 0 count as unspecified here, so the scheme font's own values remain. The
    // node's size is not applied, and the mode is set in either case.
    if (color.getRGB() != 0)
        font.setColor(color);
    if (style != 0)
        font.setStyle(style);
    font.setMode(int16(mode));
    return true;
}

bool FFontNode::getFont(UFont& font) const
{
    // Each source scans the whole face list before the next is tried. With "F,T", where F is only
    // a system family and T only a table font, the result is T although F comes first.
    return getTableFont(font) || getFamilyFont(font) || getSchemeFont(font);
}

void FFontNode::parseAttributes(const CmArray& attributes)
{
    FTagNode::parseAttributes(attributes);
    face = getAttributeText(attributes, "face");
    getIntAttribute(attributes, "size", size);
    // The largest style word is 0x80, so narrowing to 16 bits loses no listed flag.
    style = int16(getFlagsAttribute(attributes, "style", kFontStyleWords));
    // Any other text leaves the mode as it is.
    if (const char* text = getAttributeValue(attributes, "mode"); text && std::strcmp(text, "opaque") == 0)
        mode = kOpaque;
    getColorAttribute(attributes, "color", color);
}

void FFontNode::writeAttributes(CmArray& attributes) const
{
    FTagNode::writeAttributes(attributes);
    setAttribute(attributes, "face", face.text());
    setIntAttribute(attributes, "size", size);
    setFlagsAttribute(attributes, "style", style, kFontStyleWords);
    // A mode other than 1 is written as empty text, which parsing ignores.
    setAttribute(attributes, "mode", mode == kOpaque ? "opaque" : "");
    setColorAttribute(attributes, "color", color);
}

// The mode is stored in 16 bits.
bool FFontNode::writeBinary(FStream& stream) const
{
    return FTagNode::writeBinary(stream) && face.writeStream(stream) && stream.writeInt32(size) &&
           stream.writeInt16(style) && stream.writeInt16(int16(mode)) && writeColorRecord(stream, color);
}

bool FFontNode::readBinary(FStream& stream)
{
    // The member is wider than the stored field, so the value passes through a 16-bit local.
    int16 storedMode = 0;
    if (!FTagNode::readBinary(stream) || !face.readStream(stream) || !stream.readInt32(size) ||
        !stream.readInt16(style) || !stream.readInt16(storedMode))
        return false;
    mode = storedMode;
    return readColorRecord(stream, color);
}
