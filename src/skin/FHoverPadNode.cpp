#include "skin/FHoverPadNode.h"

#include "gui/controls/UHoverPad.h"
#include "skin/SkinAttributes.h"

namespace {

const FlagWord kHoverWords[] = {{"hesitate", UHoverPad::kHesitate},
                                {"modified", UHoverPad::kModified},
                                {nullptr, 0}};

}  // namespace

const FlagWord* FHoverPadNode::getStyleWords() const
{
    return kHoverWords;
}

void FHoverPadNode::writeStyle(CmArray& attributes) const
{
    FString words;
    writeFlagWords(style, kHoverWords, words);
    appendAttribute(attributes, "style", words.text(), '|');
}
