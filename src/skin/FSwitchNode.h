#pragma once
#include "skin/FViewNode.h"

// The "switch" element of a skin (kind 53), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the switch, check box and radio elements add its attributes, fields and record.
class FSwitchNode : public FViewNode
{
    TW_SKIN_ELEMENT(FSwitchNode, FViewNode, 53)
};
