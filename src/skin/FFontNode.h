#pragma once
#include "core/FString.h"
#include "gui/graphics/UColor.h"
#include "skin/FTagNode.h"

class UFont;

// The "font" element of a skin (kind 38): a comma-separated face list, a
// point size (12 when new), the Font style words ("bold" 0x1 ... "outline"
// 0x80), a text mode (1 for exactly "opaque") and a text colour (named
// colour 0, black, when new). getFont makes the font from the first face
// the font table knows, else the first system family named, else the
// scheme font that the node's name names. Valid with a face or a name.
// Main thread.
class FFontNode : public FTagNode
{
    TW_SKIN_ELEMENT(FFontNode, FTagNode, 38)

public:
    static constexpr int32 kOpaque = 1;

    FFontNode() = default;
    explicit FFontNode(const char* name) : FTagNode(name) {}

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;
    bool isValid() const override { return !face.isEmpty() || *getName() != 0; }

    const char* getFace() const { return face.text(); }
    void setFace(const char* text) { face = text ? text : ""; }
    int32 getSize() const { return size; }
    void setSize(int32 value) { size = value; }
    int16 getStyle() const { return style; }
    void setStyle(int16 value) { style = value; }
    int32 getMode() const { return mode; }
    void setMode(int32 value) { mode = value; }
    const UColor& getColor() const { return color; }
    void setColor(const UColor& value) { color = value; }

    // Face (the font's name), size, style, mode and colour from the font.
    void setFont(const UFont& font);
    // The font the node describes: getTableFont, else getFamilyFont, else
    // getSchemeFont. False when none of them yields one.
    bool getFont(UFont& font) const;
    // The first entry of the face list that is a family name gives a font
    // of that family with the node's size, style, mode and colour.
    bool getFamilyFont(UFont& font) const;
    // The first entry that the application font table knows gives a copy
    // of that font with the node's size, style, mode and colour.
    bool getTableFont(UFont& font) const;
    // The node's name as a font name of the active scheme ("message",
    // "label", ...): that font with the node's colour unless it is black,
    // its style unless 0, and its mode.
    bool getSchemeFont(UFont& font) const;

private:
    FString face;
    int32 size = 12;
    int16 style = 0;
    int32 mode = 0;
    UColor color;
};
