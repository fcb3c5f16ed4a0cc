#pragma once
#include "skin/FTagNode.h"

// The "frame" element of a skin (kind 35), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the skin's frame elements add its attributes, fields and record.
class FFrameNode : public FTagNode
{
    TW_SKIN_ELEMENT(FFrameNode, FTagNode, 35)
};
