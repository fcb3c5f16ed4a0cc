#pragma once
#include "skin/FViewNode.h"

// The "listbox" element of a skin (kind 78), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the editor, list and progress elements add its attributes, fields and record.
class FListBoxNode : public FViewNode
{
    TW_SKIN_ELEMENT(FListBoxNode, FViewNode, 78)
};
