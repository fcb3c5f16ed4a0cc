#pragma once
#include "skin/FStyledViewNode.h"

// The "alternative" element (kind 50): shows one of its children; its style
// the Alternative words ("resizeToChild" 0x1, "resizeParents" 0x2,
// "alwaysActive" 0x4, "limitLast" 0x8). Main thread.
class FAlternateViewNode : public FStyledViewNode
{
    TW_SKIN_ELEMENT(FAlternateViewNode, FStyledViewNode, 50)

public:
    int32 getStyle() const { return style; }

protected:
    const FlagWord* getStyleWords() const override;
};
