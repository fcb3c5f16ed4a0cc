#include "skin/FControlNode.h"

#include <cstring>

void FControlNode::setAttribute(const char* attributeName, const char* value)
{
    if (!attributeName)
        return;
    for (auto& attribute : attributes)
    {
        if (attribute.first == attributeName)
        {
            attribute.second = value ? value : "";
            return;
        }
    }
    attributes.emplace_back(attributeName, value ? value : "");
}

const char* FControlNode::getAttribute(const char* attributeName) const
{
    if (attributeName)
        for (const auto& attribute : attributes)
            if (attribute.first == attributeName)
                return attribute.second.c_str();
    return "";
}

bool FControlNode::copyAttribute(const char* attributeName, FString& value) const
{
    value = getAttribute(attributeName);
    return !value.isEmpty();
}
