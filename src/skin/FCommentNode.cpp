#include "skin/FCommentNode.h"

#include "skin/SkinAttributes.h"

void FCommentNode::parseAttributes(const CmArray& attributes)
{
    setName(getAttributeText(attributes, "comment"));
}

void FCommentNode::writeAttributes(CmArray& attributes) const
{
    setAttribute(attributes, "comment", getName());
}
