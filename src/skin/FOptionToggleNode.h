#pragma once
#include "skin/FTextDisplayNode.h"

// The "opttoggle" element of a skin (kind 66), a view element; so far it keeps what
// FTextDisplayNode keeps. Main thread.
// TODO: the text and value-box elements add its attributes, fields and record.
class FOptionToggleNode : public FTextDisplayNode
{
    TW_SKIN_ELEMENT(FOptionToggleNode, FTextDisplayNode, 66)
};
