#pragma once
#include "skin/FTagNode.h"

// The "variant" element of a skin (kind 39), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the variant, controller, property and loop elements add its attributes, fields and record.
class FVariantNode : public FTagNode
{
    TW_SKIN_ELEMENT(FVariantNode, FTagNode, 39)
};
