#pragma once
#include "skin/FTextDisplayNode.h"

// The "optmenu" element of a skin (kind 65), a view element; so far it keeps what
// FTextDisplayNode keeps. Main thread.
// TODO: the text and value-box elements add its attributes, fields and record.
class FOptionMenuNode : public FTextDisplayNode
{
    TW_SKIN_ELEMENT(FOptionMenuNode, FTextDisplayNode, 65)
};
