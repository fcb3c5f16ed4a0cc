#pragma once
#include "containers/CmContainer.h"
#include "containers/CmTBTree.h"

// An element pointer as the B-tree stores it. The element being added or
// searched is always the one asked: it goes right of a stored element when its
// compare with it gives 0 or more, and matches it when it gives 0.
struct CmBTreeKey
{
    CmObject* object = nullptr;

    bool operator>=(const CmBTreeKey& stored) const { return object && object->compare(stored.object) >= 0; }
    bool operator==(const CmBTreeKey& stored) const { return object && object->compare(stored.object) == 0; }
};

using CmBTreeNode = CmTBTreeNode<CmBTreeKey>;

// Sorted object container: a B-tree of the given order (at least 3) ordered by
// the elements' own compare; elements that compare equal stay in the order
// they were added. remove, findEqual and containsEqual go by compare and take
// the first equal element on the search path, which need not be the first in
// iteration order; removeAt and removeCurrent remove exactly the element at
// that position, telling equal elements apart. Elements are taken and
// released by the ownership mode (see CmContainer); an element whose order
// changes while it is stored breaks the searches. Any change invalidates
// iterators: set them again with first or last. No locks: one owner.
class CmBTree : public CmContainer
{
    CM_REGISTERED_CLASS(CmBTree, CmContainer)

public:
    explicit CmBTree(int32 order = 3);
    CmBTree(const CmBTree& other);
    // Order 3, holding the other's elements (clones when it owns them).
    explicit CmBTree(const CmContainer& other);
    CmBTree& operator=(const CmBTree& other);
    ~CmBTree() override;

    bool add(CmObject* object) override;
    bool remove(CmObject* object) override;
    bool removeCurrent(CmIterator* iterator) override;
    bool removeAt(int32 index) override;
    void removeAll() override;
    CmObject* findEqual(const CmObject* object) const override;
    bool containsEqual(const CmObject* object) const override;
    int32 countEqual(const CmObject* object) const override;
    CmIterator* newIterator() const override;

    // Levels from the root down to the leaves; 0 when empty.
    int32 depth() const;
    int32 getOrder() const { return tree.getOrder(); }
    // Read-only view of the shape, for tests and diagnostics.
    const CmBTreeNode* getRoot() const { return tree.getRoot(); }

private:
    friend class CmBTreeIterator;
    using Tree = CmTBTree<CmBTreeKey>;
    using Position = CmTBTreeIterator<CmBTreeKey>;

    // Takes the element at the position out of the tree, then releases it.
    bool removeAndRelease(Position& position);

    // Mutable because iterators of the typed tree walk a non-const tree.
    mutable Tree tree;
};

// Walks a CmBTree in ascending order. Valid only while the tree is unchanged.
class CmBTreeIterator : public CmIterator
{
public:
    explicit CmBTreeIterator(const CmBTree* tree) : walk(&tree->tree) {}

    bool isDone() const override { return walk.isDone(); }
    CmObject* next() override { return walk.next().object; }
    CmObject* previous() override { return walk.previous().object; }
    // The typed iterator has no const current; reading it changes nothing.
    CmObject* current() const override { return const_cast<CmBTree::Position&>(walk).current().object; }
    void first() override { walk.first(); }
    void last() override { walk.last(); }

private:
    CmBTree::Position walk;
};
