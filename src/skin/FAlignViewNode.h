#pragma once
#include "skin/FStyledViewNode.h"

// The "align" element (kind 49): aligns its content by the Align words
// ("hcenter" 0x1, "vcenter" 0x2, "right" 0x4, "bottom" 0x8, "hadjust" 0x10,
// "vadjust" 0x20) of "style"; no word at all centres both ways (3). Main
// thread.
class FAlignViewNode : public FStyledViewNode
{
    TW_SKIN_ELEMENT(FAlignViewNode, FStyledViewNode, 49)

public:
    static constexpr int32 kCentered = 0x3;

    FAlignViewNode() : FStyledViewNode(kCentered) {}

    int32 getAlignment() const { return style; }

protected:
    const FlagWord* getStyleWords() const override;
    void readStyle(const CmArray& attributes) override;
};
