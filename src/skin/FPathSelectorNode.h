#pragma once
#include "skin/FViewNode.h"

// The "pathselector" element of a skin (kind 86), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the editor, list and progress elements add its attributes, fields and record.
class FPathSelectorNode : public FViewNode
{
    TW_SKIN_ELEMENT(FPathSelectorNode, FViewNode, 86)
};
