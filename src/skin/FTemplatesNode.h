#pragma once
#include "skin/FTagNode.h"

// The "templates" section of a skin (kind 34), directly below the root: its
// children are the "template" entries (the root views of windows and dialogs).
// It adds nothing to FTagNode. Main thread.
class FTemplatesNode : public FTagNode
{
    TW_SKIN_ELEMENT(FTemplatesNode, FTagNode, 34)
};
