#pragma once
#include "skin/FFrameNode.h"

// The "row" element of a skin (kind 36): a frame whose parts lie side by
// side. Main thread.
class FFrameRowNode : public FFrameNode
{
    TW_SKIN_ELEMENT(FFrameRowNode, FFrameNode, 36)
};
