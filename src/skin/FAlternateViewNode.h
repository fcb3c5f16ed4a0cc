#pragma once
#include "skin/FViewNode.h"

// The "alternative" element of a skin (kind 50), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the layout container elements add its attributes, fields and record.
class FAlternateViewNode : public FViewNode
{
    TW_SKIN_ELEMENT(FAlternateViewNode, FViewNode, 50)
};
