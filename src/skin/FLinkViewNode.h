#pragma once
#include "skin/FViewNode.h"

// The "a" element of a skin (kind 82), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the image, label and decoration elements add its attributes, fields and record.
class FLinkViewNode : public FViewNode
{
    TW_SKIN_ELEMENT(FLinkViewNode, FViewNode, 82)
};
