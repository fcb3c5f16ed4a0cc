#pragma once
#include "core/FString.h"
#include "gui/graphics/URect.h"
#include "skin/FStyledViewNode.h"

class UBrush;

// The "text" element (kind 60) and the six elements built on it: "edit",
// "valuebox", "rationalbox", "optmenu", "opttoggle" and "bitmaptext". The
// style holds the Text style words and each class's own words in one field;
// "just" is "center" or the Justify words, with a default per class (1 for
// an option menu, else 0); "bgcolor" gives a solid brush, owned; a display
// width (-1 when new) and a units text. All share one record. Main thread.
class FTextDisplayNode : public FStyledViewNode
{
    TW_SKIN_ELEMENT(FTextDisplayNode, FStyledViewNode, 60)

public:
    FTextDisplayNode() = default;
    ~FTextDisplayNode() override;

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;
    // The justification when "just" is absent or names no Justify word.
    virtual int32 getDefaultJustification() const { return 0; }

    int32 getStyle() const { return style; }
    int32 getJustification() const { return justification; }
    // The background brush, lent; null when there is none.
    UBrush* getBrush() const { return brush; }
    int32 getDisplayWidth() const { return displayWidth; }
    const char* getUnits() const { return units.text(); }

    // "border" 0x1 ... "autotooltip" 0x1000, shared by every class here.
    static const FlagWord kTextStyleWords[];
    // What an edit field adds to them.
    static const FlagWord kEditWords[];

protected:
    void readStyle(const CmArray& attributes) override;
    void writeStyle(CmArray& attributes) const override;
    // The class's own style flags, read from and written to "style" after
    // the text words; null for none.
    virtual const FlagWord* getOwnStyleWords() const { return nullptr; }
    // The own bits of a "style" text (the flags of getOwnStyleWords).
    virtual int32 readOwnStyle(const char* text) const;
    // Joins the own words of the style to text with '|'.
    virtual void writeOwnStyle(FString& text) const;

    int32 justification = 0;

private:
    UBrush* brush = nullptr;
    int32 displayWidth = -1;
    FString units;
};
