#pragma once
#include "skin/FTagNode.h"

// The "for" element of a skin (kind 43), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the variant, controller, property and loop elements add its attributes, fields and record.
class FForLoopNode : public FTagNode
{
    TW_SKIN_ELEMENT(FForLoopNode, FTagNode, 43)
};
