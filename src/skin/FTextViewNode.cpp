#include "skin/FTextViewNode.h"

#include "skin/FElementWords.h"

void FTextViewNode::readStyle(const CmArray& attributes)
{
    style = readJustification(attributes, 1);
}

void FTextViewNode::writeStyle(CmArray& attributes) const
{
    writeJustification(attributes, style, 1);
}
