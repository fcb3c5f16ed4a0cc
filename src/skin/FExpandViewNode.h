#pragma once
#include "skin/FViewNode.h"

// The "expandable" element of a skin (kind 71), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the layout container elements add its attributes, fields and record.
class FExpandViewNode : public FViewNode
{
    TW_SKIN_ELEMENT(FExpandViewNode, FViewNode, 71)
};
