#pragma once
#include "skin/FResNode.h"

// The "cursor" element of a skin (kind 14), an element; so far it keeps what
// FResNode keeps. Main thread.
// TODO: the skin's bitmap resources add its attributes, fields, record and resource object.
class FCursorNode : public FResNode
{
    TW_SKIN_ELEMENT(FCursorNode, FResNode, 14)
};
