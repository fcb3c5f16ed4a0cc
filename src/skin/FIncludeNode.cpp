#include "skin/FIncludeNode.h"

#include "skin/SkinAttributes.h"

void FIncludeNode::parseAttributes(const CmArray& attributes)
{
    // Skins written on either system name their files with either separator.
    FString file(getAttributeText(attributes, "file"));
    file.replaceChar('\\', '/');
    setName(file.text());
    condition = getAttributeText(attributes, "condition");
}

void FIncludeNode::writeAttributes(CmArray& attributes) const
{
    FString file(getName());
    file.replaceChar('/', '\\');
    setAttribute(attributes, "file", file.text());
    setAttribute(attributes, "condition", condition.text());
}
