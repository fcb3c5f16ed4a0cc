#pragma once
#include "skin/FViewNode.h"

// The "scrolldisplay" element of a skin (kind 84), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the skin's custom views add its attributes, fields and record.
class FScrollDisplayNode : public FViewNode
{
    TW_SKIN_ELEMENT(FScrollDisplayNode, FViewNode, 84)
};
