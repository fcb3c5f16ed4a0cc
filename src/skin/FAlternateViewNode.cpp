/*
 * Hands the styled view base the null-ended word table for this element's style bits.
 */
#include "skin/FAlternateViewNode.h"

namespace {

const FlagWord kAlternativeWords[] = {{"resizeToChild", 0x1}, {"resizeParents", 0x2}, {"alwaysActive", 0x4},
                                      {"limitLast", 0x8},     {nullptr, 0}};

}  // namespace

const FlagWord* FAlternateViewNode::getStyleWords() const
{
    return kAlternativeWords;
}
