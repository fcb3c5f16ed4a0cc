#pragma once
#include "skin/FViewNode.h"

// The "text" element of a skin (kind 60), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the text and value-box elements add its attributes, fields and record.
class FTextDisplayNode : public FViewNode
{
    TW_SKIN_ELEMENT(FTextDisplayNode, FViewNode, 60)
};
