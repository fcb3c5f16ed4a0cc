#pragma once
#include "skin/FTextDisplayNode.h"

// The "edit" element of a skin (kind 61), a view element; so far it keeps what
// FTextDisplayNode keeps. Main thread.
// TODO: the text and value-box elements add its attributes, fields and record.
class FEditNode : public FTextDisplayNode
{
    TW_SKIN_ELEMENT(FEditNode, FTextDisplayNode, 61)
};
