#pragma once
#include "skin/FViewNode.h"

// The "radiobutton" element of a skin (kind 55), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the switch, check box and radio elements add its attributes, fields and record.
class FRadioButtonNode : public FViewNode
{
    TW_SKIN_ELEMENT(FRadioButtonNode, FViewNode, 55)
};
