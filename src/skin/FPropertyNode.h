#pragma once
#include "skin/FTagNode.h"

// The "property" element of a skin (kind 42), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the variant, controller, property and loop elements add its attributes, fields and record.
class FPropertyNode : public FTagNode
{
    TW_SKIN_ELEMENT(FPropertyNode, FTagNode, 42)
};
