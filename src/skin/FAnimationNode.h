#pragma once
#include "skin/FTagNode.h"

// The "animation" element of a skin (kind 15), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the skin's collection, animation and shape resources add its attributes, fields and record.
class FAnimationNode : public FTagNode
{
    TW_SKIN_ELEMENT(FAnimationNode, FTagNode, 15)
};
