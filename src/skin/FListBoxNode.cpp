#include "skin/FListBoxNode.h"

#include "containers/CmArray.h"
#include "skin/FElementWords.h"
#include "skin/SkinAttributes.h"

namespace {

const FlagWord kListWords[] = {{"hscroll", 0x1},      {"vscroll", 0x2},        {"title", 0x8}, {"border", 0x10},
                               {"transparent", 0x80}, {"noscreencopy", 0x800}, {nullptr, 0}};

// Which style bit "extLastCol" should set is open: beyond the style's 32
// bits it never reads and is never written.
const FlagWord kSelectionWords[] = {{"vlines", 0x20000},          {"hlines", 0x40000},
                                    {"select", 0x80000},          {"exclusive", 0x100000},
                                    {"selectAlways", 0x200000},   {"close", 0x4000000},
                                    {"extLastCol", int64(1) << 32}, {nullptr, 0}};

}  // namespace

void FListBoxNode::readStyle(const CmArray& attributes)
{
    if (const char* text = getAttributeValue(attributes, "style"))
        style |= parseFlagWords(text, kListWords) | parseFlagWords(text, kSelectionWords);
}

void FListBoxNode::writeStyle(CmArray& attributes) const
{
    FString text;
    writeFlagWords(style, kListWords, text);
    FString selection;
    writeFlagWords(style, kSelectionWords, selection);
    joinWords(text, selection.text());
    setAttribute(attributes, "style", text.text());
}
