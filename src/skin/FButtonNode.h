#pragma once
#include "skin/FViewNode.h"

// The "button" element of a skin (kind 51): a standard text button, which
// the common view attributes describe completely. Main thread.
class FButtonNode : public FViewNode
{
    TW_SKIN_ELEMENT(FButtonNode, FViewNode, 51)
};
