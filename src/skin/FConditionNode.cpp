#include "skin/FConditionNode.h"

#include "containers/CmArray.h"
#include "skin/SkinAttributes.h"

void FConditionNode::parseAttributes(const CmArray& attributes)
{
    setName(getAttributeText(attributes, "condition"));
}

void FConditionNode::writeAttributes(CmArray& attributes) const
{
    setAttribute(attributes, "condition", getName());
}
