#pragma once
#include "skin/FTextDisplayNode.h"

// The "valuebox" element of a skin (kind 62), a view element; so far it keeps what
// FTextDisplayNode keeps. Main thread.
// TODO: the text and value-box elements add its attributes, fields and record.
class FValueBoxNode : public FTextDisplayNode
{
    TW_SKIN_ELEMENT(FValueBoxNode, FTextDisplayNode, 62)
};
