#pragma once
#include "skin/FViewNode.h"

// The "button" element of a skin (kind 51), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the skin's control and button elements add its attributes, fields and record.
class FButtonNode : public FViewNode
{
    TW_SKIN_ELEMENT(FButtonNode, FViewNode, 51)
};
