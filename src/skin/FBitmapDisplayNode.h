#pragma once
#include "skin/FViewNode.h"

// The "bitmapdisplay" element of a skin (kind 75), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the image, label and decoration elements add its attributes, fields and record.
class FBitmapDisplayNode : public FViewNode
{
    TW_SKIN_ELEMENT(FBitmapDisplayNode, FViewNode, 75)
};
