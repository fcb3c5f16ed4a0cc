#pragma once
#include "skin/FFrameNode.h"

// The "col" element of a skin (kind 37): a frame whose parts lie one above
// the other. Main thread.
class FFrameColNode : public FFrameNode
{
    TW_SKIN_ELEMENT(FFrameColNode, FFrameNode, 37)
};
