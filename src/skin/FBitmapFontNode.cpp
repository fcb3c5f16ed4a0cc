/*
 * Stores the description of a cell-drawn font and holds the two fonts made from it. Parsing and
 * binary reading only fill the description; the fonts arrive later through setBitmapFont and
 * makeFallbackFont. The fallback text is cut into pieces that become an attribute list, and a
 * temporary font node turns that list into a font.
 */
#include "skin/FBitmapFontNode.h"

#include <string>

#include "containers/CmArray.h"
#include "gui/bitmaps/UBitmapFont.h"
#include "gui/graphics/UFont.h"
#include "io/FStream.h"
#include "skin/FElementWords.h"
#include "skin/FFontNode.h"
#include "skin/SkinAttributes.h"

namespace {

std::string trimmedPiece(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    // Both ends are inclusive, hence the + 1: for "  ab " first is 2 and the last is 3, giving
    // length 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The '|'-separated pieces of a fallback description as attributes: the
// text before a piece's first ':' names it, the rest is its value (a piece
// without ':' is both); a later piece replaces an earlier one of its name.
// Answers whether any piece was found.
bool fallbackAttributes(const char* description, CmArray& list)
{
    bool any = false;
    const std::string text(description ? description : "");
    size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop. An empty text still makes one
    // pass, finds an empty piece and answers false.
    while (start <= text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = trimmedPiece(text.substr(start, end - start));
        start = end + 1;
        if (piece.empty())
            continue;
        any = true;
        // Only the first colon splits: "size: 12" gives size = "12", and "a:b:c" gives a = "b:c".
        const size_t colon = piece.find(':');
        if (colon == std::string::npos)
            setAttribute(list, piece.c_str(), piece.c_str());
        else
            setAttribute(list, trimmedPiece(piece.substr(0, colon)).c_str(), trimmedPiece(piece.substr(colon + 1)).c_str());
    }
    return any;
}

}  // namespace

FBitmapFontNode::~FBitmapFontNode()
{
    // The type is spelled out because nullptr offers none to deduce. The bitmap font is counted
    // and so released, while the fallback font is owned outright and deleted.
    replaceHeld<UBitmapFont>(bitmapFont, nullptr);
    delete fallbackFont;
}

void FBitmapFontNode::setBitmapFont(UBitmapFont* font)
{
    // Taking the new reference before dropping the old one keeps the font alive when the same one
    // is set again.
    if (font)
        font->addRef();
    replaceHeld(bitmapFont, font);
}

void FBitmapFontNode::makeFallbackFont()
{
    CmArray list;
    initAttributeList(list);
    if (!fallbackAttributes(fallback.text(), list))
        return;
    FFontNode description;
    description.parseAttributes(list);
    UFont font;
    // The new font is complete before the old one is deleted, so fallbackFont never points at a
    // deleted font.
    UFont* made = description.getFont(font) ? new UFont(font) : new UFont(0, 12, 0, 0, 1.0f);
    delete fallbackFont;
    fallbackFont = made;
}

void FBitmapFontNode::parseAttributes(const CmArray& attributes)
{
    FTagNode::parseAttributes(attributes);
    bitmap = getAttributeText(attributes, "bitmap");
    characters = getAttributeText(attributes, "chars");
    characterWidths = getAttributeText(attributes, "charwidth");
    columns = int16(getIntAttributeOr(attributes, "columns", 1));
    givenWidth = int16(getIntAttributeOr(attributes, "givenwidth", 0));
    fallback = getAttributeText(attributes, "fallback");
}

void FBitmapFontNode::writeAttributes(CmArray& attributes) const
{
    FTagNode::writeAttributes(attributes);
    setAttribute(attributes, "bitmap", bitmap.text());
    setAttribute(attributes, "chars", characters.text());
    setAttribute(attributes, "charwidth", characterWidths.text());
    setIntAttribute(attributes, "columns", columns);
    setIntAttribute(attributes, "givenwidth", givenWidth);
    setAttribute(attributes, "fallback", fallback.text());
}

bool FBitmapFontNode::writeBinary(FStream& stream) const
{
    // The widths follow the two numbers here, unlike in the attribute order; readBinary must keep
    // the same sequence.
    return FTagNode::writeBinary(stream) && bitmap.writeStream(stream) && characters.writeStream(stream) &&
           stream.writeInt16(columns) && stream.writeInt16(givenWidth) && characterWidths.writeStream(stream) &&
           fallback.writeStream(stream);
}

bool FBitmapFontNode::readBinary(FStream& stream)
{
    return FTagNode::readBinary(stream) && bitmap.readStream(stream) && characters.readStream(stream) &&
           stream.readInt16(columns) && stream.readInt16(givenWidth) && characterWidths.readStream(stream) &&
           fallback.readStream(stream);
}
