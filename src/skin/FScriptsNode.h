#pragma once
#include "skin/FTagNode.h"

// The "scripts" section of a skin (kind 27), directly below the root: its
// children are the "script" entries.
// It adds nothing to FTagNode. Main thread.
class FScriptsNode : public FTagNode
{
    TW_SKIN_ELEMENT(FScriptsNode, FTagNode, 27)
};
