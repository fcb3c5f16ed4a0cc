#pragma once
#include "skin/FViewNode.h"

// The "customview" element of a skin (kind 83), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the skin's custom views add its attributes, fields and record.
class FCustomViewNode : public FViewNode
{
    TW_SKIN_ELEMENT(FCustomViewNode, FViewNode, 83)
};
