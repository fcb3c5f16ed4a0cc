#pragma once
#include "core/FString.h"
#include "gui/graphics/UColor.h"
#include "skin/FTagNode.h"

class UFont;

// The "font" element of a skin (kind 38): a comma-separated face list, a
// point size (12 when new), style bits, a text mode (1 opaque) and a text
// colour (Black). Main thread.
// TODO: the scheme and font elements add the attribute and binary forms and
// getFont with its scheme-font fallback.
class FFontNode : public FTagNode
{
    TW_SKIN_ELEMENT(FFontNode, FTagNode, 38)

public:
    FFontNode() = default;
    explicit FFontNode(const char* name) : FTagNode(name) {}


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
    // The first entry of the face list that is a family name gives a font
    // of that family with the node's size, style, mode and colour.
    bool getFamilyFont(UFont& font) const;
    // The first entry that the application font table knows gives a copy
    // of that font with the node's size, style, mode and colour.
    bool getTableFont(UFont& font) const;

private:
    FString face;
    int32 size = 12;
    int16 style = 0;
    int32 mode = 0;
    UColor color;
};
