#pragma once
#include "skin/FListBoxNode.h"

// The "matrix" element of a skin (kind 87): a table view with the
// attributes and record of a "listbox"; its "columns" child describes the
// columns. Main thread.
class FMatrixViewNode : public FListBoxNode
{
    TW_SKIN_ELEMENT(FMatrixViewNode, FListBoxNode, 87)
};
