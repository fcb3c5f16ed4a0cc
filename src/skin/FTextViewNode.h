#pragma once
#include "skin/FViewNode.h"

// The "textview" element of a skin (kind 70), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the editor, list and progress elements add its attributes, fields and record.
class FTextViewNode : public FViewNode
{
    TW_SKIN_ELEMENT(FTextViewNode, FViewNode, 70)
};
