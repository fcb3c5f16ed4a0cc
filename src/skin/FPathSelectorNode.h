#pragma once
#include "skin/FTextEditorNode.h"

// The "pathselector" element (kind 86): a field showing a file or folder
// path; its style the Path selector words ("lable-top" 0x1, spelled so, ...
// "dirs-only" 0x20). It shares the text editor's fields and record but is
// no kind of "texteditor": its element base is the view. Main thread.
class FPathSelectorNode : public FTextEditorNode
{
    TW_SKIN_ELEMENT(FPathSelectorNode, FViewNode, 86)

protected:
    const FlagWord* getStyleWords() const override;
};
