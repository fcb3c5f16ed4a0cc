#pragma once
#include "skin/FFrameNode.h"

// The "col" element of a skin (kind 37), an element; so far it keeps what
// FFrameNode keeps. Main thread.
// TODO: the skin's frame elements add its attributes, fields and record.
class FFrameColNode : public FFrameNode
{
    TW_SKIN_ELEMENT(FFrameColNode, FFrameNode, 37)
};
