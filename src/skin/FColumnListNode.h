#pragma once
#include "skin/FTagNode.h"

// The "columns" element of a skin (kind 88), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the skin's matrix and column elements add its attributes, fields and record.
class FColumnListNode : public FTagNode
{
    TW_SKIN_ELEMENT(FColumnListNode, FTagNode, 88)
};
