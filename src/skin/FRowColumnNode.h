#pragma once
#include "skin/FViewNode.h"

// The "rowcol" element of a skin (kind 72), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the layout container elements add its attributes, fields and record.
class FRowColumnNode : public FViewNode
{
    TW_SKIN_ELEMENT(FRowColumnNode, FViewNode, 72)
};
