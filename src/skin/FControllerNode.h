#pragma once
#include "skin/FTagNode.h"

// The "controller" element (kind 40): the view builder builds its children
// against the sub-controller named by "name" (after replacing the builder's
// variables in it); without one they are not built. "name" and "data" are
// all it has. Main thread.
class FControllerNode : public FTagNode
{
    TW_SKIN_ELEMENT(FControllerNode, FTagNode, 40)
};
