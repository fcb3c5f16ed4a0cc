#pragma once
#include "skin/FViewNode.h"

// The "sizehandle" element of a skin (kind 91), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the skin's custom views add its attributes, fields and record.
class FSizeHandleNode : public FViewNode
{
    TW_SKIN_ELEMENT(FSizeHandleNode, FViewNode, 91)
};
