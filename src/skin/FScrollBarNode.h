#pragma once
#include "skin/FViewNode.h"

// The "scrollbar" element of a skin (kind 57), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the skin's slider, knob and scroll bar elements add its attributes, fields and record.
class FScrollBarNode : public FViewNode
{
    TW_SKIN_ELEMENT(FScrollBarNode, FViewNode, 57)
};
