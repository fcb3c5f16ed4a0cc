#include "skin/FVariantNode.h"

#include "containers/CmArray.h"
#include "skin/SkinAttributes.h"

void FVariantNode::parseAttributes(const CmArray& attributes)
{
    setName(getAttributeText(attributes, "condition"));
}

void FVariantNode::writeAttributes(CmArray& attributes) const
{
    setAttribute(attributes, "condition", getName());
}
