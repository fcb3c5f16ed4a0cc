#pragma once
#include "skin/FTagNode.h"

// The "res" element of a skin (kind 7), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the skin's bitmap resources add its attributes, fields, record and resource object.
class FResNode : public FTagNode
{
    TW_SKIN_ELEMENT(FResNode, FTagNode, 7)
};
