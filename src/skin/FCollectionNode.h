#pragma once
#include "skin/FTagNode.h"

// The "collection" element of a skin (kind 12), an element; so far it keeps what
// FTagNode keeps. Main thread.
// TODO: the skin's collection, animation and shape resources add its attributes, fields and record.
class FCollectionNode : public FTagNode
{
    TW_SKIN_ELEMENT(FCollectionNode, FTagNode, 12)
};
