#include "skin/FUpDownBoxNode.h"

namespace {

const FlagWord kUpDownWords[] = {{"updown", 0x1}, {"leftright", 0x2}, {"up", 0x4},           {"down", 0x8},
                                 {"left", 0x10},  {"right", 0x20},    {"transparent", 0x40}, {"repeat", 0x80},
                                 {nullptr, 0}};

}  // namespace

const FlagWord* FUpDownBoxNode::getStyleWords() const
{
    return kUpDownWords;
}
