#pragma once
#include "skin/FRowColumnNode.h"

// The "rack" element of a skin (kind 73), a view element; so far it keeps what
// FRowColumnNode keeps. Main thread.
// TODO: the layout container elements add its attributes, fields and record.
class FRackViewNode : public FRowColumnNode
{
    TW_SKIN_ELEMENT(FRackViewNode, FRowColumnNode, 73)
};
