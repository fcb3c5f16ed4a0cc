#pragma once
#include "skin/FTagNode.h"

// The "scheme" section of a skin (kind 21), directly below the root: its
// children are the named colours, sizes, fonts and cursors that the colour scheme reads.
// It adds nothing to FTagNode. Main thread.
class FSchemeNode : public FTagNode
{
    TW_SKIN_ELEMENT(FSchemeNode, FTagNode, 21)
};
