#pragma once
#include "skin/FTagNode.h"

// The "set" element of a skin (kind 44), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the variant, controller, property and loop elements add its attributes, fields and record.
class FConditionNode : public FTagNode
{
    TW_SKIN_ELEMENT(FConditionNode, FTagNode, 44)
};
