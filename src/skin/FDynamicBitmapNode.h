#pragma once
#include "skin/FBitmapNode.h"

// The "dbitmap" element of a skin (kind 10), an element; so far it keeps what
// FBitmapNode keeps. Main thread.
// TODO: the skin's bitmap resources add its attributes, fields, record and resource object.
class FDynamicBitmapNode : public FBitmapNode
{
    TW_SKIN_ELEMENT(FDynamicBitmapNode, FBitmapNode, 10)
};
