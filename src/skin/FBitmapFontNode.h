#pragma once
#include "skin/FTagNode.h"

// The "bitmapfont" element of a skin (kind 17), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the scheme and font elements add its attributes, fields and record.
class FBitmapFontNode : public FTagNode
{
    TW_SKIN_ELEMENT(FBitmapFontNode, FTagNode, 17)
};
