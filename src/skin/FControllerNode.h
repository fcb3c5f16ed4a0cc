#pragma once
#include "skin/FTagNode.h"

// The "controller" element of a skin (kind 40), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the variant, controller, property and loop elements add its attributes, fields and record.
class FControllerNode : public FTagNode
{
    TW_SKIN_ELEMENT(FControllerNode, FTagNode, 40)
};
