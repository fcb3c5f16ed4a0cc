#pragma once
#include "gui/graphics/URect.h"
#include "skin/FTextDisplayNode.h"

// The "optmenu" element (kind 65): an option menu, left-justified by
// default. It pops down (0x10000) unless "style" names "popdown" in some
// form, so "nopopdown" switches it off; a menu that does not pop down is
// written with "nopopdown", so that it reads back the same. "popup-size"
// (left, top, width, height) sizes the menu; it is not part of the record.
// Main thread.
class FOptionMenuNode : public FTextDisplayNode
{
    TW_SKIN_ELEMENT(FOptionMenuNode, FTextDisplayNode, 65)

public:
    static constexpr int32 kPopDown = 0x10000;

    FOptionMenuNode() { justification = 1; }

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    int32 getDefaultJustification() const override { return 1; }

    const URect& getPopupRect() const { return popupRect; }

protected:
    const FlagWord* getOwnStyleWords() const override;
    void writeOwnStyle(FString& text) const override;

private:
    URect popupRect;
};
