#pragma once
#include "skin/FViewNode.h"

// The "multipane" element of a skin (kind 77), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the layout container elements add its attributes, fields and record.
class FMultiPaneNode : public FViewNode
{
    TW_SKIN_ELEMENT(FMultiPaneNode, FViewNode, 77)
};
