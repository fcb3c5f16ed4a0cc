#pragma once
#include "skin/FViewNode.h"

// The "checkbox" element of a skin (kind 54), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the switch, check box and radio elements add its attributes, fields and record.
class FCheckBoxNode : public FViewNode
{
    TW_SKIN_ELEMENT(FCheckBoxNode, FViewNode, 54)
};
