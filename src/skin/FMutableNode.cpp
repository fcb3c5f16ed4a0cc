#include "skin/FMutableNode.h"

#include "containers/CmArray.h"
#include "skin/SkinAttributes.h"

void FMutableNode::parseAttributes(const CmArray& attributes)
{
    variables = getAttributeText(attributes, "variable");
    settings = getAttributeText(attributes, "setting");
}

void FMutableNode::writeAttributes(CmArray& attributes) const
{
    setAttribute(attributes, "variable", variables.text());
    setAttribute(attributes, "setting", settings.text());
}
