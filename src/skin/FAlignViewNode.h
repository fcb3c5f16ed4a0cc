#pragma once
#include "skin/FViewNode.h"

// The "align" element of a skin (kind 49), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the layout container elements add its attributes, fields and record.
class FAlignViewNode : public FViewNode
{
    TW_SKIN_ELEMENT(FAlignViewNode, FViewNode, 49)
};
