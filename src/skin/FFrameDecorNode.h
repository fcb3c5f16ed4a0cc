#pragma once
#include "skin/FViewNode.h"

// The "decor" element of a skin (kind 76), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the image, label and decoration elements add its attributes, fields and record.
class FFrameDecorNode : public FViewNode
{
    TW_SKIN_ELEMENT(FFrameDecorNode, FViewNode, 76)
};
