#pragma once
#include "skin/FViewNode.h"

// The "radiogroup" element of a skin (kind 56), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the switch, check box and radio elements add its attributes, fields and record.
class FRadioGroupNode : public FViewNode
{
    TW_SKIN_ELEMENT(FRadioGroupNode, FViewNode, 56)
};
