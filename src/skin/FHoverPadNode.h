#pragma once
#include "skin/FViewNode.h"

// The "hoverpad" element of a skin (kind 92), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the skin's custom views add its attributes, fields and record.
class FHoverPadNode : public FViewNode
{
    TW_SKIN_ELEMENT(FHoverPadNode, FViewNode, 92)
};
