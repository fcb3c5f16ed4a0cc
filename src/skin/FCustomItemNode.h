#pragma once
#include "skin/FTagNode.h"

// The "customitem" element of a skin (kind 32), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the skin's custom settings add its attributes, fields and record.
class FCustomItemNode : public FTagNode
{
    TW_SKIN_ELEMENT(FCustomItemNode, FTagNode, 32)
};
