#pragma once
#include "skin/FBitmapNode.h"

// The "section" element of a skin (kind 13), an element; so far it keeps what
// FBitmapNode keeps. Main thread.
// TODO: the skin's bitmap resources add its attributes, fields, record and resource object.
class FSectionNode : public FBitmapNode
{
    TW_SKIN_ELEMENT(FSectionNode, FBitmapNode, 13)
};
