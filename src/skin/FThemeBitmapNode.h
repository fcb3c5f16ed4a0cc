#pragma once
#include "skin/FBitmapNode.h"

// The "themebitmap" element of a skin (kind 11), an element; so far it keeps what
// FBitmapNode keeps. Main thread.
// TODO: the skin's bitmap resources add its attributes, fields, record and resource object.
class FThemeBitmapNode : public FBitmapNode
{
    TW_SKIN_ELEMENT(FThemeBitmapNode, FBitmapNode, 11)
};
