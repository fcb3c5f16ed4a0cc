#pragma once
#include "skin/FViewNode.h"

// The "sizehandle" element of a skin (kind 91): the handle with which the
// user resizes the window. It has the view's attributes and record and
// nothing beyond them. Main thread.
class FSizeHandleNode : public FViewNode
{
    TW_SKIN_ELEMENT(FSizeHandleNode, FViewNode, 91)
};
