#pragma once
#include "skin/FTagNode.h"

// The "area" element of a skin (kind 19), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the skin's collection, animation and shape resources add its attributes, fields and record.
class FAreaNode : public FTagNode
{
    TW_SKIN_ELEMENT(FAreaNode, FTagNode, 19)
};
