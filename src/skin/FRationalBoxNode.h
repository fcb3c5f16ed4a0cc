#pragma once
#include "skin/FTextDisplayNode.h"

// The "rationalbox" element of a skin (kind 63), a view element; so far it keeps what
// FTextDisplayNode keeps. Main thread.
// TODO: the text and value-box elements add its attributes, fields and record.
class FRationalBoxNode : public FTextDisplayNode
{
    TW_SKIN_ELEMENT(FRationalBoxNode, FTextDisplayNode, 63)
};
