#pragma once
#include "skin/FTagNode.h"

// The "header" section of a skin (kind 3), directly below the root: its
// children are facts about the skin: "info", "include", "translations" and the preview "bitmap".
// It adds nothing to FTagNode. Main thread.
class FHeaderNode : public FTagNode
{
    TW_SKIN_ELEMENT(FHeaderNode, FTagNode, 3)
};
