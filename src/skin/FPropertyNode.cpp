#include "skin/FPropertyNode.h"

#include "containers/CmArray.h"
#include "skin/SkinAttributes.h"

void FPropertyNode::parseAttributes(const CmArray& attributes)
{
    setName(getAttributeText(attributes, "name"));
    setData(getAttributeText(attributes, "value"));
}

void FPropertyNode::writeAttributes(CmArray& attributes) const
{
    setAttribute(attributes, "name", getName());
    setAttribute(attributes, "value", getData());
}
