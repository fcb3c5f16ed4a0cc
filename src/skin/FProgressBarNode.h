#pragma once
#include "skin/FViewNode.h"

// The "progressbar" element of a skin (kind 79), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the editor, list and progress elements add its attributes, fields and record.
class FProgressBarNode : public FViewNode
{
    TW_SKIN_ELEMENT(FProgressBarNode, FViewNode, 79)
};
