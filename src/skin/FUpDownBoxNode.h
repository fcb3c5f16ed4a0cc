#pragma once
#include "skin/FViewNode.h"

// The "updownbox" element of a skin (kind 64), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the text and value-box elements add its attributes, fields and record.
class FUpDownBoxNode : public FViewNode
{
    TW_SKIN_ELEMENT(FUpDownBoxNode, FViewNode, 64)
};
