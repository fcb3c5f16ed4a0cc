#pragma once
#include "skin/FViewNode.h"

// The "graphics" element of a skin (kind 81), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the image, label and decoration elements add its attributes, fields and record.
class FGraphicsViewNode : public FViewNode
{
    TW_SKIN_ELEMENT(FGraphicsViewNode, FViewNode, 81)
};
