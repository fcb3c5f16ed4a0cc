#pragma once
#include "skin/FBitmapNode.h"

// The "filmstrip" element of a skin (kind 9), an element; so far it keeps what
// FBitmapNode keeps. Main thread.
// TODO: the skin's bitmap resources add its attributes, fields, record and resource object.
class FFilmStripNode : public FBitmapNode
{
    TW_SKIN_ELEMENT(FFilmStripNode, FBitmapNode, 9)
};
