#pragma once
#include "skin/FResNode.h"

// The "bitmap" element of a skin (kind 8), an element; so far it keeps what
// FResNode keeps. Main thread.
// TODO: the skin's bitmap resources add its attributes, fields, record and resource object.
class FBitmapNode : public FResNode
{
    TW_SKIN_ELEMENT(FBitmapNode, FResNode, 8)
};
