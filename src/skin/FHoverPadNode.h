#pragma once
#include "skin/FStyledViewNode.h"

// The "hoverpad" element of a skin (kind 92): a control that pops up a pad
// while the pointer hovers over it. Its style holds the Hover flags
// ("hesitate" 0x1, "modified" 0x2), written after any "style" the list
// already holds, '|' between; the record is the view record and the style.
// Main thread.
class FHoverPadNode : public FStyledViewNode
{
    TW_SKIN_ELEMENT(FHoverPadNode, FStyledViewNode, 92)

public:
    // The flags of UHoverPad.
    int32 getStyle() const { return style; }

protected:
    const FlagWord* getStyleWords() const override;
    void writeStyle(CmArray& attributes) const override;
};
