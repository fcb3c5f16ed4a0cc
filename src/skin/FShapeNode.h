#pragma once
#include "skin/FTagNode.h"

// The "shape" element of a skin (kind 18), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the skin's collection, animation and shape resources add its attributes, fields and record.
class FShapeNode : public FTagNode
{
    TW_SKIN_ELEMENT(FShapeNode, FTagNode, 18)
};
