#pragma once
#include "skin/FListBoxNode.h"

// The "matrix" element of a skin (kind 87), a view element; so far it keeps what
// FListBoxNode keeps. Main thread.
// TODO: the skin's matrix and column elements add its attributes, fields and record.
class FMatrixViewNode : public FListBoxNode
{
    TW_SKIN_ELEMENT(FMatrixViewNode, FListBoxNode, 87)
};
