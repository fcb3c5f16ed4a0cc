#pragma once
#include "skin/FTagNode.h"

// The "definitions" section of a skin (kind 29), directly below the root: its
// children are the "define" entries (named integers).
// It adds nothing to FTagNode. Main thread.
class FDefinitionsNode : public FTagNode
{
    TW_SKIN_ELEMENT(FDefinitionsNode, FTagNode, 29)
};
