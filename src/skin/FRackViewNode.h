#pragma once
#include "skin/FRowColumnNode.h"

// The "rack" element (kind 73): a row/column built as a rack view. Main
// thread.
class FRackViewNode : public FRowColumnNode
{
    TW_SKIN_ELEMENT(FRackViewNode, FRowColumnNode, 73)
};
