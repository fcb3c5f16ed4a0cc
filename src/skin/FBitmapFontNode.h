#pragma once
#include "core/FString.h"
#include "skin/FTagNode.h"

class UBitmapFont;
class UFont;

// The "bitmapfont" element (kind 17): a font drawn from the cells of the
// bitmap resource "bitmap": the characters of the cells in order ("chars"),
// their widths ("charwidth": entries of a character, '=' and a number,
// separated by ',' or ';'), the cells per row ("columns", 1 when new) and a
// fixed cell width ("givenwidth", 0 for none). "fallback" describes the
// font for characters without a cell as '|'-separated "attribute:value"
// pieces of a "font" element. The bitmap font (counted) and the fallback
// font (owned) are made on first use by the document and kept until the
// node goes. Main thread.
class FBitmapFontNode : public FTagNode
{
    TW_SKIN_ELEMENT(FBitmapFontNode, FTagNode, 17)

public:
    FBitmapFontNode() = default;
    ~FBitmapFontNode() override;

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

    const char* getBitmap() const { return bitmap.text(); }
    const char* getCharacters() const { return characters.text(); }
    const char* getCharacterWidths() const { return characterWidths.text(); }
    int16 getColumns() const { return columns; }
    int16 getGivenWidth() const { return givenWidth; }
    const char* getFallback() const { return fallback.text(); }

    // The bitmap font made for the node, lent; null until made.
    UBitmapFont* getBitmapFont() const { return bitmapFont; }
    // Keeps a reference to font and releases the one held.
    void setBitmapFont(UBitmapFont* font);
    // The fallback font, lent; null when "fallback" is empty or it was not
    // made yet.
    UFont* getFallbackFont() const { return fallbackFont; }
    // Builds the fallback font from "fallback": the font of a "font" node
    // read from its pieces, or family 0 at 12 points when that gives none;
    // no font when "fallback" holds no piece.
    void makeFallbackFont();

private:
    FString bitmap;
    FString characters;
    FString characterWidths;
    int16 columns = 1;
    int16 givenWidth = 0;
    FString fallback;
    UBitmapFont* bitmapFont = nullptr;
    UFont* fallbackFont = nullptr;
};
