#pragma once
#include "skin/FViewNode.h"

// The "helpbutton" element of a skin (kind 52), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the skin's control and button elements add its attributes, fields and record.
class FHelpButtonNode : public FViewNode
{
    TW_SKIN_ELEMENT(FHelpButtonNode, FViewNode, 52)
};
