#pragma once
#include "skin/FTagNode.h"

// The "column" element of a skin (kind 89), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the skin's matrix and column elements add its attributes, fields and record.
class FColumnNode : public FTagNode
{
    TW_SKIN_ELEMENT(FColumnNode, FTagNode, 89)
};
