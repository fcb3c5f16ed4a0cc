#pragma once
#include "skin/FResNode.h"

// The "preset" element of a skin (kind 20), an element; so far it keeps what
// FResNode keeps. Main thread.
// TODO: the skin's bitmap resources add its attributes, fields, record and resource object.
class FPresetNode : public FResNode
{
    TW_SKIN_ELEMENT(FPresetNode, FResNode, 20)
};
