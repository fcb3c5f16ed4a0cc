#pragma once
#include "skin/FViewNode.h"

// The "bitmapscale" element of a skin (kind 74), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the image, label and decoration elements add its attributes, fields and record.
class FBitmapScaleNode : public FViewNode
{
    TW_SKIN_ELEMENT(FBitmapScaleNode, FViewNode, 74)
};
