#pragma once
#include "skin/FTagNode.h"

// The "mutable" element of a skin (kind 45), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the variant, controller, property and loop elements add its attributes, fields and record.
class FMutableNode : public FTagNode
{
    TW_SKIN_ELEMENT(FMutableNode, FTagNode, 45)
};
