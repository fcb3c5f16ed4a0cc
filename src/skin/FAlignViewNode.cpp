/*
 * Supplies the styled view base with the alignment words and turns an empty style into centring.
 */
#include "skin/FAlignViewNode.h"

namespace {

const FlagWord kAlignWords[] = {{"hcenter", 0x1}, {"vcenter", 0x2}, {"right", 0x4},  {"bottom", 0x8},
                                {"hadjust", 0x10}, {"vadjust", 0x20}, {nullptr, 0}};

}  // namespace

const FlagWord* FAlignViewNode::getStyleWords() const
{
    return kAlignWords;
}

void FAlignViewNode::readStyle(const CmArray& attributes)
{
    // Must run first, as the zero test needs the freshly read style.
    FStyledViewNode::readStyle(attributes);
    if (style == 0)
        style = kCentered;
}
