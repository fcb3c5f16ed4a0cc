#pragma once
#include "skin/FViewNode.h"

// The "separated" element of a skin (kind 41), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the layout container elements add its attributes, fields and record.
class FSeparatorViewNode : public FViewNode
{
    TW_SKIN_ELEMENT(FSeparatorViewNode, FViewNode, 41)
};
