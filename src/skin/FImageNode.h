#pragma once
#include "skin/FViewNode.h"

// The "image" element of a skin (kind 68), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the image, label and decoration elements add its attributes, fields and record.
class FImageNode : public FViewNode
{
    TW_SKIN_ELEMENT(FImageNode, FViewNode, 68)
};
