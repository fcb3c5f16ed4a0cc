#include "containers/CmBTree.h"

#include <new>

CM_REGISTER_CLASS(CmBTree, CmContainer, 0);

CmBTree::CmBTree(int32 order) : tree(order) {}

CmBTree::CmBTree(const CmBTree& other) : CmContainer(other), tree(other.getOrder())
{
    CmBTree::copyFrom(other);
}

CmBTree::CmBTree(const CmContainer& other) : tree(3)
{
    CmBTree::copyFrom(other);
}

CmBTree& CmBTree::operator=(const CmBTree& other)
{
    if (this != &other) {
        removeAll();
        tree = Tree(other.getOrder());
        copyFrom(other);
    }
    return *this;
}

CmBTree::~CmBTree()
{
    CmBTree::removeAll();
}

CmObject* CmBTree::clone() const
{
    return new CmBTree(*this);
}

bool CmBTree::add(CmObject* object)
{
    if (!object || !tree.add(CmBTreeKey{object}))
        return false;
    takeElement(object);
    sizeWord = tree.getCount();
    return true;
}

bool CmBTree::removeAndRelease(Position& position)
{
    CmObject* element = position.current().object;
    if (!element)
        return false;
    const bool removed = tree.removeAtPosition(position);
    sizeWord = tree.getCount();
    // The element was taken out even when rebalancing met a broken link.
    releaseElement(element);
    return removed;
}

bool CmBTree::remove(CmObject* object)
{
    Position position(&tree);
    if (!object || !tree.seek(CmBTreeKey{object}, position))
        return false;
    return removeAndRelease(position);
}

bool CmBTree::removeCurrent(CmIterator* iterator)
{
    CmObject* element = iterator ? iterator->current() : nullptr;
    if (!element)
        return false;
    // By identity among the elements that compare equal to it, wherever they
    // stand: the search path alone would miss all but one of them.
    const CmBTreeKey key{element};
    Position position(&tree);
    if (tree.seekFirst(key, position)) {
        while (!position.isDone() && key == position.current()) {
            if (position.current().object == element)
                return removeAndRelease(position);
            position.next();
        }
    }
    // An element that does not compare equal to itself (a dictionary entry
    // without a key) is found only by walking the whole tree.
    for (position.first(); !position.isDone(); position.next())
        if (position.current().object == element)
            return removeAndRelease(position);
    return false;
}

bool CmBTree::removeAt(int32 index)
{
    if (index < 0 || index >= tree.getCount())
        return false;
    // By position, not by comparison, so that equal elements are told apart.
    Position position(&tree);
    for (int32 i = 0; i < index && !position.isDone(); ++i)
        position.next();
    return removeAndRelease(position);
}

void CmBTree::removeAll()
{
    // Reading the tree's nodes never touches an element, so each may be
    // released as soon as the walk has passed it.
    Position walk(&tree);
    while (!walk.isDone())
        releaseElement(walk.next().object);
    tree.removeAll();
    sizeWord = 0;
}

CmObject* CmBTree::findEqual(const CmObject* object) const
{
    if (!object)
        return nullptr;
    return tree.findEqual(CmBTreeKey{const_cast<CmObject*>(object)}).object;
}

bool CmBTree::containsEqual(const CmObject* object) const
{
    return CmBTree::findEqual(object) != nullptr;
}

int32 CmBTree::countEqual(const CmObject* object) const
{
    return object ? tree.countEqual(CmBTreeKey{const_cast<CmObject*>(object)}) : 0;
}

CmIterator* CmBTree::newIterator() const
{
    return new (std::nothrow) CmBTreeIterator(this);
}

int32 CmBTree::depth() const
{
    int32 levels = 0;
    for (const CmBTreeNode* node = tree.getRoot(); node; node = node->children[0])
        ++levels;
    return levels;
}
