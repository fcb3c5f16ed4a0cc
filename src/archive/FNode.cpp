#include "archive/FNode.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "archive/FAttributes.h"
#include "containers/CmContainer.h"
#include "frame/UTranslator.h"

CM_REGISTER_CLASS(FTree, CmObject, 0);
CM_REGISTER_CLASS(FNode, CmObject, 0);
CM_REGISTER_CLASS(FNodeID, FMemoryStream, 0);

namespace {

constexpr int32 kChildrenCapacity = 5;
constexpr int32 kChildrenStep = 5;
constexpr int32 kNameBufferSize = 1024;
// The counter of " 2", " 3", ... gives up here rather than run for ever.
constexpr int32 kLastNameCounter = 99999999;

bool sameText(const FString& name, const char* text)
{
    return name.compare(text, 0) == 0;
}

}  // namespace

// ---- FNode ----

FNode::FNode() = default;

FNode::FNode(const char* nodeName, FNode* nodeParent) : parent(nodeParent)
{
    setName(nodeName);
}

FNode::FNode(const FNode& other) : CmObject(other), name(other.name), parent(other.parent) {}

FNode::~FNode()
{
    // A node that goes while its parent still lists it (one release too
    // many somewhere) must not stay behind in the parent's array, and its
    // children must not keep pointing at it.
    if (parent && parent->children)
    {
        const int32 index = parent->children->indexOf(this);
        if (index >= 0)
            parent->children->removeAt(index);
    }
    removeAllChildren();
    delete children;
}

CmObject* FNode::clone() const
{
    return new FNode(*this);
}

bool FNode::hasSameName(const FNode* other) const
{
    return other && name.compareString(other->name, 0) == 0;
}

FNode* FNode::findSibling(const char* text) const
{
    if (!parent || !parent->children)
        return nullptr;
    const CmArray& siblings = *parent->children;
    for (int32 i = 0; i < siblings.getCount(); ++i)
    {
        auto* sibling = static_cast<FNode*>(siblings.at(i));
        if (sameText(sibling->name, text))
            return sibling;
    }
    return nullptr;
}

void FNode::setName(const char* text)
{
    if (!text)
    {
        name = "";
        return;
    }
    if (!parent)
    {
        if (*text)
            name = text;
        return;
    }
    // The text may be this node's own name: keep a copy before changing it.
    const FString wanted(text);
    FNode* taken = findSibling(wanted.text());
    if (!taken || taken == this)
    {
        name = wanted;
        return;
    }
    char candidate[kNameBufferSize];
    for (int32 counter = 2;;)
    {
        std::snprintf(candidate, sizeof(candidate), "%s %d", wanted.text(), static_cast<int>(counter));
        taken = findSibling(candidate);
        if (!taken)
        {
            name = candidate;
            return;
        }
        if (taken == this)
            return;
        if (++counter >= kLastNameCounter)
            return;
    }
}

bool FNode::getIdString(FString& out, const FNode* stop) const
{
    if (!parent || this == stop)
    {
        out = "";
        return true;
    }
    parent->getIdString(out, stop);
    if (out.length() == 0)
        out = name;
    else
        out.append("\\").append(name.text());
    return true;
}

FNode* FNode::findChildByName(const char* text) const
{
    if (!children)
        return nullptr;
    for (int32 i = 0; i < children->getCount(); ++i)
    {
        auto* child = static_cast<FNode*>(children->at(i));
        if (sameText(child->name, text))
            return child;
    }
    return nullptr;
}

FNode* FNode::findChild(const char* text) const
{
    if (FNode* child = findChildByName(text))
        return child;
    // A name shown translated finds the node stored under its English name.
    const char* original = text ? UTranslator::instance()->findOriginal(text) : nullptr;
    return original ? findChildByName(original) : nullptr;
}

bool FNode::hasChild(const char* text) const
{
    return findChildByName(text) != nullptr;
}

int32 FNode::countChildren() const
{
    return children ? children->getCount() : 0;
}

FNode* FNode::getChild(int32 index) const
{
    return children ? static_cast<FNode*>(children->at(index)) : nullptr;
}

bool FNode::addChild(FNode* node)
{
    if (!node)
        return false;
    if (!children)
        children = new CmArray(kChildrenCapacity, kChildrenStep);
    if (indexOfChild(node) >= 0)
        return true;
    node->parent = this;
    if (hasChild(node->name.text()))
        node->setName(node->name.text());
    return children->add(node);
}

bool FNode::insertChild(FNode* node, int32 index)
{
    if (!node || index > countChildren())
        return false;
    if (!children)
        children = new CmArray(kChildrenCapacity, kChildrenStep);
    node->parent = this;
    if (hasChild(node->name.text()))
        node->setName(node->name.text());
    return children->insertAt(index < 0 ? children->getCount() : index, node);
}

bool FNode::removeChild(FNode* node)
{
    if (!node || !children)
        return false;
    node->parent = nullptr;
    const int32 index = children->indexOf(node);
    if (index < 0)
        return false;
    return children->removeAt(index);
}

int32 FNode::indexOfChild(const FNode* node) const
{
    if (!node || !children)
        return -1;
    return static_cast<const CmContainer*>(children)->indexOfEqual(node);
}

void FNode::removeAllChildren()
{
    if (!children)
        return;
    for (int32 i = children->getCount() - 1; i >= 0; --i)
    {
        auto* child = static_cast<FNode*>(children->at(i));
        children->removeAt(i);
        // A child that outlives the release (someone else holds it) must
        // not point at a parent that no longer lists it.
        if (child->parent == this)
            child->parent = nullptr;
        child->decRef();
    }
}

int32 FNode::getIndexInParent() const
{
    return parent ? parent->indexOfChild(this) : -1;
}

bool FNode::setParent(FNode* newParent)
{
    parent = newParent;
    if (parent && parent->hasChild(name.text()))
        setName(name.text());
    return true;
}

FNode* FNode::findByPath(const char* path, bool acceptSelf) const
{
    if (!path || !*path)
        return acceptSelf ? const_cast<FNode*>(this) : nullptr;
    const char* separator = std::strchr(path, '\\');
    if (!separator)
        return findChild(path);
    const FString first(path, static_cast<int32>(separator - path));
    FNode* child = findChild(first.text());
    return child ? child->findByPath(separator + 1, false) : nullptr;
}

bool FNode::isDescendantOf(const FNode* ancestor, const FNode* node)
{
    if (!ancestor || !node)
        return false;
    for (const FNode* up = node->parent; up; up = up->parent)
        if (up == ancestor)
            return true;
    return false;
}

int32 FNode::countLeaves() const
{
    if (!children)
        return 1;
    int32 leaves = 0;
    for (int32 i = 0; i < children->getCount(); ++i)
    {
        CmObject* child = children->at(i);
        if (child->isKindOf("FNode"))
            leaves += static_cast<FNode*>(child)->countLeaves();
    }
    return leaves;
}

void FNode::collect(CmContainer& container, bool recursive, bool includeSelf)
{
    if (includeSelf)
        container.add(this);
    for (int32 i = 0; i < countChildren(); ++i)
    {
        FNode* child = getChild(i);
        if (recursive)
            child->collect(container, true, false);
        container.add(child);
    }
}

bool FNode::makeChildNamesUnique()
{
    bool unique = true;
    for (int32 i = 0; i < countChildren(); ++i)
    {
        for (int32 j = i + 1; j < countChildren(); ++j)
        {
            FNode* later = getChild(j);
            if (!getChild(i)->hasSameName(later))
                continue;
            unique = false;
            // The letters in the middle are the name; digits and blanks
            // around them are an earlier numbering, renumbered by setName.
            const char* text = later->name.text();
            int32 begin = 0;
            int32 end = later->name.length();
            while (begin < end && !std::isalpha(static_cast<unsigned char>(text[begin])))
                ++begin;
            while (end > begin && !std::isalpha(static_cast<unsigned char>(text[end - 1])))
                --end;
            const FString stripped(text + begin, end - begin);
            later->setName(stripped.text());
        }
    }
    return unique;
}

bool FNode::storeAttributes(FAttributes& attributes)
{
    attributes.setString("IDString", name);
    for (int32 i = 0; i < countChildren(); ++i)
        attributes.appendObject("Children", getChild(i), false);
    return true;
}

bool FNode::restoreAttributes(FAttributes& attributes)
{
    attributes.resetList("Children");
    const int32 count = attributes.countList("Children");
    for (int32 i = 0; i < count; ++i)
    {
        CmObject* object = attributes.nextObject("Children");
        if (!object)
            break;
        if (!object->isKindOf("FNode"))
        {
            object->release();
            break;
        }
        auto* child = static_cast<FNode*>(object);
        // The same object listed twice is one child holding one reference.
        const bool present = indexOfChild(child) >= 0;
        addChild(child);
        if (present)
            child->release();
    }
    attributes.getString("IDString", name);
    return true;
}

// ---- FTree ----

CmObject* FTree::clone() const
{
    return new FTree(*this);
}

// ---- FNodeID ----

namespace {

constexpr int32 swapped(int32 value)
{
    const auto bits = static_cast<uint32>(value);
    return static_cast<int32>((bits >> 24) | ((bits >> 8) & 0xFF00u) | ((bits << 8) & 0xFF0000u) | (bits << 24));
}

}  // namespace

FNodeID::FNodeID()
{
    byteOrder = kBigEndian;
}

FNodeID::FNodeID(FStream& other)
{
    byteOrder = other.byteOrder;
    other.rewind();
    char block[1024];
    for (;;)
    {
        const int64 got = other.readRaw(block, sizeof(block));
        if (got <= 0 || writeRaw(block, got) != got)
            break;
    }
}

FNodeID::FNodeID(const FNodeID& other) : FMemoryStream(other)
{
    byteOrder = other.byteOrder;
}

CmObject* FNodeID::clone() const
{
    return new FNodeID(*this);
}

bool FNodeID::getPath(FString& out, bool includeFirst)
{
    rewind();
    int32 tag = 0;
    if (!readInt32(tag))
        return false;
    if (tag != kChunkTag)
    {
        if (tag != swapped(kChunkTag))
            return false;
        // Written in the other byte order: read the rest that way.
        byteOrder = byteOrder == kLittleEndian ? kBigEndian : kLittleEndian;
    }
    // Output starts afresh, so a reused string gathers no leftovers.
    out = "";
    char* component = readStringWithLength();
    if (includeFirst)
        out = component ? component : "";
    delete[] component;
    while (readInt32(tag) && tag == kChunkTag)
    {
        component = readStringWithLength();
        if (out.length() > 0)
            out.append("\\");
        out.append(component ? component : "");
        delete[] component;
    }
    return true;
}

bool FNodeID::isSameAs(const FNodeID& other) const
{
    if (getSize() != other.getSize())
        return false;
    return getSize() == 0 || std::memcmp(getData(), other.getData(), static_cast<size_t>(getSize())) == 0;
}
