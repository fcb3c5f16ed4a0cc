#pragma once
#include "skin/FViewNode.h"

// The "label" element of a skin (kind 69), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the image, label and decoration elements add its attributes, fields and record.
class FLabelNode : public FViewNode
{
    TW_SKIN_ELEMENT(FLabelNode, FViewNode, 69)
};
