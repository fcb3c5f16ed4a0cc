#pragma once
#include "skin/FFrameNode.h"

// The "row" element of a skin (kind 36), an element; so far it keeps what
// FFrameNode keeps. Main thread.
// TODO: the skin's frame elements add its attributes, fields and record.
class FFrameRowNode : public FFrameNode
{
    TW_SKIN_ELEMENT(FFrameRowNode, FFrameNode, 36)
};
