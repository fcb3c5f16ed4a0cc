#pragma once
#include "skin/FTextDisplayNode.h"

// The "bitmaptext" element of a skin (kind 67), a view element; so far it keeps what
// FTextDisplayNode keeps. Main thread.
// TODO: the text and value-box elements add its attributes, fields and record.
class FBitmapTextDisplayNode : public FTextDisplayNode
{
    TW_SKIN_ELEMENT(FBitmapTextDisplayNode, FTextDisplayNode, 67)
};
