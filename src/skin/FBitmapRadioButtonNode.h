#pragma once
#include "skin/FViewNode.h"

// The "bitmapradiobutton" element of a skin (kind 80), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the switch, check box and radio elements add its attributes, fields and record.
class FBitmapRadioButtonNode : public FViewNode
{
    TW_SKIN_ELEMENT(FBitmapRadioButtonNode, FViewNode, 80)
};
