#pragma once
#include "skin/FTagNode.h"

// The "customgroup" element of a skin (kind 33), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the skin's custom settings add its attributes, fields and record.
class FCustomGroupNode : public FTagNode
{
    TW_SKIN_ELEMENT(FCustomGroupNode, FTagNode, 33)
};
