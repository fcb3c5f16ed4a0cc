#include "skin/FTagNode.h"

#include <algorithm>

FTagNode::FTagNode() = default;

FTagNode::FTagNode(const char* nodeName)
{
    setName(nodeName);
}

FTagNode::~FTagNode()
{
    for (FTagNode* child : children)
        delete child;
}

FTagNode* FTagNode::getChild(int32 index) const
{
    if (index < 0 || index >= countChildren())
        return nullptr;
    return children[size_t(index)];
}

bool FTagNode::appendChild(FTagNode* child)
{
    if (!child)
        return false;
    child->parent = this;
    children.push_back(child);
    return true;
}

int32 FTagNode::removeChildrenOfKind(int32 kind)
{
    const auto first = std::remove_if(children.begin(), children.end(),
                                      [kind](const FTagNode* child) { return child->getTagIndex() == kind; });
    const auto removed = int32(children.end() - first);
    for (auto it = first; it != children.end(); ++it)
        (*it)->parent = nullptr;
    children.erase(first, children.end());
    return removed;
}
