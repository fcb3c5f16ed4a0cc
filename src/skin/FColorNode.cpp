#include "skin/FColorNode.h"

FColorNode::FColorNode()
{
    color.setPaletteIndex(-1);
}

FColorNode::FColorNode(const char* name) : FTagNode(name)
{
    color.setPaletteIndex(-1);
}
