#pragma once
#include "skin/FStyledViewNode.h"

// The "updownbox" element (kind 64): up/down or left/right buttons; its
// style the Up/down words ("updown" 0x1 ... "repeat" 0x80). Main thread.
class FUpDownBoxNode : public FStyledViewNode
{
    TW_SKIN_ELEMENT(FUpDownBoxNode, FStyledViewNode, 64)

public:
    int32 getStyle() const { return style; }

protected:
    const FlagWord* getStyleWords() const override;
};
