#pragma once
#include "skin/FViewNode.h"

// The "extensible" element of a skin (kind 90), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the layout container elements add its attributes, fields and record.
class FExtensibleViewNode : public FViewNode
{
    TW_SKIN_ELEMENT(FExtensibleViewNode, FViewNode, 90)
};
