/*
 * Answers a component's questions about one skin node by reading the node afresh at each call.
 * Name, title and tooltip come straight from the node, attributes from a list the node writes out
 * for the query, and properties from a walk over the children that counts only those tagged
 * kProperty. A wrapper around null answers with empty texts, null, zero or the caller's default.
 */
#include "gui/values/FViewNodeWrapper.h"

#include "containers/CmArray.h"
#include "skin/FPropertyNode.h"
#include "skin/FViewNode.h"
#include "skin/SkinAttributes.h"

constinit const FUID IViewNode::iid(0xCE305C6E, 0xBE1E4179, 0xA81FD2A3, 0xC87F983B);

namespace {

// The index-th "property" child, or null.
FPropertyNode* propertyAt(const FViewNode* node, int32 index)
{
    // A negative index would never count down to 0, so the walk is skipped.
    if (index < 0)
        return nullptr;
    for (int32 i = 0; i < node->countChildren(); ++i) {
        FTagNode* child = node->getChild(i);
        // The index falls only at a property, because the tests before it stop first: with
        // children property, other, property and index 1, the first lowers it to 0, the second
        // leaves it, and the third is returned.
        if (child && child->getTagIndex() == FTagNode::kProperty && index-- == 0)
            return static_cast<FPropertyNode*>(child);
    }
    return nullptr;
}

}  // namespace

FViewNodeWrapper::FViewNodeWrapper(FViewNode* viewNode) : node(viewNode)
{
}

int32 FViewNodeWrapper::queryInterface(const uint8* iid, void** obj)
{
    if (!obj)
        return -1;
    *obj = nullptr;
    if (!iid || !(FUnknown::iid.equals(iid) || IViewNode::iid.equals(iid)))
        return -1;
    addRef();
    *obj = static_cast<IViewNode*>(this);
    return 0;
}

int32 FViewNodeWrapper::addRef()
{
    return ++refCount;
}

int32 FViewNodeWrapper::release()
{
    // Kept in a local because the member is gone once the object deletes itself.
    const int32 left = --refCount;
    if (left == 0)
        delete this;
    return left;
}

const char* FViewNodeWrapper::getName()
{
    return node ? node->getName() : "";
}

const char* FViewNodeWrapper::getTitle()
{
    return node ? node->getTitle() : "";
}

const char* FViewNodeWrapper::getTooltip()
{
    return node ? node->getTip() : "";
}

const char* FViewNodeWrapper::getAttribute(const char* name)
{
    if (!node || !name)
        return nullptr;
    CmArray attributes;
    initAttributeList(attributes);
    node->writeAttributes(attributes);
    const char* value = getAttributeValue(attributes, name);
    // A miss leaves before the copy, so the text of the previous answer survives it.
    if (!value)
        return nullptr;
    attributeText = value;
    return attributeText.text();
}

int32 FViewNodeWrapper::getIntAttribute(const char* name, int32 defaultValue)
{
    if (!node || !name)
        return defaultValue;
    CmArray attributes;
    initAttributeList(attributes);
    node->writeAttributes(attributes);
    return getIntAttributeOr(attributes, name, defaultValue);
}

int32 FViewNodeWrapper::countProperties()
{
    if (!node)
        return 0;
    int32 count = 0;
    // Must count by the same test as propertyAt, or indexes below the count could find nothing.
    for (int32 i = 0; i < node->countChildren(); ++i)
        if (FTagNode* child = node->getChild(i); child && child->getTagIndex() == FTagNode::kProperty)
            ++count;
    return count;
}

const char* FViewNodeWrapper::getPropertyName(int32 index)
{
    const FPropertyNode* property = node ? propertyAt(node, index) : nullptr;
    return property ? property->getName() : nullptr;
}

const char* FViewNodeWrapper::getPropertyValue(int32 index)
{
    const FPropertyNode* property = node ? propertyAt(node, index) : nullptr;
    return property ? property->getValue() : nullptr;
}

const char* FViewNodeWrapper::findProperty(const char* name)
{
    if (!node || !name)
        return nullptr;
    for (int32 i = 0; i < node->countChildren(); ++i) {
        FTagNode* child = node->getChild(i);
        // The tag test passes over other children of that name and is what makes the cast valid.
        if (child && child->getTagIndex() == FTagNode::kProperty && FString(child->getName()).compare(name) == 0)
            return static_cast<FPropertyNode*>(child)->getValue();
    }
    return nullptr;
}
