#pragma once
#include "skin/FViewNode.h"

// The "texteditor" element of a skin (kind 85), a view element; so far it keeps what
// FViewNode keeps. Main thread.
// TODO: the editor, list and progress elements add its attributes, fields and record.
class FTextEditorNode : public FViewNode
{
    TW_SKIN_ELEMENT(FTextEditorNode, FViewNode, 85)
};
